// Each game session draws random numbers from its own generator, seeded once when it starts: a fixed seed
// repeats a run exactly (the script built-in Random and particle effects alike), and two games in one
// process never take numbers from each other's sequence.
#include <gtest/gtest.h>

#include <string>

#include "base/random.h"
#include "runtime/element_variables.h"
#include "runtime/game_session.h"

namespace lu {
namespace {

// The first `count` results of Random(1000) as a script of the root sees them.
std::string drawThroughScript(GameSession& session, int count) {
  const std::string text = "S := ''; I := 0; FOR I := 1 TO " + std::to_string(count) +
                           " DO S := S + IntToStr(Random(1000)) + ' ';";
  ScriptText script{text, session.runner().prepare(text)};
  TVarList variables;
  session.runner().RunScript(&session.root(), "Test", script, &variables);
  const VarRecord* s = variables.FindLocal("S");
  return s != nullptr ? s->value.toText() : "(no S)";
}

GameSessionSetup seeded(uint64_t seed) {
  GameSessionSetup setup;
  setup.seed = seed;
  return setup;
}

TEST(SessionRandom, AFixedSeedRepeatsTheScriptsNumbers) {
  GameSession first(seeded(12345));
  GameSession second(seeded(12345));
  const std::string a = drawThroughScript(first, 20);
  EXPECT_EQ(a, drawThroughScript(second, 20));
  // Worked by hand from the generator's rule: seed := seed * 134775813 + 1, result = high half of seed * N.
  GameRandom reference;
  reference.seed(12345);
  std::string expected;
  for (int i = 0; i < 20; ++i) expected += std::to_string(reference.nextBelow(1000)) + " ";
  EXPECT_EQ(a, expected);
}

TEST(SessionRandom, DifferentSeedsGiveDifferentNumbers) {
  GameSession first(seeded(1));
  GameSession second(seeded(2));
  EXPECT_NE(drawThroughScript(first, 20), drawThroughScript(second, 20));
}

TEST(SessionRandom, TwoGamesDoNotDrawFromEachOther) {
  GameSession alone(seeded(7));
  std::string expected = drawThroughScript(alone, 10);
  expected += drawThroughScript(alone, 10);

  GameSession interleavedA(seeded(7));
  GameSession interleavedB(seeded(7));
  std::string a = drawThroughScript(interleavedA, 10);
  drawThroughScript(interleavedB, 10);
  gameRandom().nextBelow(100);  // the program's shared generator is not the games' either
  a += drawThroughScript(interleavedA, 10);
  EXPECT_EQ(a, expected);
}

TEST(SessionRandom, WithoutASeedTheSessionSeedsFromTheClock) {
  GameSession first;
  GameSession second;
  // Two clock seedings differ (the steady clock's nanoseconds tell them apart), so the sequences do.
  EXPECT_NE(first.random().currentSeed(), second.random().currentSeed());
}

}  // namespace
}  // namespace lu
