// The commands of lupak, the resource-archive tool: create, list and extract. Kept apart from main() so the
// tests can run them with their own arguments and output streams.
// Relies on ResourceArchive (reading) and ArchiveWriter (writing).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lu {

// Runs lupak with the arguments after the program name; writes results to `out` and errors to `err`.
// Returns the process exit code: 0 on success, 1 on any error.
int runLupak(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lu
