// Test helpers for the script engine: a small in-memory element tree behind the host interface (elements
// with an Id, a class name, properties and children), with every log line it receives kept for inspection,
// and a runner that prepares and executes a source text on a fresh interpreter.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "script/scriptor.h"

namespace lu::test {

class FakeHost : public ScriptHost {
 public:
  struct Element {
    std::string id;
    std::string className;
    ElementHandle parent = 0;
    std::vector<ElementHandle> children;
    std::map<std::string, ScriptValue> properties;  // upper-case names
  };

  FakeHost() {
    root = add(0, "DURA", "TLUDB");
    current = root;
  }

  ElementHandle add(ElementHandle parent, const std::string& id, const std::string& className) {
    elements.push_back(Element{id, className, parent, {}, {}});
    const auto handle = static_cast<ElementHandle>(elements.size());
    if (parent) at(parent).children.push_back(handle);
    return handle;
  }
  Element& at(ElementHandle handle) { return elements[handle - 1]; }

  ElementHandle CurrentElement() const override { return current; }
  ElementHandle ParentOf(ElementHandle e) const override { return valid(e) ? elements[e - 1].parent : 0; }
  ElementHandle Root() const override { return root; }
  bool GetVar(ElementHandle e, std::string_view name, ScriptValue& value) override {
    calls.push_back("get " + std::to_string(e) + " " + std::string(name));
    if (!valid(e)) return false;
    Element& element = at(e);
    const auto it = element.properties.find(std::string(name));
    if (it != element.properties.end()) {
      value = it->second;
      return true;
    }
    for (ElementHandle child : element.children) {
      if (upperAscii(at(child).id) == name) {
        value = ScriptValue::element(child);
        return true;
      }
    }
    if (name == "SELF") {
      value = ScriptValue::element(e);
      return true;
    }
    return false;
  }
  bool SetVar(ElementHandle e, std::string_view name, const ScriptValue& value) override {
    calls.push_back("set " + std::to_string(e) + " " + std::string(name));
    if (!valid(e)) return false;
    const auto it = at(e).properties.find(std::string(name));
    if (it == at(e).properties.end()) return false;
    it->second = value;
    return true;
  }
  std::string LookupText(std::string_view key) override {
    const auto it = texts.find(std::string(key));
    return it == texts.end() ? std::string() : it->second;
  }
  std::string DescribeElement(ElementHandle e) const override {
    return valid(e) ? elements[e - 1].id + " <" + elements[e - 1].className + ">" : std::string();
  }
  std::string EventName() const override { return event; }
  void WriteErrorLine(std::string_view line) override { log.emplace_back(line); }

  std::vector<Element> elements;
  ElementHandle root = 0;
  ElementHandle current = 0;
  std::string event = "Init";
  std::map<std::string, std::string> texts;
  std::vector<std::string> log;
  std::vector<std::string> calls;

 private:
  bool valid(ElementHandle e) const { return e >= 1 && e <= elements.size(); }
};

// The outcome of one script run.
struct RunResult {
  int errorCode = 0;
  std::string errorMessage;
  std::vector<VarRecord> variables;
  std::vector<std::string> log;

  const ScriptValue* find(const std::string& name) const {
    for (const VarRecord& record : variables)
      if (record.name == name) return &record.value;
    return nullptr;
  }
};

// Prepares and executes `source` on a new interpreter with `host` (a fresh FakeHost when null).
inline RunResult runScript(const std::string& source, FakeHost* host = nullptr,
                           void (*setup)(TScriptor&) = nullptr) {
  FakeHost local;
  FakeHost& h = host ? *host : local;
  TScriptor scriptor;
  scriptor.SetHost(&h);
  if (setup) setup(scriptor);
  const std::string program = scriptor.Prepare(source);
  if (scriptor.ErrorCode() == 0) scriptor.Execute(program);
  RunResult result;
  result.errorCode = scriptor.ErrorCode();
  result.errorMessage = scriptor.ErrorMessage();
  for (const VarRecord& record : scriptor.Variables()) result.variables.push_back(record);
  result.log = h.log;
  return result;
}

// A value written as luscript prints it: "int 7", "float 3.5", "string AB", "bool true", "empty ".
std::string describeValue(const ScriptValue& value);

}  // namespace lu::test

namespace lu::test {

// Every variable as NAME=kind value, joined by "; ", then " !CODE MESSAGE" after an error.
std::string summarise(const RunResult& result);

// One row of a table of scripts: the source and the summary of its run.
struct ScriptCase {
  const char* source;
  const char* summary;
};

}  // namespace lu::test
