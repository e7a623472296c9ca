// Frame-animation descriptions (".an" files): two lines, the number of frame columns and then of frame rows
// in a picture. Used by the picture loader; the text may come from disk or from the resource archive.
#pragma once

#include <string_view>

namespace lu {

struct FrameGrid {
  int columns = 1;
  int rows = 1;
};

// Reads the two counts, each from the start of its line (blanks and empty lines before a number are
// skipped, the rest of a number's line is ignored). A missing or zero value counts as 1; a line that does
// not start with a number, or a negative value, also counts as 1 and is logged with `fileName`.
FrameGrid parseFrameDescription(std::string_view text, std::string_view fileName);

}  // namespace lu
