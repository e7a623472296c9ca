// Parsing of ".an" frame descriptions, lenient in the way a line-by-line integer reader is.
#include "media/store/frame_description.h"

#include <cctype>
#include <string>

#include "base/log.h"

namespace lu {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Reads one count starting at `position`, which ends after the number's line. Logs and gives 1 when the
// text there is not a usable number; gives 1 silently when the text has ended.
int readCount(std::string_view text, size_t& position, std::string_view fileName, const char* what) {
  while (position < text.size() && isBlank(text[position])) ++position;
  if (position >= text.size()) return 1;
  const size_t start = position;
  size_t end = text.find('\n', position);
  if (end == std::string_view::npos) end = text.size();
  position = end;

  size_t digits = start;
  bool negative = false;
  if (text[digits] == '+' || text[digits] == '-') negative = text[digits++] == '-';
  long long value = 0;
  const size_t firstDigit = digits;
  while (digits < end && std::isdigit(static_cast<unsigned char>(text[digits])) && value <= 1000000) {
    value = value * 10 + (text[digits++] - '0');
  }
  if (digits == firstDigit) {
    std::string line(text.substr(start, end - start));
    while (!line.empty() && isBlank(line.back())) line.pop_back();
    logWarning(strFormat("frame description %.*s: the %s count is not a number (\"%s\"); using 1",
                         static_cast<int>(fileName.size()), fileName.data(), what, line.c_str()));
    return 1;
  }
  if (negative && value != 0) {
    logWarning(strFormat("frame description %.*s: the %s count is negative; using 1",
                         static_cast<int>(fileName.size()), fileName.data(), what));
    return 1;
  }
  if (value > 1000000) {
    logWarning(strFormat("frame description %.*s: the %s count is too large; using 1",
                         static_cast<int>(fileName.size()), fileName.data(), what));
    return 1;
  }
  return value == 0 ? 1 : static_cast<int>(value);
}

}  // namespace

FrameGrid parseFrameDescription(std::string_view text, std::string_view fileName) {
  FrameGrid grid;
  size_t position = 0;
  grid.columns = readCount(text, position, fileName, "column");
  grid.rows = readCount(text, position, fileName, "row");
  return grid;
}

}  // namespace lu
