// ScriptRunner: runs event scripts of one game on its pool of 10 interpreters, one per nesting level, so a
// script that triggers another element's event never disturbs its own variables. It keeps the run state the
// binding and the error log read: the current element, the current event name and the nesting depth. It is
// the tree's event runner (the model's event operations call it) and its script preparer.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "gamedb/element.h"
#include "script/scriptor.h"

namespace lu {

class ScriptRunner final : public ElementEventRunner {
 public:
  static constexpr int kPoolSize = 10;

  ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Every interpreter of the pool resolves unknown names through `host` (not owned).
  void setHost(ScriptHost* host);
  ScriptHost* host() const { return host_; }
  // Pool entry `index` (0 to 9), for registering built-ins and level routines.
  TScriptor& interpreter(int index) { return *pool_[static_cast<size_t>(index)]; }
  // The interpreter of the innermost running script (entry 0 when none runs).
  TScriptor& currentInterpreter() { return *pool_[static_cast<size_t>(depth_ > 0 ? depth_ - 1 : 0)]; }

  // Scripts running now, innermost included (0 when none).
  int depth() const { return depth_; }
  // The element whose script runs (null outside scripts) and the name of its event ("" outside scripts).
  TLUElement* currentElement() const { return currentElement_; }
  const std::string& eventName() const { return eventName_; }

  // Runs one script of `element` as event `eventName`: on the interpreter of the next nesting level, its
  // variables cleared first and, when `variables` is given, copied into it afterwards (in order). The
  // current element and event name are those of this run while it lasts and the caller's again after it.
  // An empty text runs nothing (the variables stay as they were cleared). A run that would nest deeper than
  // kPoolSize is refused: nothing changes, one line goes to the log and to the error log; returns false.
  bool RunScript(TLUElement* element, std::string_view eventName, const ScriptText& script,
                 TVarList* variables = nullptr);

  // ElementEventRunner: the model's event operations. With `captureVariables` the element's own variables
  // are replaced by a new list that receives what the script leaves.
  void runElementEvent(TLUElement& element, std::string_view eventName, const ScriptText& script,
                       bool captureVariables) override;

  // The tree's script preparer: the prepared program of `raw`, made once, on an interpreter of its own so
  // that preparing (a script setting another script) never disturbs a running one.
  std::shared_ptr<const PreparedScript> prepare(std::string_view raw);
  // Installs prepare() and this runner into a tree's services.
  void serveTree(TreeServices& services);

 private:
  std::array<std::unique_ptr<TScriptor>, kPoolSize> pool_;
  TScriptor preparer_;
  ScriptHost* host_ = nullptr;
  int depth_ = 0;
  TLUElement* currentElement_ = nullptr;
  std::string eventName_;
};

// "Id <ClassName>" of an element as the error log names it; empty for none.
std::string describeElement(const TLUElement* element);

}  // namespace lu
