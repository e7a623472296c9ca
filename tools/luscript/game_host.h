// The script host of the luscript tool: a game root loaded from a game file (or an empty root) as the current
// element. Dotted names walk child Ids; the last part reads and writes the element's listed properties by
// name, child Ids and a few built-in names (NIL, SELF, PARENT, DURA, CLASS, CHILDCOUNT). Log lines go to
// standard error. It does not cover captured variables, text ids, mouse or screen names, or setter side
// effects beyond what the element model itself does.
#pragma once

#include "gamedb/db.h"
#include "script/script_host.h"

namespace lu {

class GameScriptHost : public ScriptHost {
 public:
  explicit GameScriptHost(TLUDB& root) : root_(root) {}

  ElementHandle CurrentElement() const override { return root_.handle(); }
  ElementHandle ParentOf(ElementHandle element) const override;
  ElementHandle Root() const override { return root_.handle(); }
  bool GetVar(ElementHandle element, std::string_view name, ScriptValue& value) override;
  bool SetVar(ElementHandle element, std::string_view name, const ScriptValue& value) override;
  std::string DescribeElement(ElementHandle element) const override;
  int64_t KeyOf(ElementHandle element) const override;
  std::string EventName() const override { return "luscript"; }
  void WriteErrorLine(std::string_view line) override;

 private:
  TLUDB& root_;
};

}  // namespace lu
