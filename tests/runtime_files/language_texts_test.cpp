// Text lookup: ids, the language file and its fallbacks, Unicode mode with the Unicode texts.
#include "runtime/language_texts.h"

#include "base/game_folders.h"
#include "runtime/text_id.h"
#include "runtime/unicode_byte_string.h"
#include "temp_game_folder.h"

namespace {

using LanguageTextsTest = TempGameFolder;

// Ids split at the first dot, so "a.b.c" keeps the key "b.c". Both parts are trimmed, an id
// without a dot gets the section Default, and an empty section or key gives no value.
TEST(TextIdTest, SplitsSectionAndKey) {
  struct Case {
    const char* id;
    const char* section;  // nullptr: no text
    const char* key;
  } cases[] = {
      {"Menu.Start", "Menu", "Start"}, {"Start", "Default", "Start"}, {" Menu . Start ", "Menu", "Start"},
      {"a.b.c", "a", "b.c"},           {".Start", nullptr, nullptr},  {"Menu.", nullptr, nullptr},
      {"", nullptr, nullptr},          {"  ", nullptr, nullptr},      {" . ", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    std::optional<lu::TextId> split = lu::splitTextId(c.id);
    // A null section marks the ids that must not split, and continue skips the field checks for
    // them.
    if (!c.section) {
      EXPECT_FALSE(split.has_value()) << c.id;
      continue;
    }
    ASSERT_TRUE(split.has_value()) << c.id;
    EXPECT_EQ(split->section, c.section) << c.id;
    EXPECT_EQ(split->key, c.key) << c.id;
  }
}

// Names match regardless of letter case, and ENG.LNG opens the eng.lng written above. An unknown
// key, an unknown section or an id that does not split gives an empty text.
TEST_F(LanguageTextsTest, LooksUpTheLanguageFile) {
  write("eng.lng", "[Default]\r\nStart=Go\r\nTitle=Sample\r\n[Menu]\r\nStart=Play\r\n");
  lu::LanguageTexts texts;
  EXPECT_EQ(texts.LookupText("Start"), "");  // no language file yet
  texts.setLanguageFile(lu::readIniFile("ENG.LNG", game_));
  struct Case {
    const char* id;
    const char* expected;
  } cases[] = {
      {"Menu.Start", "Play"}, {"Start", "Go"},   {"menu.START", "Play"}, {"Title", "Sample"},
      {"Missing", ""},        {"Menu.Nope", ""}, {".Start", ""},         {"Menu.", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(texts.LookupText(c.id), c.expected) << c.id;
}

// A requested file that exists in any letter case is returned as spelled. Otherwise an existing
// eng.lng is preferred to rus.lng, and with no file at all the result is an empty text.
TEST_F(LanguageTextsTest, MissingLangFallsBackToTheFirstExistingDefault) {
  write("rus.lng", "[Default]\r\nTitle=x\r\n");
  const lu::GameFolders folders = lu::GameFolders::portable(game_);
  EXPECT_EQ(lu::pickLanguageFile("fra.lng", folders), "rus.lng");
  write("Deu.LNG", "");
  EXPECT_EQ(lu::pickLanguageFile("deu.lng", folders), "deu.lng");  // exists in another letter case
  EXPECT_EQ(lu::pickLanguageFile("", folders), "rus.lng");
  write("eng.lng", "");
  EXPECT_EQ(lu::pickLanguageFile("fra.lng", folders), "eng.lng");
  const lu::GameFolders empty = lu::GameFolders::portable(root_ / "nothing");
  EXPECT_EQ(lu::pickLanguageFile("fra.lng", empty), "");
}

// In Unicode mode a character beyond ASCII comes back as the byte 01 followed by the low and then
// the high byte of its UTF-16 code unit, while an ASCII character stays one byte.
TEST_F(LanguageTextsTest, UnicodeModeGivesByteStrings) {
  // "Пуск" in Windows-1251; П U+041F, у U+0443, с U+0441, к U+043A.
  write("rus.lng", "[Menu]\r\nStart=\xcf\xf3\xf1\xea\r\nPlain=OK\r\nOnlyHere=A\r\n");
  write("unicode/unicode.lng", utf16File(u"[Menu]\r\nPlain=\u00fc!\r\n"));
  lu::LanguageTexts texts;
  texts.setLanguageFile(lu::readIniFile("rus.lng", game_));
  texts.setUnicodeTexts(lu::readIniFile("unicode\\unicode.lng", game_));
  texts.setUnicodeMode(true);
  // П, U+041F, gives 01 1F 04, and the other three letters follow the same pattern, twelve bytes
  // in all.
  EXPECT_EQ(texts.LookupText("Menu.Start"),
            std::string("\x01\x1f\x04\x01\x43\x04\x01\x41\x04\x01\x3a\x04", 12));
  EXPECT_EQ(texts.LookupText("Menu.Start"),
            std::string("\x01\x1f\x04\x01\x43\x04\x01\x41\x04\x01\x3a\x04", 12));
  // The Unicode texts come first: ü is U+00FC, so its high byte is 0.
  EXPECT_EQ(texts.LookupText("MENU.plain"), std::string("\x01\xfc\x00!", 4));
  // OnlyHere is missing from the Unicode texts, so rus.lng supplies it.
  EXPECT_EQ(texts.LookupText("Menu.OnlyHere"), "A");
  EXPECT_EQ(texts.LookupText("Menu.Missing"), "");
  texts.setUnicodeMode(false);
  EXPECT_EQ(texts.LookupText("Menu.Start"), "\xcf\xf3\xf1\xea");
}

// The FF FE mark that utf16File writes makes the language file read as UTF-16, and the
// 2500-character text comes back cut to 2000 characters.
TEST_F(LanguageTextsTest, UnicodeModeReadsUtf16LanguageFilesAndCutsLongTexts) {
  std::u16string file = u"[Default]\r\nZh=\u4e2d\u6587\r\nLong=";
  file += std::u16string(2500, u'\u0416');
  file += u"\r\n";
  write("eng.lng", utf16File(file));
  write("unicode/unicode.lng", "[Default]\r\nAnsi=\x01\x16\x04x\r\n");  // stored in byte-string form already
  lu::LanguageTexts texts;
  texts.setLanguageFile(lu::readIniFile("eng.lng", game_));
  texts.setUnicodeTexts(lu::readIniFile("unicode\\unicode.lng", game_));
  texts.setUnicodeMode(true);
  // 中, U+4E2D, gives 01 2D 4E and 文, U+6587, gives 01 87 65.
  EXPECT_EQ(texts.LookupText("Zh"), "\x01\x2d\x4e\x01\x87\x65");
  std::string expectedLong;
  for (int i = 0; i < 2000; ++i) expectedLong += "\x01\x16\x04";
  EXPECT_EQ(texts.LookupText("Long"), expectedLong);
  // A Unicode text already in byte-string form is returned as stored and is not encoded a second
  // time.
  EXPECT_EQ(texts.LookupText("Ansi"), "\x01\x16\x04x");
}

TEST(UnicodeByteStringTest, RoundTripsAndEndsAtATruncatedCharacter) {
  const std::u16string text = u"A\u0416\u00fc\u4e2dz";
  const std::string bytes = lu::toUnicodeByteString(text);
  // A and z take one byte each and Ж, ü and 中 take three each, 11 bytes in all. The length is
  // given explicitly because ü's zero high byte would end a C string.
  EXPECT_EQ(bytes, std::string("A\x01\x16\x04\x01\xfc\x00\x01\x2d\x4e"
                               "z",
                               11));
  EXPECT_EQ(lu::fromUnicodeByteString(bytes), text);
  // A marker that lacks either of its two following bytes drops that character, which leaves "ab".
  EXPECT_EQ(lu::fromUnicodeByteString(std::string("ab\x01\x16", 4)), u"ab");
  EXPECT_EQ(lu::fromUnicodeByteString("ab\x01"), u"ab");
}

}  // namespace
