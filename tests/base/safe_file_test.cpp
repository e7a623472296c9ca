// The crash-safe writer: a writer process killed at every step of a write, and at random moments during a
// stream of writes, always leaves a complete old or complete new file; the backup and its fallback.
#include "base/safe_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "base/log.h"

namespace fs = std::filesystem;

namespace {

// Each test works in its own folder under the temp directory, named by process id and test name,
// so concurrent runs never share files.
class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("lu_safe_file_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing first removes whatever a killed earlier run left behind.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = folder_ / "game.sav";
  }
  void TearDown() override {
    // The probe is reset so a hook installed during one test cannot reach the next.
    lu::setSafeWriteProbe(nullptr);
    fs::remove_all(folder_);
  }
  // Content large enough to need several chunks, distinct in every byte position from the other version.
  static std::string content(char fill, size_t size) {
    // For example content('o', 70000) is "BEGIN:", 69990 'o' bytes and ":END", so a file cut short
    // or started late shows; size must be at least 10 for both markers.
    std::string text(size, fill);
    text.replace(0, 6, "BEGIN:");
    text.replace(size - 4, 4, ":END");
    return text;
  }
  fs::path folder_;
  fs::path file_;
};

// Set only in the forked child; the writer calls the probe with each step number and
// killSelfAtStep compares it with this.
int killAtStep = 0;
void killSelfAtStep(int step) {
  // SIGKILL cannot be caught, so the writer stops as abruptly as in a crash, with no cleanup.
  if (step == killAtStep) ::raise(SIGKILL);
}

TEST_F(SafeFileTest, WriterKilledAtEveryStepLeavesOldOrNew) {
  const std::string oldText = content('o', 70000);
  const std::string newText = content('n', 50000);
  int killedRuns = 0;
  int oldSeen = 0;
  int newSeen = 0;
  // Each run kills the child one step later; the loop ends once the child exits normally, meaning
  // the write finished before reaching that step.
  for (int step = 1; step < 100; ++step) {
    // The backup from the previous run is cleared before the old version is written again.
    fs::remove(lu::backupPathFor(file_));
    ASSERT_TRUE(lu::writeFileSafely(file_, oldText));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Only the child installs the probe, so the parent's writes and reads run without it.
    if (child == 0) {
      killAtStep = step;
      lu::setSafeWriteProbe(killSelfAtStep);
      ::_exit(lu::writeFileSafely(file_, newText) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::optional<std::string> seen = lu::readFileWithBackup(file_);
    ASSERT_TRUE(seen.has_value()) << "step " << step;
    ASSERT_TRUE(*seen == oldText || *seen == newText) << "step " << step << " gave a mixture";
    (*seen == oldText ? oldSeen : newSeen)++;
    // A normal exit means no kill happened, so the write completed and the reader must see the new
    // text; no later step can exist, hence the break.
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(*seen, newText);
      break;
    }
    ASSERT_TRUE(WIFSIGNALED(status));
    ++killedRuns;
  }
  // 50000 bytes in 16 KiB chunks: at least four chunk steps plus the sync and rename steps.
  EXPECT_GE(killedRuns, 8);
  // Both counts above zero show that early kills keep the old version and late ones the new.
  EXPECT_GT(oldSeen, 0);
  EXPECT_GT(newSeen, 0);
}

// Here kills land at arbitrary times instead of probe steps; the child rewrites the file
// alternately with b and a until killed, so a kill can hit any point of any write.
TEST_F(SafeFileTest, WriterKilledAtRandomMomentsLeavesACompleteVersion) {
  const std::string a = content('a', 200000);
  const std::string b = content('b', 120000);
  ASSERT_TRUE(lu::writeFileSafely(file_, a));
  // A fixed seed makes the delays the same on every run.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayMicros(0, 3000);
  for (int run = 0; run < 60; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) lu::writeFileSafely(file_, i % 2 == 0 ? b : a);
    }
    ::usleep(static_cast<useconds_t>(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::optional<std::string> seen = lu::readFileWithBackup(file_);
    ASSERT_TRUE(seen.has_value()) << "run " << run;
    ASSERT_TRUE(*seen == a || *seen == b)
        << "run " << run << " gave a mixture of " << seen->size() << " bytes";
    // The backup, when present, is always a complete version too.
    if (std::optional<std::string> backup = lu::readFileIfPresent(lu::backupPathFor(file_))) {
      ASSERT_TRUE(*backup == a || *backup == b) << "run " << run;
    }
  }
}

// After each write the backup holds the version it replaced; the first write has nothing to back
// up, and no temporary file named after the save or its backup remains.
TEST_F(SafeFileTest, KeepsThePreviousVersionAsBackup) {
  ASSERT_TRUE(lu::writeFileSafely(file_, "first"));
  EXPECT_FALSE(fs::exists(lu::backupPathFor(file_)));
  ASSERT_TRUE(lu::writeFileSafely(file_, "second"));
  ASSERT_TRUE(lu::writeFileSafely(file_, "third"));
  EXPECT_EQ(lu::readFileIfPresent(file_), "third");
  EXPECT_EQ(lu::readFileIfPresent(lu::backupPathFor(file_)), "second");
  EXPECT_FALSE(fs::exists(folder_ / "game.sav.tmp"));
  EXPECT_FALSE(fs::exists(folder_ / "game.sav.bak.tmp"));
}

// With the main file present the read is silent; without it the backup serves and a line
// mentioning the backup is logged; with neither the result is nullopt.
TEST_F(SafeFileTest, ReadingFallsBackToTheBackupWithALogLine) {
  ASSERT_TRUE(lu::writeFileSafely(file_, "old"));
  ASSERT_TRUE(lu::writeFileSafely(file_, "new"));
  {
    lu::LogCapture log;
    EXPECT_EQ(lu::readFileWithBackup(file_), "new");
    EXPECT_EQ(log.text(), "");
  }
  fs::remove(file_);
  lu::LogCapture log;
  EXPECT_EQ(lu::readFileWithBackup(file_), "old");
  EXPECT_TRUE(log.contains("backup")) << log.text();
  fs::remove(lu::backupPathFor(file_));
  EXPECT_EQ(lu::readFileWithBackup(file_), std::nullopt);
}

// A directory at the file's path cannot be read as a file, so the read falls back to the backup.
TEST_F(SafeFileTest, AFolderInPlaceOfTheFileIsUnreadableAndTheBackupServes) {
  std::ofstream(lu::backupPathFor(file_)) << "saved";
  fs::create_directories(file_);
  lu::LogCapture log;
  EXPECT_EQ(lu::readFileWithBackup(file_), "saved");
  EXPECT_TRUE(log.contains("backup"));
}

// A missing parent folder makes the write return false and log a line containing "cannot write".
TEST_F(SafeFileTest, AMissingFolderFailsWithALogLineAndNoFile) {
  lu::LogCapture log;
  EXPECT_FALSE(lu::writeFileSafely(folder_ / "no_such_folder" / "x.sav", "data"));
  EXPECT_TRUE(log.contains("cannot write")) << log.text();
}

// An empty write reads back as an empty string rather than nullopt, so empty content is told apart
// from no file.
TEST_F(SafeFileTest, EmptyContentIsAValidVersion) {
  ASSERT_TRUE(lu::writeFileSafely(file_, ""));
  EXPECT_EQ(lu::readFileWithBackup(file_), "");
}

}  // namespace
