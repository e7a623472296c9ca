// The files a game root's values name, on small games in temporary folders: language files with their
// fallbacks in both text forms, the sound table, the settings file (volumes, window mode, what scripts
// write back, per-user and portable folders), the resource archive, the Unicode font; damaged files give a
// log line and a game that goes on.
#include <fstream>

#include "base/ini_file.h"
#include "base/safe_file.h"
#include "game_fixture.h"
#include "media/archive/archive_writer.h"
#include "media/audio/null_audio_device.h"
#include "picture_writers.h"

namespace lu::test {
namespace {

const std::string kRussianStart = "\xcd\xe0\xf7\xe0\xf2\xfc";  // "Начать" in Windows-1251

// Builds a UTF-16 little-endian file: the two-byte order mark, then each code unit written low
// byte first and high byte second. For example, a unit 0x1234 becomes the bytes 0x34, 0x12.
std::string utf16File(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// A short 16-bit mono PCM WAV file.
std::string wavFile() {
  // 800 samples of 16 bits make a data chunk of 1600 zero bytes. At the 8000 Hz rate written
  // below, that is 800 / 8000 = 0.1 s of silence.
  const uint32_t samples = 800;
  // Little-endian helpers: u32(0x01020304) gives the bytes 04 03 02 01, the order that RIFF
  // headers use.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string data(samples * 2, '\0');
  // The RIFF size counts everything after its own field: 36 header bytes ("WAVE", the 24-byte fmt
  // chunk and the 8-byte data chunk header) plus 1600 data bytes, so 1636. The fmt chunk gives
  // format 1, one channel, 8000 Hz, a byte rate of 16000 = 8000 x 2, block align 2 and 16 bits per
  // sample.
  return "RIFF" + u32(36 + samples * 2) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) +
         u16(2) + u16(16) + "data" + u32(samples * 2) + data;
}

// A root with the given values over one visible screen "Menu", so each test names only the root
// values it checks.
LufJson rootWith(const LufJson& values) {
  return element("TLUDB", values, {element("TLUScreen", {{"Key", 2}, {"Id", "Menu"}, {"Vis", true}})});
}

using RootFiles = GameFixture;

TEST_F(RootFiles, MissingLanguageFileFallsBackToTheFirstThatExists) {
  folder.write("rus.lng", "[Menu]\r\nStart=" + kRussianStart + "\r\n[Default]\r\nStart=Go\r\n");
  folder.write("deu.lng", "[Default]\r\nStart=Los\r\n");
  // fra.lng is absent, so the root switches Lang to rus.lng, not deu.lng, though both exist, and
  // the log names the missing file.
  writeGame(rootWith({{"Key", 1}, {"Lang", "fra.lng"}}));
  LogCapture log;
  start();
  EXPECT_EQ(root().Lang, "rus.lng");
  EXPECT_TRUE(log.contains("fra.lng"));
  EXPECT_EQ(root().LookupText("Menu.Start"), kRussianStart);
  EXPECT_EQ(root().LookupText("Start"), "Go");  // section "Default"
  // Spaces around the section and the key are ignored. An unknown key, or an empty key after the
  // dot, gives an empty text.
  EXPECT_EQ(root().LookupText(" Menu . Start "), kRussianStart);
  EXPECT_EQ(root().LookupText("Menu.Missing"), "");
  EXPECT_EQ(root().LookupText("Menu."), "");
  // A script changes the language: the new file is opened at once.
  run(root(), "DURA.Lang := 'deu.lng'");
  EXPECT_EQ(root().Lang, "deu.lng");
  EXPECT_EQ(root().LookupText("Start"), "Los");
}

// With no language file at all, Lang keeps the name the game gave, unlike the fallback case, and
// every lookup returns an empty text.
TEST_F(RootFiles, NoLanguageFileAtAllGivesEmptyTexts) {
  writeGame(rootWith({{"Key", 1}, {"Lang", "fra.lng"}}));
  LogCapture log;
  start();
  EXPECT_TRUE(log.contains("no language file"));
  EXPECT_EQ(root().Lang, "fra.lng");
  EXPECT_EQ(root().LookupText("Start"), "");
}

TEST_F(RootFiles, Utf16LanguageFileReadsAsWindows1251) {
  // The UTF-16 file must read back as the same Windows-1251 bytes an eight-bit file would give.
  // This holds both through LookupText and through the default-language table that DefLang names.
  folder.write("eng.lng", utf16File(u"[Menu]\r\nStart=\u041d\u0430\u0447\u0430\u0442\u044c\r\n"));
  writeGame(rootWith({{"Key", 1}, {"DefLang", "eng.lng"}, {"Lang", "eng.lng"}}));
  start();
  EXPECT_EQ(root().LookupText("Menu.Start"), kRussianStart);
  ASSERT_TRUE(root().defaultLanguage().has_value());
  EXPECT_EQ(root().defaultLanguage()->value("Menu", "Start"), kRussianStart);
  // A quoted text id assigned through the binding is looked up.
  TLUElement* menu = byId("Menu");
  // The assigned value is a double-quoted string. The binding treats that form as a text id and
  // stores the looked-up text in Tag instead of the id.
  ASSERT_TRUE(session->binding().setElementVar(*menu, "TAG", ScriptValue::string("\"Menu.Start\"")));
  EXPECT_EQ(menu->Tag, kRussianStart);
}

TEST_F(RootFiles, SoundTableGivesFileAndVolume) {
  // The file is written as Sounds.ini while the game names sounds.ini, and the lookups below still
  // expect to find it.
  folder.write("Sounds.ini",
               "[Default]\r\nclick=40:click.wav\r\nplain=click.wav\r\n[Ui]\r\nOk=loud:ok.wav\r\n");
  writeGame(rootWith({{"Key", 1}, {"SoundFile", "sounds.ini"}}));
  start();
  // "40:click.wav" gives volume 40. An entry with no prefix, or with a non-numeric prefix such as
  // "loud", gives 100. An id without a section reads Default. An empty key or an empty section
  // gives no file and volume 0, while an unknown key gives no file but volume 100.
  const struct {
    const char* id;
    const char* file;
    int volume;
  } cases[] = {
      {"click", "click.wav", 40}, {"Default.plain", "click.wav", 100},
      {"Ui.Ok", "ok.wav", 100},   {"Ui.", "", 0},
      {".click", "", 0},          {"Missing", "", 100},
  };
  for (const auto& c : cases) {
    const SoundChoice choice = root().SoundEntry(c.id);
    EXPECT_EQ(choice.file, c.file) << c.id;
    EXPECT_EQ(choice.volume, c.volume) << c.id;
  }
}

TEST_F(RootFiles, SettingsSetVolumesAndShapeTheWindowWithoutWritingTheMode) {
  const std::string settings = "[Def]\r\nSnd=70\r\nMuz=20\r\nFS=1\r\n";
  // The loop runs twice. Outside test mode, FS=1 turns full screen on; in test mode it stays off.
  // Either way the shell gets exactly one window-mode call, and the file keeps the bytes it was
  // written with.
  for (const bool testMode : {false, true}) {
    // Both files are written again on each pass, since start() replaces the session.
    folder.write("game.ini", settings);
    writeGame(rootWith({{"Key", 1}, {"IniFile", "game.ini"}}));
    shell.appliedModes.clear();
    shell.inTestMode = testMode;
    start();
    EXPECT_EQ(root().soundVolume, 70);
    EXPECT_EQ(root().musicVolume, 20);
    EXPECT_EQ(session->sounds().SoundVolume(), 70);
    EXPECT_EQ(session->sounds().MusicVolume(), 20);
    EXPECT_EQ(root().fullScreen, !testMode);
    EXPECT_EQ(shell.appliedModes, std::vector<bool>{!testMode});
    EXPECT_EQ(readFile(folder.path() / "game.ini"), settings) << "opening the settings writes nothing";
  }
}

// With per-user folders, script writes go to the writable folder's copy, while the game folder's
// file keeps its original bytes.
TEST_F(RootFiles, ScriptNamesWriteTheSettingsInTheWritableFolder) {
  folder.write("game.ini", "[Def]\r\nSnd=70\r\nMuz=20\r\nFS=1\r\n");
  folder.write("sounds/theme.wav", wavFile());
  writeGame(rootWith({{"Key", 1}, {"IniFile", "game.ini"}}));
  const std::filesystem::path dataHome = folder.path() / "home";
  const GameFolders folders = playerFolders(folder.path() / "game.luf", false, dataHome);
  start(folders);
  SoundStore& sounds = session->sounds();
  // The music is stepped through every fade-in step, so its stream sits at full fade level. The
  // check below then sees 30 rather than a fraction of it.
  sounds.PlayMusic("theme.wav", 100);
  for (int i = 0; i < SoundStore::kFadeInSteps; ++i) sounds.UpdateMusic();  // fully faded in
  const AudioHandle stream = sounds.MusicRecords().at(0).stream;

  // Assigning these three names writes Muz, Snd and FS in section Def. FULLSCREEN := 0 also clears
  // the shell's full-screen wish.
  run(root(), "DURA.VOLMUZ := 30; DURA.VOLSND := 80; DURA.FULLSCREEN := 0;");
  const std::filesystem::path written = folders.writableFolder() / "game.ini";
  const lu::IniFile saved = lu::IniFile::parse(readFile(written));
  EXPECT_EQ(saved.value("Def", "Muz"), "30");
  EXPECT_EQ(saved.value("Def", "Snd"), "80");
  EXPECT_EQ(saved.value("Def", "FS"), "0");
  EXPECT_TRUE(std::filesystem::exists(backupPathFor(written)));  // the version before the last write
  EXPECT_EQ(readFile(folder.path() / "game.ini"), "[Def]\r\nSnd=70\r\nMuz=20\r\nFS=1\r\n");
  EXPECT_FALSE(shell.fullScreenWanted);
  EXPECT_EQ(sounds.SoundVolume(), 80);
  EXPECT_EQ(session->audio().getAttributes(stream)->volume, 30);  // 30 x its full fade level

  // A new session reads the player's own copy.
  session.reset();
  // A new session on the same folders reads the player's copy, so the values written by the script
  // come back.
  start(folders);
  EXPECT_EQ(root().musicVolume, 30);
  EXPECT_EQ(root().soundVolume, 80);
  EXPECT_FALSE(root().fullScreen);
}

// Without folders the session is portable. A missing settings file gives the defaults (music 50),
// and the first script write creates game.ini beside game.luf.
TEST_F(RootFiles, PortableSettingsAreWrittenBesideTheGame) {
  writeGame(rootWith({{"Key", 1}, {"IniFile", "game.ini"}}));
  start();
  EXPECT_EQ(root().musicVolume, 50);  // no file: the defaults
  run(root(), "DURA.VOLSND := 5");
  EXPECT_EQ(lu::IniFile::parse(readFile(folder.path() / "game.ini")).value("Def", "Snd"), "5");
}

// With game.ini gone, its .bak copy is read, and the log names game.ini.
TEST_F(RootFiles, SettingsBackupIsReadWhenTheFileIsGone) {
  folder.write("game.ini.bak", "[Def]\r\nMuz=12\r\n");
  writeGame(rootWith({{"Key", 1}, {"IniFile", "game.ini"}}));
  LogCapture log;
  start();
  EXPECT_EQ(root().musicVolume, 12);
  EXPECT_TRUE(log.contains("game.ini"));
}

// The archive is named in upper case but written in lower case; its count of one record shows it
// was opened. Naming a missing archive from a script logs that name and leaves no archive open,
// instead of keeping the old one.
TEST_F(RootFiles, FontArchiveIsOpenedWhenNamed) {
  ArchiveWriter archive;
  archive.addRecord("README", 1, "not a font");
  ASSERT_TRUE(archive.writeFile(folder.path() / "fonts.pak"));
  writeGame(rootWith({{"Key", 1}, {"FileFonts", "FONTS.PAK"}}));
  start();
  EXPECT_TRUE(session->archive().isOpen());
  EXPECT_EQ(session->archive().count(), 1);
  LogCapture log;
  run(root(), "DURA.FileFonts := 'missing.pak'");
  EXPECT_TRUE(log.contains("missing.pak"));
  EXPECT_FALSE(session->archive().isOpen());
}

TEST_F(RootFiles, UnicodeFontIsFoundBesideTheGame) {
  // A unicode folder beside the game turns on Unicode mode. The glyph table, the glyph picture and
  // the TrueType path all come from that folder, and the binding's UNICODE variable reads true.
  folder.write("unicode/unicode.fnt", "2\r\n41 17\r\n416 5\r\nglyph line\r\n");
  folder.write("unicode/unicode.png", lu::testing::writePngRgba(lu::testing::makeTestPicture(4, 2, true)));
  folder.write("unicode/unicode.ttf", "not really a font");
  folder.write("eng.lng", "[Menu]\r\nStart=" + kRussianStart + "\r\n");
  writeGame(rootWith({{"Key", 1}, {"Lang", "eng.lng"}}));
  start();
  EXPECT_TRUE(root().unicodeMode);
  ASSERT_TRUE(root().glyphTable().has_value());
  EXPECT_EQ(root().glyphTable()->glyphs.at(0x41).advance, 10);
  EXPECT_EQ(root().glyphTable()->glyphs.at(0x416).index, 1);
  ASSERT_NE(root().glyphPicture(), nullptr);
  EXPECT_TRUE(root().glyphPicture()->loaded());
  EXPECT_EQ(root().unicodeTrueTypeFile().filename(), "unicode.ttf");
  // Texts come as Unicode byte strings: U+041D U+0430 ...
  EXPECT_EQ(root().LookupText("Menu.Start").substr(0, 6), std::string("\x01\x1d\x04\x01\x30\x04", 6));
  ScriptValue unicode;
  ASSERT_TRUE(session->binding().getElementVar(root(), "UNICODE", unicode));
  EXPECT_TRUE(unicode.boolValue());
}

// Each damaged file: a log line naming it, and a game that loaded and goes on without what it lacked.
TEST_F(RootFiles, DamagedFilesGiveALogLineAndAConsistentGame) {
  // The cases are an embedded zero byte in a language or sound file, an odd-length UTF-16 file, a
  // non-numeric volume, and two glyph tables the loader rejects. Each must be logged by its file's
  // name.
  const struct {
    const char* file;
    std::string bytes;
    const char* logged;
  } cases[] = {
      {"eng.lng", std::string("[Menu]\r\nStart=A\0B\r\n", 19), "eng.lng"},
      {"eng.lng", std::string("\xFF\xFE[\0M", 5), "eng.lng"},  // odd-length UTF-16
      {"game.ini", "[Def]\r\nSnd=loud\r\n", "game.ini"},
      {"sounds.ini", std::string("[Default]\r\nclick=4\0:x\r\n", 24), "sounds.ini"},
      {"unicode/unicode.fnt", "1\r\n10000 17\r\nline\r\n", "unicode.fnt"},
      {"unicode/unicode.fnt", "3\r\n41 17\r\n", "unicode.fnt"},
  };
  // Each case gets a fresh folder holding only the damaged file, so no other file can produce the
  // log line.
  for (const auto& c : cases) {
    lu::testing::GameFolder fresh;
    fresh.write(c.file, c.bytes);
    std::string game, error;
    ASSERT_TRUE(jsonToGameFile(
        rootWith({{"Key", 1}, {"Lang", "eng.lng"}, {"IniFile", "game.ini"}, {"SoundFile", "sounds.ini"}}),
        game, error));
    fresh.write("game.luf", game);
    LogCapture log;
    GameSessionSetup setup;
    setup.gameFolder = fresh.path();
    GameSession game_session(std::move(setup));
    ASSERT_TRUE(game_session.loadGame(fresh.path() / "game.luf")) << c.file;
    EXPECT_TRUE(log.contains(c.logged)) << c.file << ": " << log.text();
    GameRoot& r = game_session.root();
    // After loading, the screen is still present, Unicode mode stays off and the sound volume
    // keeps its default of 100. Lookups in the damaged tables still return.
    EXPECT_EQ(r.children().size(), 1u);
    EXPECT_FALSE(r.unicodeMode) << c.file;
    EXPECT_EQ(r.soundVolume, 100) << c.file;
    (void)r.LookupText("Menu.Start");
    (void)r.SoundEntry("click");
  }
}

}  // namespace
}  // namespace lu::test
