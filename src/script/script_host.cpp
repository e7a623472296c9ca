// The default error log of a host: one line appended to the log file per report, only when the game asks
// for it. The file is opened and closed for each line so that a crash never loses what was written.
#include "script/script_host.h"

#include <cstdio>

#include "base/game_path.h"

namespace lu {

void ScriptHost::WriteErrorLine(std::string_view line) {
  if (!SaveErr()) return;
  const std::string name = ErrorLogPath();
  const auto path = resolveGamePathForWrite(name);
  if (!path) return;
  std::FILE* file = std::fopen(path->c_str(), "ab");
  if (!file) return;
  std::fwrite(line.data(), 1, line.size(), file);
  std::fwrite("\r\n", 1, 2, file);
  std::fclose(file);
}

}  // namespace lu
