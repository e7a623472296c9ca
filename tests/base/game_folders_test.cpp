// The game and writable folders: both modes, the writable folder's name, confinement of every write and
// delete, reading the player's files with the game folder's copy as fallback, a game folder left untouched.
#include "base/game_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "base/log.h"
#include "base/safe_file.h"

namespace fs = std::filesystem;

namespace {

// Fixture that rebuilds a game folder for each test, holding Sample.luf and Settings.INI, so
// case-insensitive matches and fallback reads have real files to find.
class GameFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep separate tests and concurrent runs out of each other's
    // folders. The remove_all that follows clears anything left by an aborted earlier run.
    root_ = fs::temp_directory_path() / ("lu_game_folders_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    game_ = root_ / "Game";
    fs::create_directories(game_);
    std::ofstream(game_ / "Sample.luf") << "game";
    std::ofstream(game_ / "Settings.INI") << "[Def]\r\nSnd=1\r\n";
  }
  void TearDown() override { fs::remove_all(root_); }
  // Collects the full path of everything under a folder, recursively, so comparing two listings
  // reveals any file added or removed.
  static std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) names.insert(entry.path().string());
    return names;
  }
  fs::path root_;
  fs::path game_;
};

// fnv1a32 is part of the writable folder's name, so these fixed results guard the place where
// players' files are kept.
TEST(Fnv1aTest, KnownVectors) {
  EXPECT_EQ(lu::fnv1a32(""), 0x811c9dc5u);
  EXPECT_EQ(lu::fnv1a32("a"), 0xe40c292cu);
  EXPECT_EQ(lu::fnv1a32("foobar"), 0xbf9cf968u);
}

TEST_F(GameFoldersTest, PortableModeWritesBesideTheGame) {
  const lu::GameFolders folders = lu::GameFolders::portable(game_);
  EXPECT_TRUE(folders.isPortable());
  EXPECT_EQ(folders.writableFolder(), folders.gameFolder());
  // In portable mode a backslash path becomes a subfolder of the game folder itself. Reading it
  // back with a different letter case finds the same file.
  ASSERT_TRUE(folders.writePlayerFile("saves\\slot1.sav", "state"));
  EXPECT_EQ(lu::readFileIfPresent(game_ / "saves" / "slot1.sav"), "state");
  EXPECT_EQ(folders.readPlayerFile("SAVES/SLOT1.SAV"), "state");
}

TEST_F(GameFoldersTest, PerUserModeNamesTheFolderAfterTheGameAndItsPlace) {
  const fs::path dataHome = root_ / "home" / "share";
  const lu::GameFolders folders = lu::GameFolders::perUser(game_, "Sample.LUF", dataHome);
  EXPECT_FALSE(folders.isPortable());
  // The expected name is the lower-cased game file name, a dash, and the hash of the game folder's
  // path as eight hex digits.
  const std::string expectedName = lu::strFormat("sample.luf-%08x", lu::fnv1a32(game_.string()));
  EXPECT_EQ(folders.writableFolder(), dataHome / "luplayer" / expectedName);
  // The same game reached through another spelling of its folder gets the same name.
  EXPECT_EQ(lu::writableFolderName("Sample.LUF", game_ / "sub" / ".."), expectedName);
  EXPECT_EQ(lu::writableFolderName("Sample.LUF", game_.string() + "/"), expectedName);
  // Another folder holding a game of the same name gets another one.
  EXPECT_NE(lu::writableFolderName("Sample.LUF", root_ / "Copy"), expectedName);
  // Nothing is created until the first write, which creates the folder with its parents.
  EXPECT_FALSE(fs::exists(dataHome));
  // This write succeeds even though dataHome, luplayer and the named folder were all missing.
  ASSERT_TRUE(folders.writePlayerFile("game.sav", "s"));
  EXPECT_EQ(lu::readFileIfPresent(folders.writableFolder() / "game.sav"), "s");
}

// An absolute XDG_DATA_HOME is used as it is. An empty, unset or relative value falls back to
// HOME/.local/share.
TEST_F(GameFoldersTest, UserDataHomeFollowsXdgRules) {
  // The old value is copied into a string before the loop, because a pointer returned by getenv
  // may not stay valid once setenv changes the variable.
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const std::string saved = savedXdg ? savedXdg : "";
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  struct Case {
    const char* xdg;  // nullptr: unset
    fs::path expected;
  } cases[] = {
      {"/data/xdg", "/data/xdg"},
      {"", fs::path(home) / ".local" / "share"},
      {nullptr, fs::path(home) / ".local" / "share"},
      {"relative/path", fs::path(home) / ".local" / "share"},
  };
  for (const Case& c : cases) {
    if (c.xdg) {
      ::setenv("XDG_DATA_HOME", c.xdg, 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(lu::userDataHome(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  // Restores the variable so that later tests in the same process see what they started with.
  if (savedXdg) {
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

// Backslashes count as separators and dot segments are applied. Anything that would leave the
// writable folder or name the folder itself is refused and logged. So are absolute paths, paths
// with a drive letter, and empty paths. For example, "saves\..\..\game.sav" starts inside but
// climbs one level above the folder.
TEST_F(GameFoldersTest, WritesStayInsideTheWritableFolder) {
  const lu::GameFolders folders = lu::GameFolders::perUser(game_, "sample.luf", root_ / "data");
  const fs::path own = folders.writableFolder();
  struct Case {
    const char* gamePath;
    const char* expected;  // relative to the writable folder; nullptr when refused
  } cases[] = {
      {"settings.ini", "settings.ini"},
      {"saves\\slot1.sav", "saves/slot1.sav"},
      {"saves/../game.sav", "game.sav"},
      {".\\luworks.err", "luworks.err"},
      {"a\\b\\..\\..\\c.ini", "c.ini"},
      {"..\\game.sav", nullptr},
      {"saves\\..\\..\\game.sav", nullptr},
      {"/etc/passwd", nullptr},
      {"\\game.sav", nullptr},
      {"C:\\game.sav", nullptr},
      {"c:game.sav", nullptr},
      {"..", nullptr},
      {"", nullptr},
      {"saves\\..", nullptr},
  };
  for (const Case& c : cases) {
    // A new capture for each case ties a refusal to the path that caused it and shows that
    // accepted paths log nothing.
    lu::LogCapture log;
    std::optional<fs::path> target = folders.pathForWriting(c.gamePath);
    if (c.expected) {
      ASSERT_TRUE(target.has_value()) << c.gamePath;
      EXPECT_EQ(*target, own / c.expected) << c.gamePath;
      EXPECT_EQ(log.text(), "") << c.gamePath;
    } else {
      EXPECT_FALSE(target.has_value()) << c.gamePath << " gave " << target->string();
      EXPECT_TRUE(log.contains("refused")) << c.gamePath;
      // The refusal must also hold when writing and deleting, not only in pathForWriting.
      EXPECT_FALSE(folders.writePlayerFile(c.gamePath, "x")) << c.gamePath;
      EXPECT_FALSE(folders.deletePlayerFile(c.gamePath)) << c.gamePath;
    }
  }
  // "..\game.sav" would have landed in luplayer, the parent of the writable folder.
  EXPECT_FALSE(fs::exists(root_ / "data" / "luplayer" / "game.sav"));
}

// A path through this link stays inside the writable folder as text, so the refusal has to come
// from where the link really leads.
TEST_F(GameFoldersTest, ALinkOutOfTheWritableFolderIsRefused) {
  const lu::GameFolders folders = lu::GameFolders::perUser(game_, "sample.luf", root_ / "data");
  fs::create_directories(folders.writableFolder());
  fs::create_directory_symlink(root_, folders.writableFolder() / "escape");
  lu::LogCapture log;
  EXPECT_FALSE(folders.writePlayerFile("escape\\x.sav", "x"));
  EXPECT_FALSE(fs::exists(root_ / "x.sav"));
  // Letter case is ignored here too, so this path would reach the game's own file through the
  // link, and that file must survive.
  EXPECT_FALSE(folders.deletePlayerFile("ESCAPE\\Game\\Sample.luf"));
  EXPECT_TRUE(fs::exists(game_ / "Sample.luf"));
  EXPECT_TRUE(log.contains("refused"));
}

// An existing file or folder is matched in any case and keeps its spelling on disk. A new name
// keeps the case it was given. Missing folders on the way are created during resolution itself, as
// the last check shows.
TEST_F(GameFoldersTest, ExistingNamesMatchInAnyCaseAndNewNamesKeepTheirs) {
  const lu::GameFolders folders = lu::GameFolders::portable(game_);
  fs::create_directories(game_ / "Saves");
  std::ofstream(game_ / "Saves" / "Slot1.SAV") << "old";
  EXPECT_EQ(folders.pathForWriting("SAVES\\slot1.sav"), game_ / "Saves" / "Slot1.SAV");
  EXPECT_EQ(folders.pathForWriting("saves\\New.Sav"), game_ / "Saves" / "New.Sav");
  EXPECT_EQ(folders.pathForWriting("More\\Deeper\\x.sav"), game_ / "More" / "Deeper" / "x.sav");
  EXPECT_TRUE(fs::is_directory(game_ / "More" / "Deeper"));
}

// Until the player writes a file, reads fall back to the game folder's copy. After the write, the
// writable folder's copy wins and the game's copy is unchanged.
TEST_F(GameFoldersTest, PlayerFilesFallBackToTheGameFoldersCopy) {
  const lu::GameFolders folders = lu::GameFolders::perUser(game_, "sample.luf", root_ / "data");
  EXPECT_EQ(folders.readPlayerFile("settings.ini"), "[Def]\r\nSnd=1\r\n");
  EXPECT_EQ(folders.findPlayerFile("SETTINGS.ini"), game_ / "Settings.INI");
  EXPECT_EQ(folders.findGameFile("sample.LUF"), game_ / "Sample.luf");
  ASSERT_TRUE(folders.writePlayerFile("settings.ini", "[Def]\r\nSnd=2\r\n"));
  EXPECT_EQ(folders.readPlayerFile("Settings.ini"), "[Def]\r\nSnd=2\r\n");
  EXPECT_EQ(folders.findPlayerFile("SETTINGS.ini"), folders.writableFolder() / "settings.ini");
  EXPECT_EQ(lu::readFileIfPresent(game_ / "Settings.INI"), "[Def]\r\nSnd=1\r\n");
  EXPECT_EQ(folders.readPlayerFile("none.sav"), std::nullopt);
  EXPECT_EQ(folders.findPlayerFile("none.sav"), std::nullopt);
}

// The game folder is made read-only for everyone. Per-user writes, a rewrite and a delete must all
// still succeed, and the game folder must end with exactly the listing it had before.
TEST_F(GameFoldersTest, AReadOnlyGameFolderIsNeverWritten) {
  const std::set<std::string> before = listing(game_);
  fs::permissions(game_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const lu::GameFolders folders = lu::GameFolders::perUser(game_, "sample.luf", root_ / "data");
  ASSERT_TRUE(folders.writePlayerFile("settings.ini", "[Def]\r\nSnd=3\r\n"));
  ASSERT_TRUE(folders.writePlayerFile("settings.ini", "[Def]\r\nSnd=4\r\n"));
  ASSERT_TRUE(folders.writePlayerFile("luworks.err", "error\r\n"));
  EXPECT_TRUE(folders.deletePlayerFile("luworks.err"));
  EXPECT_EQ(folders.readPlayerFile("settings.ini"), "[Def]\r\nSnd=4\r\n");
  // Owner permissions come back before the listing and TearDown, so remove_all can delete the
  // folder.
  fs::permissions(game_, fs::perms::owner_all);
  EXPECT_EQ(listing(game_), before);
  EXPECT_EQ(lu::readFileIfPresent(game_ / "Settings.INI"), "[Def]\r\nSnd=1\r\n");
}

TEST_F(GameFoldersTest, DeletingRemovesTheFileAndItsBackupOnly) {
  const lu::GameFolders folders = lu::GameFolders::perUser(game_, "sample.luf", root_ / "data");
  ASSERT_TRUE(folders.writePlayerFile("game.sav", "one"));
  // The second write of the same file keeps the first contents as game.sav.bak.
  ASSERT_TRUE(folders.writePlayerFile("game.sav", "two"));
  ASSERT_TRUE(fs::exists(folders.writableFolder() / "game.sav.bak"));
  // A delete under a different letter case removes both the file and its .bak.
  EXPECT_TRUE(folders.deletePlayerFile("GAME.SAV"));
  EXPECT_FALSE(fs::exists(folders.writableFolder() / "game.sav"));
  EXPECT_FALSE(fs::exists(folders.writableFolder() / "game.sav.bak"));
  EXPECT_EQ(folders.readPlayerFile("game.sav"), std::nullopt);
  // Missing files are not an error; the game folder's own copy is not the player's to delete.
  EXPECT_TRUE(folders.deletePlayerFile("game.sav"));
  // settings.ini exists only in the game folder here, so the delete reports success and leaves
  // that copy alone.
  EXPECT_TRUE(folders.deletePlayerFile("settings.ini"));
  EXPECT_TRUE(fs::exists(game_ / "Settings.INI"));
}

// A directory named as a player file cannot be deleted through deletePlayerFile and stays in
// place.
TEST_F(GameFoldersTest, AFolderCannotBeDeletedAsAFile) {
  const lu::GameFolders folders = lu::GameFolders::portable(game_);
  fs::create_directories(game_ / "saves");
  lu::LogCapture log;
  EXPECT_FALSE(folders.deletePlayerFile("saves"));
  EXPECT_TRUE(fs::is_directory(game_ / "saves"));
}

}  // namespace
