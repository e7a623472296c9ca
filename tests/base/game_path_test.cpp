// The game-path resolver: backslashes, letter case, Cyrillic names, writing targets, cache refresh.
#include "base/game_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Fixture tree rebuilt for each test: mixed-case names in nested folders, plus a file whose name
// is Cyrillic in UTF-8.
class GamePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("lu_game_path_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "Sounds" / "Music");
    touch(root_ / "Sounds" / "Click.WAV");
    touch(root_ / "Sounds" / "Music" / "theme.ogg");
    touch(root_ / "Game.luf");
    touch(root_ / "\xd0\x9c\xd0\xb5\xd0\xbd\xd1\x8e.png");  // "Меню.png" in UTF-8
  }
  void TearDown() override { fs::remove_all(root_); }
  static void touch(const fs::path& p) { std::ofstream(p) << "x"; }
  fs::path root_;
};

// Backslash and slash are treated alike and doubled separators collapse. Each segment matches in
// any case, and Windows-1251 bytes match the UTF-8 name on disk. A missing file, a missing folder
// or an empty path resolves to nothing.
TEST_F(GamePathTest, ResolvesSeparatorsAndCase) {
  struct Case {
    const char* gamePath;
    const char* expected;  // relative to the root; nullptr when nothing should match
  } cases[] = {
      {"Game.luf", "Game.luf"},
      {"GAME.LUF", "Game.luf"},
      {"sounds\\click.wav", "Sounds/Click.WAV"},
      {"SOUNDS/MUSIC\\Theme.OGG", "Sounds/Music/theme.ogg"},
      {"sounds\\\\click.wav", "Sounds/Click.WAV"},
      {"\xcc\xc5\xcd\xde.PNG", "\xd0\x9c\xd0\xb5\xd0\xbd\xd1\x8e.png"},  // "МЕНЮ.PNG" in Windows-1251
      {"sounds\\missing.wav", nullptr},
      {"nowhere\\click.wav", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    // Tags every failure inside the loop with the game path being tried.
    SCOPED_TRACE(c.gamePath);
    auto resolved = lu::resolveGamePath(c.gamePath, root_);
    if (c.expected == nullptr) {
      EXPECT_FALSE(resolved.has_value());
    } else {
      ASSERT_TRUE(resolved.has_value());
      EXPECT_EQ(*resolved, root_ / c.expected);
    }
  }
}

// Existing segments take their spelling on disk, and a missing last name keeps the spelling given.
// A folder that does not exist gives no target at all.
TEST_F(GamePathTest, WriteTargetKeepsExistingSpellingOrGivenName) {
  EXPECT_EQ(lu::resolveGamePathForWrite("sounds\\CLICK.wav", root_), root_ / "Sounds/Click.WAV");
  EXPECT_EQ(lu::resolveGamePathForWrite("SOUNDS\\new.sav", root_), root_ / "Sounds/new.sav");
  EXPECT_FALSE(lu::resolveGamePathForWrite("nowhere\\new.sav", root_).has_value());
}

// After a lookup fails, a file created later must still be found, so an earlier listing of the
// folder cannot hide it.
TEST_F(GamePathTest, SeesFilesCreatedAfterAListingWasCached) {
  EXPECT_FALSE(lu::resolveGamePath("sounds\\later.wav", root_).has_value());
  touch(root_ / "Sounds" / "Later.wav");
  EXPECT_EQ(lu::resolveGamePath("sounds\\later.wav", root_), root_ / "Sounds/Later.wav");
}

}  // namespace
