// A game session with no window or sound and a small element tree built in code, for the runtime suites:
// elements are made through the tree's factories and scripts set through their properties, as the
// game-file reader would.
#pragma once

#include <string>

#include "gamedb/elements.h"
#include "runtime/element_variables.h"
#include "runtime/game_session.h"

namespace lu::test {

class SessionFixture {
 public:
  SessionFixture() {
    session.binding().setErrorLineSink([this](std::string_view line) { errorLog.emplace_back(line); });
  }

  GameRoot& root() { return session.root(); }
  NullShellLink& shell() { return static_cast<NullShellLink&>(session.shell()); }

  // A new child of `parent` of class `className` with `id`, made by the tree's factory.
  TLUElement* add(TLUElement& parent, const char* className, const char* id) {
    TLUElement* element = parent.CreateChild(className);
    if (element != nullptr) element->Id = id;
    return element;
  }
  static void setScript(TLUElement& element, const char* property, const std::string& text) {
    element.setProperty(property, text);
  }

  // Runs `text` as a script of `element` ("Test" event) and returns the interpreter's variables.
  TVarList run(TLUElement& element, const std::string& text) {
    ScriptText script{text, session.runner().prepare(text)};
    TVarList variables;
    session.runner().RunScript(&element, "Test", script, &variables);
    return variables;
  }
  // The value of `name` in a list, as the luscript tool prints values ("int 3", "string x"); "none" when
  // absent.
  static std::string valueOf(const TVarList& variables, const std::string& name) {
    const VarRecord* record = variables.FindLocal(name);
    if (record == nullptr) return "none";
    return std::string(valueKindName(record->value.kind())) + " " + record->value.toText();
  }
  int lastError() { return session.runner().interpreter(0).ErrorCode(); }

  GameSession session;
  std::vector<std::string> errorLog;
};

}  // namespace lu::test
