// Line breaking, word wrap and line placement of the text element. Every scan steps over Unicode triples
// (text_chars.h), so a code byte that equals a space, CR, LF, backslash or 0 never breaks a line.
#include "elements/text_layout.h"

#include <cmath>

#include "elements/text_chars.h"

namespace lu {
namespace {

// Splits at CR LF or backslash-n, whichever comes first; each line and the last piece end with a separator.
std::string breakLines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  size_t lineStart = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const TextChar c = readTextChar(text, pos);
    // Only single-byte characters can start a pair, so a triple's code bytes never form CR LF or
    // backslash-n.
    const bool pair = c.length == 1 && pos + 1 < text.size() &&
                      ((c.code == '\r' && text[pos + 1] == '\n') || (c.code == '\\' && text[pos + 1] == 'n'));
    if (pair) {
      out.append(text.substr(lineStart, pos - lineStart));
      out.push_back(kLineSeparator);
      // Both characters of the pair are consumed, and neither is copied to the output.
      pos += 2;
      lineStart = pos;
    } else {
      pos += c.length;
    }
  }
  // The last piece is always followed by a separator, even when it is empty. For example, "a\r\n"
  // becomes "a", 0, 0, which is two lines, the second empty.
  out.append(text.substr(lineStart));
  out.push_back(kLineSeparator);
  return out;
}

// Rewraps words (ended by a space or a separator) so that no line grows beyond `sizeX` unless it holds a
// single word.
std::string wrapWords(std::string_view text, double sizeX, const TextMeasure& measure) {
  // The width of a space is taken off when a word starts a new line, because the piece was
  // measured with its leading space.
  const double space = measure.textWidth(" ");
  std::string out;
  out.reserve(text.size());
  std::string piece;
  double x = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size()) {
      const TextChar c = readTextChar(text, end);
      if (c.length == 1 && (c.code == ' ' || c.code == static_cast<unsigned char>(kLineSeparator))) break;
      end += c.length;
    }
    piece.clear();
    // A word gets its leading space only when its line already holds something.
    if (x != 0) piece.push_back(' ');
    piece.append(text.substr(pos, end - pos));
    // The ending space or separator is consumed here. This is how an explicit break turns into a
    // plain space, and why the output never ends with a separator.
    pos = end < text.size() ? end + 1 : end;
    const double w = measure.textWidth(piece);
    // The first word on a line never wraps, so a word wider than the box stays alone on its line.
    if (x != 0 && x + w > sizeX) {
      piece[0] = kLineSeparator;
      // For example, with sizeX 100, a space width of 5, x = 80 and piece " word" measuring 30,
      // the total of 110 exceeds the box. The space becomes a separator and x becomes 25.
      x = w - space;
    } else {
      x += w;
    }
    out.append(piece);
  }
  return out;
}

double horizontalStart(const TextBox& box, double width) {
  switch (box.hor) {
    case TLUPosHor::phCenter:
      // When the line is wider than the box, the start is negative, so the line overhangs both
      // sides equally.
      return (box.sizeX - width) / 2;
    case TLUPosHor::phRight:
      return box.sizeX - width;
    // Left, and any value beyond the named ones, start at the box edge.
    default:
      return 0;
  }
}

double verticalStart(const TextBox& box, double total) {
  switch (box.vert) {
    case TLUPosVert::pvCenter:
      return (box.sizeY - total) / 2;
    case TLUPosVert::pvBottom:
      return box.sizeY - total;
    default:
      return 0;
  }
}

}  // namespace

std::string makeDisplayText(std::string_view text, const TextBreakOptions& options,
                            const TextMeasure& measure) {
  if (!options.enEnter || !options.hasFont) return std::string(text);
  // An empty text gives an empty display with no lines, rather than the lone separator that
  // breakLines would produce.
  if (text.empty()) return {};
  std::string display = breakLines(text);
  if (options.autoEnter) display = wrapWords(display, options.sizeX, measure);
  return display;
}

std::vector<std::string_view> displayLines(std::string_view display) {
  std::vector<std::string_view> lines;
  size_t lineStart = 0;
  size_t pos = 0;
  while (pos < display.size()) {
    const TextChar c = readTextChar(display, pos);
    // Only a single-byte character can be a separator, so a triple whose code contains 0 does not
    // split a line.
    if (c.length == 1 && c.code == static_cast<unsigned char>(kLineSeparator)) {
      lines.push_back(display.substr(lineStart, pos - lineStart));
      lineStart = pos + 1;
    }
    pos += c.length;
  }
  // A trailing piece is kept only when it is non-empty, so a final separator ends the last line
  // without adding an empty one.
  if (lineStart < display.size()) lines.push_back(display.substr(lineStart));
  return lines;
}

TextPlacement placeTextLines(std::string_view display, const TextBox& box, const TextMeasure& measure) {
  TextPlacement out;
  const std::vector<std::string_view> lines = displayLines(display);
  if (lines.empty()) return out;
  const double count = static_cast<double>(lines.size());
  // The line height is measured over the whole display text, separators included.
  out.lineHeight = measure.textHeight(display);
  // For example, 3 lines of height 10 with interval 2 give 3 * 10 + 2 * 2 = 34.
  out.totalHeight = count * out.lineHeight + (count - 1) * box.interval;
  double y = verticalStart(box, out.totalHeight);
  out.lines.reserve(lines.size());
  for (std::string_view line : lines) {
    PlacedLine placed;
    placed.text = line;
    placed.width = measure.textWidth(line);
    placed.x = horizontalStart(box, placed.width);
    placed.y = y;
    out.lines.push_back(placed);
    y += measure.textHeight(line) + box.interval;
  }
  return out;
}

bool textNeedsLinearFilter(double scale, double penX, double penY) {
  // For example, a pen at x = 10.5 needs filtering, and so does any scale other than exactly 1.
  return scale != 1 || penX != std::floor(penX) || penY != std::floor(penY);
}

}  // namespace lu
