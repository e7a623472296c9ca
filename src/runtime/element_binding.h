// ElementBinding: the one script host of a running game: scripts' unknown names resolve here against the
// element tree of one game root. For an element it finds, in order, the variables captured from its
// initialisation script, its class's listed properties, the first child with that Id, the built-in names
// (NIL, SELF, CLASS, PARENT, CHILDCOUNT, PARPOS, CHILD[n], CHILDn, DURA, CURRENTSCREEN, CURSOR, CURSORAT,
// CURSORATNIL, ABSX, ABSY, SZX, SZY, MOUSEIN, MSDX, MSDY, MSX, MSY, IMFORLOADCOUNT, IMFORLOADPOS,
// KEYDOWNED, MOUSEDOWN, MOUSEINDOWN) and last the names its runtime class adds (ScriptNames: the root's
// VOLMUZ, a text's TEXTSZ ...). Element references are the tree's handles. Used by the player, luscript and
// the tests alike; the interpreter walks dotted names itself through ParentOf, Root and GetVar.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "gamedb/property.h"
#include "script/script_host.h"

namespace lu {

class GameRoot;
class ScriptRunner;
class ShellLink;
class TLUElement;

class ElementBinding : public ScriptHost {
 public:
  // Receives each error-log line instead of the file (tools print them); see setErrorLineSink.
  using ErrorLineSink = std::function<void(std::string_view line)>;

  ElementBinding(GameRoot& root, ScriptRunner& runner, ShellLink& shell);

  ElementHandle CurrentElement() const override;
  ElementHandle ParentOf(ElementHandle element) const override;
  ElementHandle Root() const override;
  bool GetVar(ElementHandle element, std::string_view name, ScriptValue& value) override;
  bool SetVar(ElementHandle element, std::string_view name, const ScriptValue& value) override;
  std::string LookupText(std::string_view key) override;
  std::string DescribeElement(ElementHandle element) const override;
  int64_t KeyOf(ElementHandle element) const override;
  std::string EventName() const override;
  bool SaveErr() const override;
  bool UnicodeMode() const override;
  // The session's own generator, so two games never share one and a fixed seed repeats a run.
  GameRandom& Random() override;
  std::string ErrorLogPath() const override { return "luworks.err"; }
  // Appends the line with CR LF to "luworks.err" in the game's writable folder when the root's SaveErr is on;
  // with a sink installed, every line goes to the sink instead, whatever SaveErr says.
  void WriteErrorLine(std::string_view line) override;

  // The same operations on elements, for natives and runtime code that hold elements rather than handles.
  bool getElementVar(TLUElement& element, std::string_view name, ScriptValue& value);
  bool setElementVar(TLUElement& element, std::string_view name, const ScriptValue& value);
  // The element of a handle in this game's tree (null for 0, a stale handle or another tree's number).
  TLUElement* element(ElementHandle handle) const;
  static ElementHandle handleOf(const TLUElement* element);

  void setErrorLineSink(ErrorLineSink sink) { sink_ = std::move(sink); }

 private:
  bool getBuiltinName(TLUElement& element, std::string_view name, ScriptValue& value);

  GameRoot& root_;
  ScriptRunner& runner_;
  ShellLink& shell_;
  ErrorLineSink sink_;
};

// A listed property's value as scripts see it: integers (Booleans 0 or 1, enumerations their ordinal) as
// integers, floats as floats, texts as strings.
ScriptValue propertyToScript(const PropertyValue& value);

}  // namespace lu
