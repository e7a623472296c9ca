// The INI layer: lookups under the Windows reading rules, UTF-16 files, writing one key while keeping the
// rest, damaged input, reading through the game-path resolver (settings and launcher files).
#include "base/ini_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "base/log.h"
#include "base/safe_file.h"
#include "base/text_encoding.h"
#include "base/utf16_text.h"

namespace fs = std::filesystem;

namespace {

// Fixture giving each test an empty folder named by process id and test name. write creates parent
// folders and stores the bytes unchanged in binary mode.
class IniFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("lu_ini_file_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  void write(const fs::path& relative, std::string_view bytes) {
    fs::create_directories((folder_ / relative).parent_path());
    std::ofstream(folder_ / relative, std::ios::binary) << bytes;
  }
  fs::path folder_;
};

// UTF-16LE bytes with the byte-order mark, from a UTF-16 literal.
std::string utf16File(std::u16string_view text) {
  // FF FE is the UTF-16LE byte-order mark. Each code unit then follows low byte first, so 0x0416
  // becomes 16 04.
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// Names match in any case and with surrounding spaces, and values lose outer spaces and tabs. One
// matching pair of outer quotes, double or single, is stripped, while mismatched or lone quotes
// stay. A leading ';' hides a line, the first of repeated keys wins, and a line without '='
// defines nothing.
TEST(IniFileTest, LookupsFollowTheWindowsReadingRules) {
  // "\xcc\xe5\xed\xfe" is "Меню" and "\xd1\xf2\xe0\xf0\xf2" is "Старт" in Windows-1251.
  const lu::IniFile ini = lu::IniFile::parse(
      "; a comment line\r\n"
      "[Def]\r\n"
      "Snd=80\r\n"
      "  Muz  =  \t 35 \t \r\n"
      "Quoted=\"  spaced  \"\r\n"
      "Single='x'\r\n"
      "Mismatched=\"x'\r\n"
      "LoneQuote=\"\r\n"
      "Inner=a \"b\" c\r\n"
      ";Hidden=1\r\n"
      "Twice=first\r\n"
      "Twice=second\r\n"
      "Empty=\r\n"
      "NoEquals\r\n"
      "[\xcc\xe5\xed\xfe]\r\n"
      "\xd1\xf2\xe0\xf0\xf2=\xcf\xf3\xf1\xea\r\n");
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  } cases[] = {
      {"Def", "Snd", "80"},
      {"DEF", "snd", "80"},
      {" Def ", " Snd ", "80"},
      {"Def", "Muz", "35"},
      {"Def", "Quoted", "  spaced  "},
      {"Def", "Single", "x"},
      {"Def", "Mismatched", "\"x'"},
      {"Def", "LoneQuote", "\""},
      {"Def", "Inner", "a \"b\" c"},
      {"Def", "Hidden", std::nullopt},
      {"Def", ";Hidden", std::nullopt},
      {"Def", "Twice", "first"},
      {"Def", "Empty", ""},
      {"Def", "NoEquals", std::nullopt},
      {"Def", "Missing", std::nullopt},
      {"Other", "Snd", std::nullopt},
      {"\xcc\xc5\xcd\xde", "\xf1\xf2\xe0\xf0\xf2", "\xcf\xf3\xf1\xea"},  // "МЕНЮ", "старт"
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ini.value(c.section, c.key), c.expected) << c.section << "/" << c.key;
  }
  // A file without a byte-order mark is read as Windows-1251.
  EXPECT_EQ(ini.form(), lu::IniTextForm::Cp1251);
  EXPECT_EQ(ini.valueOr("Def", "Missing", "50"), "50");
  EXPECT_EQ(ini.valueOr("Def", "Snd", "50"), "80");
  // The wide view of a Windows-1251 file converts its bytes: "Пуск".
  EXPECT_EQ(ini.wideValue("\xcc\xe5\xed\xfe", "\xd1\xf2\xe0\xf0\xf2"),
            std::u16string(u"\u041f\u0443\u0441\u043a"));
}

// Spaces around '=' are trimmed in UTF-16 files too, so "Start = ..." gives the value without its
// spaces.
TEST(IniFileTest, Utf16FilesGiveTheirCodeUnits) {
  const lu::IniFile ini = lu::IniFile::parse(
      utf16File(u"[\u041c\u0435\u043d\u044e]\r\nStart = \u0416\u00fc\u4e2d+\r\nPlain=abc\r\n"));
  EXPECT_EQ(ini.form(), lu::IniTextForm::Utf16);
  // Names are given in Windows-1251 ("МЕНЮ") and match the UTF-16 section in any letter case.
  EXPECT_EQ(ini.wideValue("\xcc\xc5\xcd\xde", "START"), std::u16string(u"\u0416\u00fc\u4e2d+"));
  // The byte view: Ж is 0xC6 in Windows-1251, ü and 中 have no byte there.
  EXPECT_EQ(ini.value("\xcc\xc5\xcd\xde", "Start"), "\xc6??+");
  EXPECT_EQ(ini.value("\xcc\xe5\xed\xfe", "Plain"), "abc");
}

TEST(IniFileTest, LetterCaseFollowsTheWindows1251Rules) {
  // Every byte of the code page: a name matches its own lower-case form exactly when the code page says so.
  for (int b = 1; b < 256; ++b) {
    // These bytes are INI syntax and would change the line's structure, so they are skipped.
    if (b == '[' || b == ']' || b == '=' || b == ';' || b == '#' || b == ' ' || b == '\t' || b == '\r' ||
        b == '\n' || b == '"' || b == '\'') {
      continue;
    }
    const std::string upper(1, static_cast<char>(b));
    const std::string lower(1, static_cast<char>(lu::cp1251Lower(static_cast<unsigned char>(b))));
    // A fixed letter goes in front of the byte, so a byte such as a digit is never the whole
    // section or key name.
    const lu::IniFile ini = lu::IniFile::parse("[s" + upper + "]\nk" + upper + "=v\n");
    EXPECT_EQ(ini.value("s" + lower, "k" + lower), "v") << "byte " << b;
    // Every byte from 1 to 255 must survive a round trip through UTF-16 unchanged.
    EXPECT_EQ(lu::utf16ToCp1251(lu::cp1251ToUtf16(upper)), upper) << "byte " << b;
  }
  // Letters that differ are not folded together: И and Й, Е and Ё.
  const lu::IniFile ini = lu::IniFile::parse("[x]\n\xc8=1\n\xc5=2\n");
  EXPECT_EQ(ini.value("x", "\xe9"), std::nullopt);
  EXPECT_EQ(ini.value("x", "\xb8"), std::nullopt);
  EXPECT_EQ(ini.value("x", "\xe8"), "1");
}

// The key is found in any case and keeps its existing spelling. A new key goes after the section's
// last key, and a new section goes at the end. The expected text also fixes the exact blank lines
// that serialize puts around comments and section headers.
TEST(IniFileTest, SettingAKeyKeepsTheRestOfTheFile) {
  lu::IniFile ini = lu::IniFile::parse(
      "; settings of the game\r\n"
      "\r\n"
      "[Def]\r\n"
      "Snd=100\r\n"
      "; music\r\n"
      "Muz=50\r\n"
      "[Player]\r\n"
      "Name=\xc8\xe2\xe0\xed\r\n");
  ini.setValue("def", "MUZ", "75");  // keeps the spelling Muz
  ini.setValue("Def", "FS", "0");
  ini.setValue("New", "Key", "v");
  EXPECT_EQ(ini.serialize(),
            "; settings of the game\r\n"
            "\r\n"
            "\r\n"
            "[Def]\r\n"
            "Snd=100\r\n"
            "\r\n"
            "; music\r\n"
            "Muz=75\r\n"
            "FS=0\r\n"
            "\r\n"
            "\r\n"
            "[Player]\r\n"
            "Name=\xc8\xe2\xe0\xed\r\n"
            "\r\n"
            "\r\n"
            "[New]\r\n"
            "Key=v\r\n");
  // What was written reads back the same.
  const lu::IniFile again = lu::IniFile::parse(ini.serialize());
  EXPECT_EQ(again.value("Def", "Muz"), "75");
  EXPECT_EQ(again.value("Player", "Name"), "\xc8\xe2\xe0\xed");
}

// Both lines of a repeated key are replaced by one line holding the new value.
TEST(IniFileTest, DuplicateKeysCollapseToTheWrittenValue) {
  lu::IniFile ini = lu::IniFile::parse("[Def]\nSnd=1\nSnd=2\n");
  ini.setValue("Def", "Snd", "3");
  EXPECT_EQ(ini.serialize(), "[Def]\nSnd=3\n");
}

// Each CR and LF in the value is written as a space, so the value cannot start a new line and
// define FS.
TEST(IniFileTest, LineBreaksInAWrittenValueCannotAddKeys) {
  lu::IniFile ini;
  ini.setValue("Def", "Name", "x\r\nFS=0");
  const lu::IniFile again = lu::IniFile::parse(ini.serialize());
  EXPECT_EQ(again.value("Def", "Name"), "x  FS=0");
  EXPECT_EQ(again.value("Def", "FS"), std::nullopt);
}

// setWideValue on a UTF-16 file serializes back to UTF-16 with the mark and keeps CRLF line ends.
TEST(IniFileTest, Utf16FilesAreWrittenBackAsUtf16) {
  lu::IniFile ini = lu::IniFile::parse(utf16File(u"[Def]\r\nName=\u4e2d\r\n"));
  ini.setWideValue("Def", "Other", u"\u0416");
  const std::string bytes = ini.serialize();
  EXPECT_EQ(bytes, utf16File(u"[Def]\r\nName=\u4e2d\r\nOther=\u0416\r\n"));
}

// A missing file is created with CRLF line ends. Later writes update it in place and match section
// and key in any case.
TEST_F(IniFolderTest, WritingAKeyCreatesOrUpdatesTheFile) {
  const fs::path file = folder_ / "game.ini";
  ASSERT_TRUE(lu::writeIniValue(file, "Def", "Snd", "40"));
  EXPECT_EQ(lu::readFileIfPresent(file), "[Def]\r\nSnd=40\r\n");
  ASSERT_TRUE(lu::writeIniValue(file, "Def", "Muz", "20"));
  ASSERT_TRUE(lu::writeIniValue(file, "def", "snd", "41"));
  EXPECT_EQ(lu::readFileIfPresent(file), "[Def]\r\nSnd=41\r\nMuz=20\r\n");
  // A file with Unix line ends keeps them.
  write("unix.ini", "[A]\nx=1\n");
  ASSERT_TRUE(lu::writeIniValue(folder_ / "unix.ini", "A", "y", "2"));
  EXPECT_EQ(lu::readFileIfPresent(folder_ / "unix.ini"), "[A]\nx=1\ny=2\n");
  // A path whose folder does not exist cannot be written.
  lu::LogCapture log;
  // writeIniValue does not create the missing folder: it fails and logs.
  EXPECT_FALSE(lu::writeIniValue(folder_ / "missing" / "game.ini", "Def", "Snd", "1"));
  EXPECT_FALSE(log.text().empty());
}

// readIniFile finds the file through the resolver, so a backslash path in any letter case works.
TEST_F(IniFolderTest, ReadsThroughTheGamePathResolver) {
  write("Data/Settings.INI", "[Def]\nSnd=7\n");
  std::optional<lu::IniFile> ini = lu::readIniFile("data\\settings.ini", folder_);
  ASSERT_TRUE(ini.has_value());
  EXPECT_EQ(ini->value("Def", "Snd"), "7");
  EXPECT_FALSE(lu::readIniFile("data\\other.ini", folder_).has_value());
}

// The launcher file is found in any case, and backslashes and the colon in a value come back
// unchanged.
TEST_F(IniFolderTest, LauncherFileNamesTheGameFile) {
  write("rirezir.INI", "[Main]\r\nPath=C:\\Games\\Sample\\sample.luf\r\n");
  std::optional<lu::IniFile> ini = lu::readIniFile("RIRezir.ini", folder_);
  ASSERT_TRUE(ini.has_value());
  EXPECT_EQ(ini->valueOr("Main", "Path", ""), "C:\\Games\\Sample\\sample.luf");
}

// The extra byte is half a code unit. The complete lines before it are kept, and the damage is
// logged under the given file name.
TEST(IniFileDamageTest, OddLengthUtf16KeepsWhatCanBeRead) {
  std::string bytes = utf16File(u"[Def]\r\nSnd=9\r\nMuz=8");
  bytes.push_back('\x41');
  lu::LogCapture log;
  const lu::IniFile ini = lu::IniFile::parse(bytes, "odd.ini");
  EXPECT_TRUE(log.contains("odd.ini")) << log.text();
  EXPECT_EQ(ini.value("Def", "Snd"), "9");
  EXPECT_EQ(ini.value("Def", "Muz"), "8");
}

TEST(IniFileDamageTest, NulBytesEndLinesAndAreReported) {
  lu::LogCapture log;
  // The explicit length 24 keeps the embedded NULs, which a string built from the char pointer
  // alone would stop at. The NUL ends Snd's line, so "junk" is not added to its value.
  const lu::IniFile ini = lu::IniFile::parse(std::string("[Def]\nSnd=1\0\0junk\nMuz=2\n", 24), "nul.ini");
  EXPECT_TRUE(log.contains("NUL")) << log.text();
  EXPECT_EQ(ini.value("Def", "Snd"), "1");
  EXPECT_EQ(ini.value("Def", "Muz"), "2");
}

TEST(IniFileDamageTest, AbsurdLinesAreCutAndReported) {
  const std::string longValue(200000, 'v');
  lu::LogCapture log;
  const lu::IniFile ini = lu::IniFile::parse("[Def]\nLong=" + longValue + "\nSnd=3\n", "long.ini");
  EXPECT_TRUE(log.contains("long.ini")) << log.text();
  // The line is cut at kMaxIniLineChars characters. "Long=" uses 5 of them, so kMaxIniLineChars -
  // 5 remain for the value, and the key on the next line still reads.
  EXPECT_EQ(ini.value("Def", "Long"), std::string(lu::kMaxIniLineChars - 5, 'v'));  // "Long=" counts
  EXPECT_EQ(ini.value("Def", "Snd"), "3");
}

// Every prefix of a good file must parse. 16 is the length of "[Def]\r\nSnd=100\r\n", the first
// cut at which Snd's line is complete.
TEST(IniFileDamageTest, TruncatedAndRandomInputNeverCrashes) {
  const std::string good = "[Def]\r\nSnd=100\r\nMuz=50\r\n[Other]\r\nKey=\"quoted\"\r\n";
  for (size_t cut = 0; cut <= good.size(); ++cut) {
    const lu::IniFile ini = lu::IniFile::parse(good.substr(0, cut));
    if (cut >= 16) {
      EXPECT_EQ(ini.value("Def", "Snd"), "100") << cut;
    }
  }
  // The fixed seed 7 produces the same random inputs on every run, so a failure can be repeated.
  std::mt19937 random(7);
  lu::LogCapture log;  // keeps the many repair reports out of the test output
  for (int run = 0; run < 200; ++run) {
    std::string bytes(random() % 3000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    // Half the runs start with the UTF-16 mark, so random code units also pass through the wide
    // decoder.
    if (run % 2 == 0 && bytes.size() >= 2) bytes.replace(0, 2, "\xFF\xFE");
    lu::IniFile ini = lu::IniFile::parse(bytes, "random.ini");
    ini.value("Def", "Snd");
    ini.setValue("Def", "Snd", "1");
    // However damaged the input, setting a key and parsing the output again must give back exactly
    // that value.
    EXPECT_EQ(lu::IniFile::parse(ini.serialize()).value("Def", "Snd"), "1") << "run " << run;
  }
}

}  // namespace
