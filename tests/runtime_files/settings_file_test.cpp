// The settings file: defaults, the shipped copy carried into the writable folder, GetIni and SetIni in both
// text forms.
#include "runtime/settings_file.h"

#include "base/log.h"
#include "base/safe_file.h"
#include "temp_game_folder.h"

namespace {

using SettingsFileTest = TempGameFolder;

// With no file every setting takes its default, and value() returns the default it is given.
TEST_F(SettingsFileTest, MissingFileGivesTheDefaults) {
  const lu::SettingsFile settings(lu::GameFolders::portable(game_), "game.ini");
  const lu::GameSettings values = settings.settings();
  EXPECT_EQ(values.soundVolume, 100);
  EXPECT_EQ(values.musicVolume, 50);
  EXPECT_TRUE(values.fullScreen);
  EXPECT_EQ(settings.value("Def", "Snd", "dflt"), "dflt");
}

// Section and key names match regardless of case and values are trimmed. A nonzero FS reads as
// true, while an unparsable or empty value, or a key in another section, leaves the default.
TEST_F(SettingsFileTest, ReadsValuesAndKeepsDefaultsForBadOnes) {
  struct Case {
    const char* file;
    int sound;
    int music;
    bool fullScreen;
  } cases[] = {
      {"[Def]\r\nSnd=30\r\nMuz=20\r\nFS=0\r\n", 30, 20, false},
      {"[def]\r\nsnd = 7 \r\nFS=2\r\n", 7, 50, true},
      {"[Def]\r\nSnd=loud\r\nMuz=\r\nFS=no\r\n", 100, 50, true},
      {"[Other]\r\nSnd=1\r\n", 100, 50, true},
  };
  for (const Case& c : cases) {
    write("Game.ini", c.file);
    lu::LogCapture log;
    const lu::GameSettings values = lu::SettingsFile(lu::GameFolders::portable(game_), "game.ini").settings();
    EXPECT_EQ(values.soundVolume, c.sound) << c.file;
    EXPECT_EQ(values.musicVolume, c.music) << c.file;
    EXPECT_EQ(values.fullScreen, c.fullScreen) << c.file;
  }
}

// With per-user folders the first write copies the shipped file into the writable folder and edits
// the copy, leaving the shipped file in game_ untouched.
TEST_F(SettingsFileTest, WritesGoToTheWritableFolderCarryingTheShippedValues) {
  write("Game.INI", "[Def]\r\nSnd=30\r\nMuz=20\r\nFS=0\r\n[Scores]\r\nBest=12\r\n");
  const lu::GameFolders folders = lu::GameFolders::perUser(game_, "sample.luf", root_ / "data");
  lu::SettingsFile settings(folders, "game.ini");
  ASSERT_TRUE(settings.writeMusicVolume(70));
  ASSERT_TRUE(settings.writeFullScreen(true));
  EXPECT_EQ(lu::readFileIfPresent(game_ / "Game.INI"),
            "[Def]\r\nSnd=30\r\nMuz=20\r\nFS=0\r\n[Scores]\r\nBest=12\r\n");
  // Muz and FS are changed in place, and the rewritten file puts two empty lines after each
  // section but the last.
  EXPECT_EQ(lu::readFileIfPresent(folders.writableFolder() / "game.ini"),
            "[Def]\r\nSnd=30\r\nMuz=70\r\nFS=1\r\n\r\n\r\n[Scores]\r\nBest=12\r\n");
  // Reopening under yet another letter case reads the copy, so the carried Snd and Scores values
  // appear beside the new Muz.
  const lu::SettingsFile reopened(folders, "GAME.ini");
  EXPECT_EQ(reopened.settings().soundVolume, 30);
  EXPECT_EQ(reopened.settings().musicVolume, 70);
  EXPECT_TRUE(reopened.settings().fullScreen);
  EXPECT_EQ(reopened.value("scores", "best", "0"), "12");
}

// Writing to a missing file creates it, keeps the value's bytes unconverted and appends each new
// section after those already written.
TEST_F(SettingsFileTest, ScriptSettingsRoundTrip) {
  lu::SettingsFile settings(lu::GameFolders::portable(game_), "game.ini");
  ASSERT_TRUE(settings.setValue("Player", "Name", "\xc8\xe2\xe0\xed"));
  ASSERT_TRUE(settings.writeSoundVolume(5));
  EXPECT_EQ(settings.value("Player", "Name", ""), "\xc8\xe2\xe0\xed");
  EXPECT_EQ(lu::readFileIfPresent(game_ / "game.ini"),
            "[Player]\r\nName=\xc8\xe2\xe0\xed\r\n\r\n\r\n[Def]\r\nSnd=5\r\n");
}

// Unicode values are stored as "#$#$" followed by the upper-case hex of their UTF-8 bytes.
// unicodeValue decodes them back, matches names regardless of case and gives an empty text for a
// missing key.
TEST_F(SettingsFileTest, UnicodeSettingsAreStoredAsHexOfUtf8) {
  lu::SettingsFile settings(lu::GameFolders::portable(game_), "game.ini");
  // Ж (U+0416) is D0 96 in UTF-8, ü (U+00FC) is C3 BC.
  const std::string name("\x01\x16\x04\x01\xfc\x00!", 7);
  ASSERT_TRUE(settings.setUnicodeValue("Player", "Name", name));
  EXPECT_EQ(settings.value("Player", "Name", ""), "#$#$D096C3BC21");
  EXPECT_EQ(settings.unicodeValue("player", "NAME"), name);
  EXPECT_EQ(lu::SettingsFile(lu::GameFolders::portable(game_), "game.ini").unicodeValue("Player", "Name"),
            name);
  EXPECT_EQ(settings.unicodeValue("Player", "Missing"), "");
}

// Decoding stops at the first pair that is not hex, so 41 followed by zz gives A, and a lone last
// digit is dropped. A value without the prefix comes back as it is.
TEST_F(SettingsFileTest, UnicodeReadsStopAtABadPairAndTakePlainText) {
  write("game.ini", "[P]\r\nCut=#$#$41zz42\r\nOdd=#$#$414\r\nPlain=abc\r\n");
  const lu::SettingsFile settings(lu::GameFolders::portable(game_), "game.ini");
  EXPECT_EQ(settings.unicodeValue("P", "Cut"), "A");
  EXPECT_EQ(settings.unicodeValue("P", "Odd"), "A");
  EXPECT_EQ(settings.unicodeValue("P", "Plain"), "abc");
}

TEST_F(SettingsFileTest, LongUnicodeValuesAreCutAtACharacterBoundary) {
  lu::SettingsFile settings(lu::GameFolders::portable(game_), "game.ini");
  std::string many;
  for (int i = 0; i < 1001; ++i) many += "\x01\x16\x04";  // 1001 × Ж: 2002 bytes of UTF-8
  ASSERT_TRUE(settings.setUnicodeValue("P", "Long", many));
  // The stored text is the four prefix characters plus 2000 UTF-8 bytes at two hex digits each, so
  // the 2002 bytes were cut to 2000.
  EXPECT_EQ(settings.value("P", "Long", "").size(), 4u + 2000u * 2u);
  // 2000 bytes hold exactly 1000 Ж, so reading back gives 1000 characters of three bytes each.
  EXPECT_EQ(settings.unicodeValue("P", "Long"), many.substr(0, 3000));
}

// The name climbs out of the writable folder, so the write is refused and logged with "refused",
// and no file appears in root_.
TEST_F(SettingsFileTest, ANameOutsideTheWritableFolderIsNotWritten) {
  lu::SettingsFile settings(lu::GameFolders::portable(game_), "..\\game.ini");
  lu::LogCapture log;
  EXPECT_FALSE(settings.writeSoundVolume(1));
  EXPECT_FALSE(std::filesystem::exists(root_ / "game.ini"));
  EXPECT_TRUE(log.contains("refused"));
}

}  // namespace
