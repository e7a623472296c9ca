// Reading a game file (".luf") into the element tree. The file is one element record, the root's; every
// value is assigned through its property's setter in list order, so setters' side effects (layers, script
// preparation, media names) happen while reading. Damage is reported in the log with the file name and
// offset; what was read before it is kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lu {

class TLUElement;

// Where the reader is: for log lines and the nesting limit.
struct GameFileContext {
  std::string fileName = "game data";
  size_t recordOffset = 0;  // offset of the current record within the file
  int depth = 0;            // 0 for the root record
  size_t problems = 0;      // damage reported so far
};

// Reads one element record into `element` and creates its subtree (what TLUElement::loadRecord does).
void readElementRecord(TLUElement& element, std::string_view record, bool keepKeys, GameFileContext& context);

// Reads the whole file at `path` (a path on this machine, not a game-relative name) into `root` with keys
// kept. Returns false, with a log line, when the file cannot be read; true otherwise, even when damage was
// reported while reading it.
bool loadGameFile(const std::string& path, TLUElement& root);

}  // namespace lu
