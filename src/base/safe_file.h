// Writing the player's own files (saved state, settings) so that no crash or power cut loses them: the new
// content goes to a temporary file that is synced and renamed over the old one, and the previous version is
// kept beside it as NAME.bak. Reading falls back to that backup when the file itself is gone or unreadable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lu {

// Replaces `file` with `bytes` atomically: at every moment `file` holds either its complete previous content
// or the complete new one. The previous content, when there was one, becomes `file` + ".bak". The folder must
// exist. Returns false, with a log line, when the new content could not be written (the old file is kept).
bool writeFileSafely(const std::filesystem::path& file, std::string_view bytes);

// The whole content of `file`; when it is missing or cannot be read and `file` + ".bak" exists, the backup's
// content, with a log line saying so. nullopt when neither can be read.
std::optional<std::string> readFileWithBackup(const std::filesystem::path& file);

// Reads a whole file; nullopt when it is missing or cannot be read. No log line.
std::optional<std::string> readFileIfPresent(const std::filesystem::path& file);

// The backup's path for `file`: the same name with ".bak" appended.
std::filesystem::path backupPathFor(const std::filesystem::path& file);

// Fault injection for tests: when set, called with a rising step number at each point of writeFileSafely
// where a crash could happen (after every chunk written, around each sync and rename). Not for other use.
using SafeWriteProbe = void (*)(int step);
void setSafeWriteProbe(SafeWriteProbe probe);

}  // namespace lu
