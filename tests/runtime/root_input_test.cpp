// Typed characters and keys at the game root: cheat words over the last ten characters, typing into the
// focused text element in both text modes with backspace, "key_Down"; and the star table: filling,
// capacity, colours, stepping, going out, and how stars are drawn.
#include <cmath>

#include "game_fixture.h"

namespace lu::test {
namespace {

class RootInput : public GameFixture {
 protected:
  void startGame(const char* cheats) {
    writeGame(element("TLUDB",
                      {{"Key", 1},
                       {"exKeyDown", "NOTE('key ' + IntToStr(KEYDOWNED));"},
                       {"exCheat", "NOTE('cheat ' + CHEAT);"},
                       {"Cheats", cheats}},
                      {element("TLUScreen", {{"Key", 2}, {"Id", "Menu"}},
                               {element("TLUText", {{"Key", 3}, {"Id", "Name"}, {"Text", "ab"}})})}));
    start();
  }
  void type(std::string_view text) {
    for (char c : text) root().CharInput(static_cast<unsigned char>(c));
  }
  std::string textOf(TLUElement& e) {
    PropertyValue value;
    e.getProperty("Text", value);
    return valueToString(value);
  }
};

TEST_F(RootInput, CheatWordsEndingTheTypedCharactersFire) {
  const struct {
    const char* cheats;
    const char* typed;
    std::vector<std::string> fired;
  } cases[] = {
      {"abc;gold", "xgold", {"cheat gold"}},
      {"abc;gold", "goldabc", {"cheat gold", "cheat abc"}},
      {"gold;old", "gold", {"cheat gold", "cheat old"}},  // several suffixes in one character
      {"Gold", "gold", {}},                               // letter case counts
      {"abcdefghijk", "abcdefghijk", {}},                 // eleven characters: only ten are kept
      {"bcdefghijk", "abcdefghijk", {"cheat bcdefghijk"}},
      {"", "gold", {}},
  };
  for (const auto& c : cases) {
    session.reset();
    startGame(c.cheats);
    journal.clear();
    type(c.typed);
    EXPECT_EQ(journal, c.fired) << c.cheats << " / " << c.typed;
  }
  ScriptValue cheat;
  session.reset();
  startGame("abc;gold");
  type("xgold");
  ASSERT_TRUE(session->binding().getElementVar(root(), "CHEAT", cheat));
  EXPECT_EQ(cheat.stringValue(), "gold");
}

TEST_F(RootInput, TypingGoesToTheFocusedText) {
  startGame("ab");
  TLUElement& name = *byId("Name");
  root().setFocus(&name);
  type("c\x01\xe9");  // 1 is below 32: ignored; 0xE9 is a Windows-1251 letter
  EXPECT_EQ(textOf(name), "abc\xe9");
  root().CharInput(8);
  root().CharInput(8);
  EXPECT_EQ(textOf(name), "ab");
  root().CharInput(0x416);  // beyond one byte: ignored outside Unicode mode
  EXPECT_EQ(textOf(name), "ab");
  EXPECT_TRUE(journal.empty());  // no cheat: the text has the focus
}

TEST_F(RootInput, UnicodeTypingAndBackspace) {
  startGame("");
  root().unicodeMode = true;
  TLUElement& name = *byId("Name");
  root().setFocus(&name);
  root().CharInput(0x416);
  EXPECT_EQ(textOf(name), std::string("ab\x01\x16\x04", 5));
  root().CharInput(0xE9);  // from 128 on: three bytes
  root().CharInput('z');
  EXPECT_EQ(textOf(name), std::string("ab\x01\x16\x04\x01\xe9\x00z", 9));
  root().CharInput(8);
  root().CharInput(8);
  EXPECT_EQ(textOf(name), std::string("ab\x01\x16\x04", 5));
  root().CharInput(8);  // the whole character
  EXPECT_EQ(textOf(name), "ab");
  root().CharInput(8);
  root().CharInput(8);
  root().CharInput(8);  // nothing left
  EXPECT_EQ(textOf(name), "");
}

TEST_F(RootInput, FocusOnARemovedTextIsNoFocus) {
  startGame("gold");
  TLUElement* name = byId("Name");
  root().setFocus(name);
  delete name;
  EXPECT_EQ(root().focusedText(), nullptr);
  type("gold");
  EXPECT_EQ(journal, std::vector<std::string>{"cheat gold"});
}

TEST_F(RootInput, KeyDownRunsTheKeyScript) {
  startGame("");
  root().KeyDown(27);
  EXPECT_EQ(journal, std::vector<std::string>{"key 27"});
  EXPECT_EQ(root().keyDowned, 27);
}

TEST(StarTable, FillsTheFirstFreeRecordUpToItsCapacity) {
  StarTable stars;
  GameRandom random;
  random.seed(1);
  const StarMotion motion{0, 0, 0, 1, 0, 0, 0, 0};
  for (size_t i = 0; i < StarTable::kCapacity; ++i)
    ASSERT_EQ(stars.AddStar(motion, 0, "5", 1, 260, random), i);
  EXPECT_EQ(stars.AddStar(motion, 0, "5", 1, 260, random), std::nullopt);  // full: nothing added
  EXPECT_EQ(stars.activeCount(), 5001u);
  stars.deactivateAll();
  EXPECT_EQ(stars.activeCount(), 0u);
  EXPECT_EQ(stars.AddStar(motion, 0, "5", 1, 260, random), 0u);
}

TEST(StarTable, Colours) {
  StarTable stars;
  GameRandom random;
  random.seed(7);
  const StarMotion motion{0, 0, 0, 1, 0, 0, 0, 0};
  stars.AddStar(motion, 0, "255", 1, 260, random);
  EXPECT_EQ(stars.at(0).colour, 255u);
  stars.deactivateAll();
  stars.AddStar(motion, 0, "red", 1, 260, random);  // not a number: the slot's colour stays
  EXPECT_EQ(stars.at(0).colour, 255u);
  stars.AddStar(motion, 0, std::nullopt, 1, 260, random);
  GameRandom same;
  same.seed(7);
  EXPECT_EQ(stars.at(1).colour, static_cast<uint32_t>(same.nextBelow(16777215)));
}

TEST(StarTable, StepsMoveTurnAndShrinkUntilTheStarGoesOut) {
  StarTable stars;
  GameRandom random;
  // angle 10, at (100, 50), scale 0.25; per step: +5 degrees, -0.125 scale, +2 x, -1 y.
  stars.AddStar({10, 100, 50, 0.25, 5, -0.125, 2, -1}, 3, "65280", 7, 1, random);
  stars.StarStep();
  const StarMotion& m = stars.at(0).motion;
  EXPECT_EQ(m.angle, 15);
  EXPECT_EQ(m.x, 102);
  EXPECT_EQ(m.y, 49);
  EXPECT_EQ(m.scale, 0.125);
  EXPECT_TRUE(stars.at(0).active);
  EXPECT_TRUE(stars.drawList(1000).empty());  // another layer
  const std::vector<StarDraw> draws = stars.drawList(7);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].x, 102.0f);  // the centre
  EXPECT_EQ(draws[0].y, 49.0f);
  EXPECT_FLOAT_EQ(draws[0].angle, static_cast<float>(15 * M_PI / 180));
  EXPECT_EQ(draws[0].scale, 0.125f);
  EXPECT_EQ(draws[0].pattern, 3);
  EXPECT_EQ(draws[0].colour, 0xFF00FF00u);  // made opaque
  EXPECT_EQ(draws[0].drawFx, 260u);         // additive, whatever was stored
  stars.StarStep();                         // scale 0: out
  EXPECT_FALSE(stars.at(0).active);
  EXPECT_TRUE(stars.drawList(7).empty());
}

}  // namespace
}  // namespace lu::test
