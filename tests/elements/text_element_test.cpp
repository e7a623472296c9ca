// The text element without drawing: the display text made by its setters (language texts, line breaks,
// word wrap, which setters lay out again), the font found late through LoadMedia, the hit test, TEXTSZ and
// the Text setter as scripts and typed input use it. Widths come from the block font: 7 per letter, 3 per
// space.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/log.h"
#include "text_test_support.h"

namespace lu {
namespace {

using namespace std::string_literals;
using test::TextSession;

// Each test gets its own session and an element named "Caption"; `game` is declared before `text`,
// so the session already exists when the member initialiser adds the element.
class TextLayout : public ::testing::Test {
 protected:
  TextSession game{false};
  TextElement* text = game.addText("Caption");

  // A failing ASSERT_TRUE inside this void helper returns only from the helper, so the test goes
  // on after a rejected property and fails later on its expectations.
  void set(const char* name, PropertyValue value) { ASSERT_TRUE(text->setProperty(name, value)); }
};

// The display text separates lines with '\0'. Breaking alone ends every line with it, as in
// "AA\0BB\0". With wrapping, '\0' sits only between lines, as in "AA BB\0CC".
TEST_F(TextLayout, DisplayTextFollowsEnEnterAndAutoEnter) {
  struct Case {
    const char* what;
    bool enEnter;
    bool autoEnter;
    int sizeX;
    std::string text;
    std::string display;
  };
  // "AA" is 14 wide, " BB" 17: "AA BB" needs 31 pixels.
  const Case cases[] = {
      {"without EnEnter the text stays as it is", false, false, 100, "AA\\nBB", "AA\\nBB"},
      {"backslash-n breaks", true, false, 100, "AA\\nBB", "AA\0BB\0"s},
      {"CR LF breaks", true, false, 100, "AA\r\nBB", "AA\0BB\0"s},
      {"a lone CR or LF does not", true, false, 100, "AA\rB\nB", "AA\rB\nB\0"s},
      {"the first of the two separators wins", true, false, 100, "A\\\r\nB", "A\\\0B\0"s},
      {"an empty text has no lines", true, false, 100, "", ""},
      {"wrap keeps words that fit", true, true, 31, "AA BB CC", "AA BB\0CC"s},
      {"wrap breaks one pixel earlier", true, true, 30, "AA BB CC", "AA\0BB\0CC"s},
      {"an explicit break is a space when wrapping", true, true, 100, "AA\\nBB", "AA BB"},
      {"a word wider than the box stays on its line", true, true, 10, "AAAA B", "AAAA\0B"s},
      {"AutoEnter alone does nothing", false, true, 10, "AA BB", "AA BB"},
  };
  // All cases reuse one element, and Text is set last so that it is laid out with the case's flags
  // and width.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set("EnEnter", int64_t{c.enEnter});
    set("AutoEnter", int64_t{c.autoEnter});
    set("SizeX", int64_t{c.sizeX});
    set("Text", c.text);
    EXPECT_EQ(text->displayText(), c.display);
    // The Text property keeps the text exactly as it was set; only the display text changes.
    EXPECT_EQ(text->Text, c.text);
  }
}

// The steps run in order on one element, and each expectation depends on the state the step before
// it left.
TEST_F(TextLayout, LayoutSettersApplyTheTextAgainButSizeYDoesNot) {
  set("Text", "AA BB"s);
  set("EnEnter", int64_t{1});
  EXPECT_EQ(text->displayText(), "AA BB\0"s) << "EnEnter lays out again";
  set("AutoEnter", int64_t{1});
  EXPECT_EQ(text->displayText(), "AA BB") << "AutoEnter lays out again";
  set("SizeX", int64_t{20});
  // At SizeX 20, "AA" (14) fits but "AA BB" (31) does not, so the words split.
  EXPECT_EQ(text->displayText(), "AA\0BB"s) << "SizeX lays out again";
  set("SizeX", int64_t{100});
  set("Scale", 2.0);
  // At scale 2 "AA BB" is 62 wide.
  set("SizeX", int64_t{61});
  // At scale 2, "AA" is 28 and " BB" 34, 62 in all: one pixel over 61, so the line breaks.
  EXPECT_EQ(text->displayText(), "AA\0BB"s) << "Scale counts in the wrap";
  set("Scale", 1.0);
  EXPECT_EQ(text->displayText(), "AA BB") << "Scale lays out again";
  // SizeY, Interval, colours and styles change nothing in the display text; after Text is changed behind
  // the setters' back, only a laying-out setter shows it.
  text->Text = "CC DD EE";
  set("SizeY", int64_t{5});
  set("Interval", 3.0);
  set("Shadow", int64_t{1});
  EXPECT_EQ(text->displayText(), "AA BB");
  set("AutoScale", int64_t{1});
  EXPECT_EQ(text->displayText(), "CC DD EE") << "AutoScale lays out again";
}

TEST_F(TextLayout, WithoutAFontTheDisplayTextIsTheRawText) {
  set("EnEnter", int64_t{1});
  set("Font", "Missing"s);
  set("Text", "AA\\nBB"s);
  EXPECT_EQ(text->displayText(), "AA\\nBB");
  // An unresolved font measures as 0, and no separators are put in.
  EXPECT_EQ(text->measuredWidth(), 0);
  set("Font", "bLOCKS"s);
  EXPECT_EQ(text->displayText(), "AA\0BB\0"s)
      << "fonts are found in any letter case, and Font lays out again";
}

// The font is registered only after the text is set. The root is marked as not loaded and loaded
// again, and only then is the break in "AB\nC" expected.
TEST_F(TextLayout, AFontLoadedAfterTheTextIsFoundWhenMediaLoad) {
  TextElement* late = game.addText("Late");
  late->setProperty("Font", "LateFont"s);
  late->setProperty("EnEnter", int64_t{1});
  late->setProperty("Text", "AB\\nC"s);
  EXPECT_EQ(late->displayText(), "AB\\nC");
  game.session->fonts().addFontFromRecord(test::textBlockFontRecord(), "LateFont");
  game.root().ClearMediaLoaded();
  game.root().LoadMedia();
  EXPECT_EQ(late->displayText(), "AB\0C\0"s);
}

// A TextId takes priority over the element's Text: setting Text afterwards still leaves the
// language text. An unknown id gives an empty text, and clearing the id lets set texts through
// again.
TEST_F(TextLayout, TextIdReplacesEveryTextWithTheLanguageText) {
  test::supplyLanguageTexts(game.root(), {{"Menu.Start", "AB\\nCD"}, {"Other", "D"}});
  set("EnEnter", int64_t{1});
  set("Text", "ignored"s);
  set("TextId", "Menu.Start"s);
  EXPECT_EQ(text->Text, "AB\\nCD");
  EXPECT_EQ(text->displayText(), "AB\0CD\0"s);
  set("Text", "typed"s);
  EXPECT_EQ(text->Text, "AB\\nCD") << "a text set on an element with a TextId is the language text";
  set("TextId", "Missing.Id"s);
  EXPECT_EQ(text->Text, "") << "a TextId the language file lacks empties the text";
  EXPECT_EQ(text->displayText(), "");
  set("TextId", ""s);
  set("Text", "ABC"s);
  EXPECT_EQ(text->Text, "ABC") << "without TextId the text is the one set";
}

TEST_F(TextLayout, UnicodeTriplesAreOneCharacterAndTheirBytesNeverBreakLines) {
  // 0x0A20 has a line feed as low byte, 0x205C a backslash, 0x0020 a space, 0x0D00 CR as high byte.
  set("EnEnter", int64_t{1});
  // A triple is byte 0x01 followed by the low and then the high byte of the code. The last triple
  // ends in byte 0x0D right before the LF, which would otherwise read as a CR LF break.
  const std::string tricky = "A\x01\x20\x0A\x01\x5C\x20n\x01\x20\x00\x01\x0D\x0D\nB"s;
  set("Text", tricky);
  EXPECT_EQ(text->displayText(), tricky + "\0"s) << "no separator inside a triple";
  set("AutoEnter", int64_t{1});
  set("SizeX", int64_t{1});
  // The only space bytes here are inside triples. So even a 1-pixel box gets no break, and wrap
  // mode drops the trailing '\0'.
  EXPECT_EQ(text->displayText(), tricky) << "the space byte inside a triple is no word end";
}

// The widths are worked from 7 per glyph and 3 per space or glyphless byte. "AB CD" is 14 + 3 + 14
// = 31. Broken, "AB\nABCD" is as wide as its longer line, "ABCD" = 28, doubled at scale 2.
TEST_F(TextLayout, TextSizeIsTheWidestDrawnLine) {
  struct Case {
    std::string text;
    bool enEnter;
    double scale;
    double width;
  };
  const Case cases[] = {
      {"AB", false, 1.0, 14},       {"AB CD", false, 1.0, 31},
      {"AB\\nABCD", true, 1.0, 28}, {"AB\\nABCD", false, 1.0, 48},  // '\' and 'n' have no glyph: 3 each
      {"AB\\nABCD", true, 2.0, 56}, {"", true, 1.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    set("EnEnter", int64_t{c.enEnter});
    set("Scale", c.scale);
    set("Text", c.text);
    ScriptValue value;
    ASSERT_TRUE(text->getScriptName("TEXTSZ", value));
    EXPECT_EQ(value.kind(), ValueKind::Float);
    EXPECT_DOUBLE_EQ(value.toFloat(), c.width);
  }
  ScriptValue ignored;
  // setScriptName returns false for a name that cannot be written.
  EXPECT_FALSE(text->setScriptName("TEXTSZ", ScriptValue::real(3))) << "TEXTSZ is read only";
  EXPECT_FALSE(text->getScriptName("SZX", ignored)) << "the common names are the binding's";
}

// The box covers rX .. rX + SizeX and rY .. rY + SizeY with both edges included: 10 .. 40 by 20 ..
// 60 here. The element answers only in its own layer, 2.
TEST_F(TextLayout, HitTestCoversTheBoxEdgesIncludedInItsOwnLayerOnly) {
  text->rX = 10;
  text->rY = 20;
  set("SizeX", int64_t{30});
  set("SizeY", int64_t{40});
  text->SetOrder(2);
  TextElement* child = game.addText("Child", text);
  child->SetOrder(2);
  child->setProperty("SizeX", int64_t{500});
  struct Probe {
    int layer;
    int x;
    int y;
    bool hit;
  };
  const Probe probes[] = {{2, 10, 20, true}, {2, 40, 60, true},  {2, 41, 60, false}, {2, 40, 61, false},
                          {2, 9, 30, false}, {2, 20, 19, false}, {0, 20, 30, false}, {2, 200, 30, false}};
  for (const Probe& p : probes) {
    EXPECT_EQ(text->ElementAt(p.layer, p.x, p.y, 0, 0) == text, p.hit) << p.layer << " " << p.x << "," << p.y;
  }
  // The child is 500 wide and would cover (200, 30), yet nothing is returned.
  EXPECT_EQ(text->ElementAt(2, 200, 30, 0, 0), nullptr) << "children of a text are not hit-tested";
  text->MousedVis = false;
  EXPECT_EQ(text->ElementAt(2, 20, 30, 0, 0), nullptr);
  text->Vis = false;
  EXPECT_EQ(text->ElementAt(2, 20, 30, 0, 0), nullptr);
  text->MousedNotVis = true;
  EXPECT_EQ(text->ElementAt(2, 20, 30, 0, 0), text) << "an invisible text with MousedNotVis answers";
  // The far edge of a huge box does not wrap around.
  text->rX = 2147483000.0;
  set("SizeX", int64_t{std::numeric_limits<int32_t>::max()});
  // In 32-bit arithmetic, rX + SizeX is about 4.29e9 and would wrap to a negative number. The hit
  // at 2147483600 shows the far edge stays beyond the point.
  EXPECT_EQ(text->ElementAt(2, 2147483600, 30, 0, 0), text);
}

TEST_F(TextLayout, ScriptsSetTheTextThroughTheSetterAndReadTextSize) {
  set("EnEnter", int64_t{1});
  // The C++ literal holds a backslash and 'n', so the script builds "AB\nC" with a literal
  // separator and then appends 'D'.
  text->setProperty("exProcess", "Text := 'AB' + '\\n' + 'C'; W := TEXTSZ; Text := Text + 'D';"s);
  text->Process();
  EXPECT_EQ(text->Text, "AB\\nCD");
  EXPECT_EQ(text->displayText(), "AB\0CD\0"s);
  ScriptValue w;
  // The script's own variable W is captured only by Init; read it back through a script instead.
  ScriptText script{"R := CLASS; S := TEXTSZ;", game.session->runner().prepare("R := CLASS; S := TEXTSZ;")};
  TVarList variables;
  game.session->runner().RunScript(text, "Test", script, &variables);
  ASSERT_NE(variables.FindLocal("R"), nullptr);
  EXPECT_EQ(variables.FindLocal("R")->value.toText(), "TLUTEXT");
  ASSERT_NE(variables.FindLocal("S"), nullptr);
  EXPECT_DOUBLE_EQ(variables.FindLocal("S")->value.toFloat(), 14.0);
}

// The text is read and written back through properties for every character. Each write lays out
// again, so the display text matches the current text.
TEST_F(TextLayout, TypedCharactersGoThroughTheTextSetter) {
  // What the root's character input does: read Text, append or delete, write Text back.
  set("EnEnter", int64_t{1});
  set("AutoEnter", int64_t{1});
  set("SizeX", int64_t{20});
  game.root().setFocus(text);
  for (const char* typed : {"A", "A", " ", "B", "B"}) {
    PropertyValue current;
    ASSERT_TRUE(text->getProperty("Text", current));
    text->setProperty("Text", valueToString(current) + typed);
  }
  // "AA BB" is 31 wide, over the box of 20, so it wraps. Deleting the last character leaves
  // "AA\0B".
  EXPECT_EQ(text->displayText(), "AA\0BB"s);
  PropertyValue current;
  text->getProperty("Text", current);
  std::string shorter = valueToString(current);
  shorter.pop_back();
  text->setProperty("Text", shorter);
  EXPECT_EQ(text->displayText(), "AA\0B"s);
  // Rewriting the text does not move the focus off the element.
  EXPECT_EQ(game.root().focusedText(), text);
}

// The advances are scaled by the font's "W" height over the picture's visible height: 8 / 5 = 1.6.
TEST_F(TextLayout, UnicodeModeMeasuresWithTheGlyphAdvances) {
  UnicodeGlyphTable glyphs;
  glyphs.glyphs.resize(0x420);
  glyphs.glyphs['A'] = GlyphMetrics{0, 4};
  glyphs.glyphs[0x416] = GlyphMetrics{1, 9};
  // A glyph picture whose visible height is 5: the Unicode scale is the font's "W" height 8 over 5.
  TextureImage* picture = game.session->images().add();
  picture->setTextureSize(20, 5);
  picture->setPatternSize(5, 5);
  picture->setVisibleSize(5, 5);
  ASSERT_TRUE(picture->create());
  TLUIm entry;
  entry.image = picture;
  entry.key = "UNICODE\\UNICODE.PNG";
  test::supplyUnicodeFont(game.root(), std::move(glyphs), &entry, {});
  set("EnEnter", int64_t{1});
  set("Text", "AA\x01\x16\x04"s);
  ScriptValue width;
  ASSERT_TRUE(text->getScriptName("TEXTSZ", width));
  EXPECT_DOUBLE_EQ(width.toFloat(), (4 + 4 + 9) * 8.0 / 5.0);
  // "AA" is 12.8 wide and " \x0416" 14.4 (a space has no glyph here: 0): together 27.2.
  set("AutoEnter", int64_t{1});
  set("SizeX", int64_t{27});
  set("Text", "AA \x01\x16\x04"s);
  // 27 is below 27.2, so Ж moves to its own line; 28 holds both.
  EXPECT_EQ(text->displayText(), "AA\0\x01\x16\x04"s);
  set("SizeX", int64_t{28});
  EXPECT_EQ(text->displayText(), "AA \x01\x16\x04"s);
  // The font was given the address of `entry`, a local, so it is replaced while `entry` still
  // exists.
  test::supplyUnicodeFont(game.root(), std::nullopt, nullptr, {});  // before the picture entry goes
}

TEST_F(TextLayout, BadNumbersAndHugeTextsLayOutWithoutHarm) {
  LogCapture log;
  set("EnEnter", int64_t{1});
  set("AutoEnter", int64_t{1});
  std::string many;
  // This builds 20000 pieces: every third is "AB ", the rest "C\n" with a literal backslash.
  for (int i = 0; i < 20000; ++i) many += i % 3 == 0 ? "AB " : "C\\n";
  // Each bad scale is tried with a negative box on the same huge text, and layout must still
  // produce some display text.
  for (double scale : {std::nan(""), std::numeric_limits<double>::infinity(), -2.0, 1e300}) {
    set("Scale", scale);
    set("SizeX", int64_t{-5});
    set("Text", many);
    EXPECT_FALSE(text->displayText().empty());
    ScriptValue width;
    text->getScriptName("TEXTSZ", width);
    // A NaN width is tolerated only when the scale itself is not finite. For -2 and 1e300 the
    // width must be a number.
    EXPECT_FALSE(std::isnan(width.toFloat()) && std::isfinite(scale)) << scale;
  }
  set("Scale", 1.0);
  set("SizeX", int64_t{std::numeric_limits<int32_t>::min()});
  set("Text", "AB CD"s);
  // "AB" (14) is wider than any negative width, so each word gets its own line.
  EXPECT_EQ(text->displayText(), "AB\0CD"s) << "a negative box puts every word on its own line";
}

}  // namespace
}  // namespace lu
