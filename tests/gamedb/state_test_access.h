// A saved-state access for tests: the listed properties through the property tables, plus per-element
// script variables (values or element references, in list order) and an image list's "ELEMENTS", standing
// in for what the script binding offers at run time.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gamedb/element.h"
#include "gamedb/property_state_access.h"

namespace lu::testing {

// Reads and assignments try the element's own variables first, then an image list's "ELEMENTS"
// text, and only then the base property tables, so a variable shadows a property of the same name.
class ScriptedStateAccess : public PropertyStateAccess {
 public:
  struct Variable {
    std::string name;
    StateValue value;         // for an ElementKey value, `referenced` holds the element
    uint32_t referenced = 0;  // handle of the referenced element, 0 for none
  };

  // An existing variable of that name is reused, and a new one is appended, so variableNames keeps
  // first-set order. The reference is always cleared, so storing a plain value over a reference
  // drops the reference.
  void setVariable(const TLUElement& element, std::string name, StateValue value) {
    Variable* v = find(element, name);
    if (v == nullptr) v = &variables[&element].emplace_back(Variable{std::move(name), {}, 0});
    v->value = std::move(value);
    v->referenced = 0;
  }
  // The stored key is a placeholder: read looks the target up by handle each time and reports its
  // current Key, or 0 once the handle no longer resolves. find cannot return null here because
  // setVariable has just made the variable.
  void setReference(const TLUElement& element, const std::string& name, const TLUElement* target) {
    setVariable(element, name, StateValue::elementKey(0));
    find(element, name)->referenced = target != nullptr ? target->handle() : 0;
  }
  Variable* find(const TLUElement& element, std::string_view name) {
    auto it = variables.find(&element);
    if (it == variables.end()) return nullptr;
    for (Variable& v : it->second) {
      if (v.name == name) return &v;
    }
    return nullptr;
  }
  TLUElement* referenceOf(const TLUElement& element, std::string_view name) {
    Variable* v = find(element, name);
    return v == nullptr ? nullptr : element.elementFromHandle(v->referenced);
  }

  bool read(const TLUElement& element, std::string_view name, StateValue& out) override {
    // Counts every call, including those answered by the base tables.
    ++reads;
    if (Variable* v = find(element, name)) {
      if (v->value.type() == StateType::ElementKey) {
        const TLUElement* target = element.elementFromHandle(v->referenced);
        out = StateValue::elementKey(target != nullptr ? target->Key : 0);
      } else {
        out = v->value;
      }
      return true;
    }
    // Checked only after the variables, so a variable named "ELEMENTS" on an image list wins.
    if (name == "ELEMENTS" && element.className() == "TLUImList") {
      // operator[] creates an empty entry for a list that was never assigned, so such a list reads
      // as empty text.
      out = StateValue::text(listElements[&element]);
      return true;
    }
    return PropertyStateAccess::read(element, name, out);
  }

  std::vector<std::string> variableNames(const TLUElement& element) override {
    std::vector<std::string> names;
    auto it = variables.find(&element);
    if (it != variables.end()) {
      for (const Variable& v : it->second) names.push_back(v.name);
    }
    return names;
  }

  // Only updates a variable that already exists. An unknown name is never created here and falls
  // through to ELEMENTS or the base tables. A null referenced stores handle 0.
  bool assign(TLUElement& element, std::string_view name, const StateValue& value,
              TLUElement* referenced) override {
    if (Variable* v = find(element, name)) {
      v->value = value;
      v->referenced = referenced != nullptr ? referenced->handle() : 0;
      return true;
    }
    if (name == "ELEMENTS" && element.className() == "TLUImList") {
      listElements[&element] = value.textValue();
      return true;
    }
    return PropertyStateAccess::assign(element, name, value, referenced);
  }

  std::map<const TLUElement*, std::vector<Variable>> variables;
  std::map<const TLUElement*, std::string> listElements;
  // Number of read calls since construction; nothing here resets it.
  size_t reads = 0;
};

}  // namespace lu::testing
