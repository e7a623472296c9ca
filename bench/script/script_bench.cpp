// Microbenchmarks of the script interpreter: each runs one whole script (prepared once, executed per
// iteration) and checks its result so that a broken interpreter cannot look fast.
#include <benchmark/benchmark.h>

#include "script/scriptor.h"

namespace {

// Runs `source` once per benchmark iteration and checks that variable `name` ends as `expected`.
void runScriptBenchmark(benchmark::State& state, const char* source, const char* name, double expected) {
  lu::TScriptor scriptor;
  const std::string program = scriptor.Prepare(source);
  for (auto _ : state) {
    scriptor.Variables().Clear();
    if (!scriptor.Execute(program)) {
      state.SkipWithError(scriptor.ErrorMessage().c_str());
      return;
    }
    const lu::VarRecord* result = scriptor.Variables().FindLocal(name);
    if (!result || result->value.toFloat() != expected) {
      state.SkipWithError("wrong result");
      return;
    }
  }
}

void BM_IntegerLoopSum(benchmark::State& state) {
  runScriptBenchmark(state, "S := 0; I := 0; FOR I := 1 TO 5000000 DO S := S + I", "S", 12500002500000.0);
}
BENCHMARK(BM_IntegerLoopSum)->Unit(benchmark::kMillisecond);

void BM_FloatLoop(benchmark::State& state) {
  runScriptBenchmark(state, "X := 0.0; I := 0; FOR I := 1 TO 1000000 DO X := X + 0.5", "X", 500000.0);
}
BENCHMARK(BM_FloatLoop)->Unit(benchmark::kMillisecond);

void BM_AppendCharacter(benchmark::State& state) {
  runScriptBenchmark(state,
                     "S := ''; I := 0; FOR I := 1 TO 100000 DO S := S + 'A'; N := 0; N := S[100000] = 'A'",
                     "I", 100000.0);
}
BENCHMARK(BM_AppendCharacter)->Unit(benchmark::kMillisecond);

void BM_ArrayFillAndSum(benchmark::State& state) {
  runScriptBenchmark(
      state, "I := 0; FOR I := 1 TO 100000 DO A[I] := I; S := 0; FOR I := 1 TO 100000 DO S := S + A[I]", "S",
      5000050000.0);
}
BENCHMARK(BM_ArrayFillAndSum)->Unit(benchmark::kMillisecond);

void BM_FunctionCalls(benchmark::State& state) {
  runScriptBenchmark(
      state, "FUNCTION ADD(A, B); RESULT := A + B; S := 0; I := 0; FOR I := 1 TO 200000 DO S := ADD(S, I)",
      "S", 20000100000.0);
}
BENCHMARK(BM_FunctionCalls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
