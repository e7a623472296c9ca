// Event script runs over the interpreter pool: nesting, run state, capture of variables, refusal.
#include "runtime/script_runner.h"

#include "base/log.h"
#include "runtime/compiled_script.h"
#include "runtime/element_variables.h"

namespace lu {

std::string describeElement(const TLUElement* element) {
  if (element == nullptr) return {};
  return element->Id + " <" + std::string(element->className()) + ">";
}

ScriptRunner::ScriptRunner() {
  for (auto& entry : pool_) entry = std::make_unique<TScriptor>();
  // The preparer keeps no host: preparing reports nothing; a text that fails to prepare reports its error
  // when it runs, where the element and event are known.
  preparer_.SetHost(nullptr);
}

void ScriptRunner::setHost(ScriptHost* host) {
  host_ = host;
  for (auto& entry : pool_) entry->SetHost(host);
}

std::shared_ptr<const PreparedScript> ScriptRunner::prepare(std::string_view raw) {
  return std::make_shared<const CompiledScript>(std::string(raw), preparer_.PrepareProgram(raw));
}

void ScriptRunner::serveTree(TreeServices& services) {
  services.setScriptPreparer([this](std::string_view raw) { return prepare(raw); });
  services.setEventRunner(this);
}

namespace {

// Puts the run state back however the run ends.
struct RunStateGuard {
  int& depth;
  TLUElement*& element;
  std::string& event;
  TLUElement* savedElement;
  std::string savedEvent;
  ~RunStateGuard() {
    --depth;
    element = savedElement;
    event = std::move(savedEvent);
  }
};

}  // namespace

bool ScriptRunner::RunScript(TLUElement* element, std::string_view eventName, const ScriptText& script,
                             TVarList* variables) {
  if (depth_ >= kPoolSize) {
    const std::string line = "Too many nested scripts: " + std::string(eventName) + " not run (in " +
                             describeElement(element) + ") " + eventName_;
    logWarning(line);
    if (host_ != nullptr) host_->WriteErrorLine(line);
    return false;
  }
  RunStateGuard guard{depth_, currentElement_, eventName_, currentElement_, eventName_};
  ++depth_;
  TScriptor& interpreter = *pool_[static_cast<size_t>(depth_ - 1)];
  interpreter.Variables().Clear();
  // Held for the whole run: the script may replace its own text.
  const auto prepared = std::dynamic_pointer_cast<const CompiledScript>(script.prepared);
  if (prepared != nullptr) {
    currentElement_ = element;
    eventName_.assign(eventName);
    if (const auto& program = prepared->program()) {
      interpreter.Execute(*program);
    } else {
      // Preparation failed: prepare again here so that the error is reported with this run's context.
      interpreter.Prepare(prepared->source());
    }
    if (variables != nullptr) {
      for (const VarRecord& record : interpreter.Variables()) variables->AddOrKeep(record);
    }
  }
  return true;
}

void ScriptRunner::runElementEvent(TLUElement& element, std::string_view eventName, const ScriptText& script,
                                   bool captureVariables) {
  if (!captureVariables) {
    RunScript(&element, eventName, script, nullptr);
    return;
  }
  const std::shared_ptr<TVarList> variables = resetCapturedVariables(element);
  RunScript(&element, eventName, script, variables.get());
}

}  // namespace lu
