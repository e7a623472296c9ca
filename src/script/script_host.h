// The seam between the interpreter and whatever owns the elements (the game root and its tree): the current
// element, property reads and writes by name, parent and root, text ids, and where the error log goes.
// The interpreter walks dotted names itself and calls only these operations. NullScriptHost knows no element.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/random.h"
#include "script/value.h"

namespace lu {

// An element as scripts hold it; 0 means none.
using ElementHandle = uint32_t;

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  // The element whose script is running (0 when none).
  virtual ElementHandle CurrentElement() const = 0;
  // The parent of an element (0 when it has none or the handle is stale).
  virtual ElementHandle ParentOf(ElementHandle element) const = 0;
  // The game root (0 when there is none).
  virtual ElementHandle Root() const = 0;
  // The element's own lookup of an upper-cased name (variables, properties, child ids, built-in names).
  virtual bool GetVar(ElementHandle element, std::string_view name, ScriptValue& value) = 0;
  // The element's assignment of a name; false when the element does not handle it.
  virtual bool SetVar(ElementHandle element, std::string_view name, const ScriptValue& value) = 0;

  // The text of a language key (the key without its quotes); empty when there is none.
  virtual std::string LookupText(std::string_view key) {
    (void)key;
    return {};
  }
  // "Id <ClassName>" of an element, for log lines; empty for none.
  virtual std::string DescribeElement(ElementHandle element) const {
    (void)element;
    return {};
  }
  // The element's Key, for printing references (0 for none).
  virtual int64_t KeyOf(ElementHandle element) const { return element; }
  // The name of the running event ("Init", "ms_Down" ...), for log lines.
  virtual std::string EventName() const { return {}; }
  // Whether the game root asks for the error log to be written.
  virtual bool SaveErr() const { return false; }
  // Whether texts use the Unicode byte-string form (some built-ins count characters differently).
  virtual bool UnicodeMode() const { return false; }
  // The random generator of the game the script belongs to (the built-in Random draws from it); a host
  // without a game uses the program's shared one.
  virtual GameRandom& Random() { return gameRandom(); }
  // Where the error log lives: the game-folder prefix followed by "luworks.err".
  virtual std::string ErrorLogPath() const { return "luworks.err"; }

  // One report line (without line end). By default appended with CR LF to ErrorLogPath() when SaveErr() is
  // on, the file opened and closed for each line; failures to write are not reported further.
  virtual void WriteErrorLine(std::string_view line);
};

// A host with no elements: every walk finds nothing, no text ids, no error log.
class NullScriptHost : public ScriptHost {
 public:
  ElementHandle CurrentElement() const override { return 0; }
  ElementHandle ParentOf(ElementHandle) const override { return 0; }
  ElementHandle Root() const override { return 0; }
  bool GetVar(ElementHandle, std::string_view, ScriptValue&) override { return false; }
  bool SetVar(ElementHandle, std::string_view, const ScriptValue&) override { return false; }
};

}  // namespace lu
