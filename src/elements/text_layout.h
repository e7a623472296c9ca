// Text element layout: the display text made from a text (line breaks at CR LF or the two characters
// "\n", word wrap at the box width) and the placement of its lines in the box by the alignment. The text
// behaviour keeps the display text and draws each placed line; measuring goes through TextMeasure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "elements/text_measure.h"
#include "gamedb/element_enums.h"

namespace lu {

constexpr char kLineSeparator = '\0';

struct TextBreakOptions {
  bool enEnter = false;    // honour line breaks
  bool autoEnter = false;  // and wrap words at sizeX
  bool hasFont = false;
  double sizeX = 0;
};

// The display text of `text`: unchanged without EnEnter or font; otherwise each line followed by the byte
// 0, and with AutoEnter the words rewrapped (an explicit break then counts as a space; the last line has no
// separator; a word wider than the box stays alone on its line).
std::string makeDisplayText(std::string_view text, const TextBreakOptions& options,
                            const TextMeasure& measure);

// The lines of a display text, split at separators (triples stepped over); a final separator ends the last
// line rather than starting an empty one. An empty display text has no lines.
std::vector<std::string_view> displayLines(std::string_view display);

struct PlacedLine {
  std::string_view text;
  double x = 0;  // pen position relative to the box's top-left corner
  double y = 0;
  double width = 0;
};

struct TextPlacement {
  std::vector<PlacedLine> lines;
  double lineHeight = 0;   // the tallest glyph of the whole display text
  double totalHeight = 0;  // what the vertical alignment centres or bottom-aligns
};

struct TextBox {
  double sizeX = 0;
  double sizeY = 0;
  TLUPosHor hor = TLUPosHor::phLeft;
  TLUPosVert vert = TLUPosVert::pvTop;
  double interval = 0;  // extra space between lines
};

// Places the lines of `display` in `box`. The alignment counts every line as tall as the tallest glyph of
// the whole text, but each line moves the pen down by its own height (0 for an empty line) plus the
// interval, as the original player did.
TextPlacement placeTextLines(std::string_view display, const TextBox& box, const TextMeasure& measure);

// Whether a line drawn at (penX, penY) with font scale `scale` needs linear filtering: when scaled or off
// the pixel grid.
bool textNeedsLinearFilter(double scale, double penX, double penY);

}  // namespace lu
