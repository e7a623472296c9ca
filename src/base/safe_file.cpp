// The crash-safe file writer: temporary file, fsync, hard-linked backup, rename, folder fsync.
#include "base/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/log.h"

namespace fs = std::filesystem;

namespace lu {
namespace {

// Chunked so that a test can stop the writer part-way through a file.
constexpr size_t kChunkBytes = 16 * 1024;

SafeWriteProbe& probeSlot() {
  static SafeWriteProbe probe = nullptr;
  return probe;
}

// Numbers the steps of one writeFileSafely call from 1 and passes each number to the installed
// probe, so a test can stop the write at a chosen point.
class StepCounter {
 public:
  void operator()() {
    if (SafeWriteProbe probe = probeSlot()) probe(++step_);
  }

 private:
  int step_ = 0;
};

std::string describeErrno() { return std::strerror(errno); }

bool writeAll(int fd, std::string_view bytes, StepCounter& step) {
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t chunk = std::min(kChunkBytes, bytes.size() - done);
    const ssize_t written = ::write(fd, bytes.data() + done, chunk);
    if (written < 0) {
      // A write interrupted by a signal is retried; a short write simply continues from done.
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(written);
    // One step per chunk; e.g. 40 KiB goes out as 16, 16 and 8 KiB, giving three steps.
    step();
  }
  return true;
}

// Syncing the folder makes the rename durable, not only the content; failure is ignored because
// the new file is already in place.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Makes `backup` hold the current content of `file` without ever leaving a half-written backup: a hard link
// under a temporary name renamed over the backup, or (where links are not possible) a synced copy.
void keepBackup(const fs::path& file, const fs::path& backup, StepCounter& step) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  fs::path staging = backup;
  staging += ".tmp";
  fs::remove(staging, ec);
  // A hard link shares the file's data, so the staged backup is complete the moment it exists;
  // when linking fails the content is copied and synced instead.
  if (::link(file.c_str(), staging.c_str()) != 0) {
    std::optional<std::string> old = readFileIfPresent(file);
    if (!old) return;
    const int fd = ::open(staging.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const bool ok = writeAll(fd, *old, step) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
      fs::remove(staging, ec);
      return;
    }
  }
  step();
  // The rename replaces the old backup in one step, so a crash leaves the old or the new backup,
  // never a partial one; on failure the save still goes on.
  if (::rename(staging.c_str(), backup.c_str()) != 0) {
    logWarning(strFormat("could not keep the backup %s: %s", backup.c_str(), describeErrno().c_str()));
    fs::remove(staging, ec);
  }
  step();
}

}  // namespace

fs::path backupPathFor(const fs::path& file) {
  fs::path backup = file;
  backup += ".bak";
  return backup;
}

void setSafeWriteProbe(SafeWriteProbe probe) { probeSlot() = probe; }

bool writeFileSafely(const fs::path& file, std::string_view bytes) {
  StepCounter step;
  fs::path temporary = file;
  temporary += ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    logError(strFormat("cannot write %s: %s", file.c_str(), describeErrno().c_str()));
    return false;
  }
  step();
  bool ok = writeAll(fd, bytes, step);
  if (ok) {
    step();
    ok = ::fsync(fd) == 0;
    step();
  }
  // errno is read before close, which could change it.
  const std::string failure = ok ? std::string() : describeErrno();
  ::close(fd);
  std::error_code ec;
  if (!ok) {
    logError(strFormat("cannot write %s: %s", file.c_str(), failure.c_str()));
    fs::remove(temporary, ec);
    return false;
  }
  // The backup is taken only after the new content is synced and before the rename, so at each
  // moment the file or its backup holds a whole version.
  keepBackup(file, backupPathFor(file), step);
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    logError(strFormat("cannot replace %s: %s", file.c_str(), describeErrno().c_str()));
    fs::remove(temporary, ec);
    return false;
  }
  step();
  syncFolder(file.parent_path());
  step();
  return true;
}

std::optional<std::string> readFileIfPresent(const fs::path& file) {
  std::error_code ec;
  // Folders and other non-regular files count as absent.
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file sets only eof and fail; bad() reports a read error part-way.
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::string> readFileWithBackup(const fs::path& file) {
  if (std::optional<std::string> bytes = readFileIfPresent(file)) return bytes;
  const fs::path backup = backupPathFor(file);
  std::optional<std::string> bytes = readFileIfPresent(backup);
  if (bytes)
    logWarning(strFormat("%s is missing or unreadable; using its backup %s", file.c_str(), backup.c_str()));
  return bytes;
}

}  // namespace lu
