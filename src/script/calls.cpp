// Calls from expressions: script procedures and functions (arguments stored under the parameter names, the
// caller's variables restored afterwards, value-result write-back to plain variable arguments) and native
// routines (arguments named "VAR" or "VALUE", "VAR" values written back after a successful call).
#include <memory>
#include <utility>

#include "script/scriptor_impl.h"

namespace lu {

namespace {

std::string compiledTextOf(Span span) {
  std::string out;
  for (const Token* t = span.begin; t != span.end; ++t) appendTokenText(out, t->code, t->text);
  return out;
}

}  // namespace

// Arguments nest like parentheses (F(F(F(1)))) and count against the same limit.
bool TScriptor::Impl::evaluateArgument(Span arg, VarRecord& result, Span text) {
  if (nesting >= kMaxNesting) {
    raise("Too deep nesting", text, 1);
    return false;
  }
  ++nesting;
  const bool ok = evaluate(arg, result);
  --nesting;
  return ok;
}

// SetScriptVar's steps (a local variable, else the host, else a new variable) for a parameter, with the new
// variable appended directly when its name needs no check or warning.
bool TScriptor::Impl::storeParameter(VarRecord& argument, bool plain) {
  TVarList& vars = s.variables_;
  if (VarRecord* local = vars.FindLocal(argument.name)) {
    local->value = std::move(argument.value);
    return true;
  }
  const uint64_t before = vars.Version();
  if (s.HostSet(argument.name, argument.value)) return true;
  // A dotted name gets the "Add var" warning; a host that changed the list gets AddVar's checks.
  if (!plain || vars.Version() != before) return s.AddVar(argument);
  vars.Append(std::move(argument));
  return true;
}

namespace {

// Holds one of the interpreter's snapshot lists for the length of a call and empties it afterwards, keeping
// its room for the next call at this depth.
class SnapshotSlot {
 public:
  SnapshotSlot(std::vector<std::unique_ptr<TVarList>>& lists, size_t& inUse) : inUse_(inUse) {
    if (inUse == lists.size()) lists.push_back(std::make_unique<TVarList>());
    list_ = lists[inUse].get();
    ++inUse;
  }
  ~SnapshotSlot() {
    list_->Clear();
    --inUse_;
  }
  SnapshotSlot(const SnapshotSlot&) = delete;
  SnapshotSlot& operator=(const SnapshotSlot&) = delete;
  TVarList& list() { return *list_; }

 private:
  size_t& inUse_;
  TVarList* list_;
};

}  // namespace

void TScriptor::Impl::callProcedure(size_t index, const std::vector<Span>& args, VarRecord& result,
                                    Span text) {
  // Held here, so that the table may change under a running body without harm.
  const std::shared_ptr<const ProcEntry> entry = procBodies[index];
  const CompiledText& body = *entry->body;
  const std::string& name = entry->record.name;
  const std::vector<std::string>& params = entry->record.params;
  const bool isFunction = entry->record.isFunction;

  if (callDepth >= kMaxCallDepth) {
    raise("Too deep recursion, procedure " + name, text, 7);
    return;
  }
  if (args.size() != params.size()) {
    raise("Wrong parameters amount, procedure " + name, text, 7);
    return;
  }
  SnapshotSlot slot(snapshots, snapshotsInUse);
  TVarList& snapshot = slot.list();
  snapshot = s.variables_;
  for (size_t i = 0; i < args.size(); ++i) {
    VarRecord argument;
    if (!evaluateArgument(args[i], argument, text)) {
      raise("Invalid expression in function params: " + compiledTextOf(args[i]), text, 7);
      s.variables_.Swap(snapshot);
      return;
    }
    argument.name = params[i];
    if (!storeParameter(argument, entry->plainParams[i])) {
      raise("Duplicate variable name: " + params[i], text, 24);
      s.variables_.Swap(snapshot);
      return;
    }
  }
  if (isFunction) s.variables_.Remove("RESULT");

  ++callDepth;
  execBlock(Span{body.tokens.data(), body.tokens.data() + body.tokens.size()});
  --callDepth;
  bool ok = !failed();
  if (pending == tkBreak || pending == tkContinue) {
    raise(std::string(kTokenTexts[static_cast<size_t>(pending)]) + " outside loop", text, 15);
    ok = false;
  } else if (pending == tkGoto) {
    raise("Label " + gotoLabel + " not exist or unreacheble", text, 18);
    ok = false;
  }
  pending = tkEnd;

  // The caller's variables come back; the body's final ones stay in `final` for the write-back below.
  TVarList& final = snapshot;
  s.variables_.Swap(final);
  for (size_t i = 0; i < params.size(); ++i) {
    const VarRecord* finalValue = final.FindLocal(params[i]);
    if (!finalValue) continue;
    // The argument's text names the variable; one token is the common case and needs no joining.
    if (args[i].size() == 1) {
      s.variables_.SetExisting(args[i].begin->text, finalValue->value);
    } else {
      s.variables_.SetExisting(excerptOf(args[i].begin, args[i].end, false), finalValue->value);
    }
  }
  if (ok && isFunction) {
    // RESULT is most often the body's last new variable; the list is dropped afterwards, so its value moves.
    const int last = final.Count() - 1;
    const int at = last >= 0 && std::as_const(final)[last].name == "RESULT" ? last : final.IndexOf("RESULT");
    if (at >= 0) {
      result.value = std::move(final.ValueAt(at));
    } else {
      raise("Function must return result : " + name, text, 26);
      ok = false;
    }
  }
  if (!ok) raise("Error in procedure: " + name, text, 7);
}

void TScriptor::Impl::callNative(const std::string& name, const std::vector<Span>& args, VarRecord& result,
                                 Span text) {
  const NativeFunc* found = s.functions_.Find(name);
  if (!found) {
    raise("Unknown function: " + name, text, 8);
    return;
  }
  const NativeFunc routine = *found;  // a routine may change the table while it runs
  TVarList arguments;
  std::vector<int> positions;
  positions.reserve(args.size());
  for (const Span& arg : args) {
    VarRecord argument;
    if (!evaluateArgument(arg, argument, text)) {
      raise("Invalid expression in function params: " + compiledTextOf(arg), text, 7);
      return;
    }
    const std::string plain = excerptOf(arg.begin, arg.end, false);
    const int position = isValidVariableName(plain) ? s.variables_.IndexOf(plain) : -1;
    argument.name = position >= 0 ? "VAR" : "VALUE";
    arguments.Append(std::move(argument));
    positions.push_back(position);
  }
  VarRecord callResult;
  callResult.name = name;
  bool ok = false;
  std::string problem;
  try {
    ok = routine(s, arguments, callResult);
  } catch (const std::exception& error) {
    ok = false;
    problem = error.what();
    if (problem.empty()) problem = "error";
  }
  if (!ok) {
    raise("Invalid parameters, function " + name + (problem.empty() ? "" : " : " + problem), text, 7);
    return;
  }
  for (size_t i = 0; i < positions.size() && i < static_cast<size_t>(arguments.Count()); ++i) {
    const int position = positions[i];
    if (position < 0 || position >= s.variables_.Count()) continue;
    const std::string plain = excerptOf(args[i].begin, args[i].end, false);
    if (std::as_const(s.variables_)[position].name == plain)
      s.variables_.ValueAt(position) = arguments[static_cast<int>(i)].value;
  }
  result.value = std::move(callResult.value);
}

}  // namespace lu
