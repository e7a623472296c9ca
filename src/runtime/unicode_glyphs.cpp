// Reading the Unicode font's glyph table.
#include "runtime/unicode_glyphs.h"

#include "base/game_folders.h"
#include "base/log.h"
#include "base/safe_file.h"
#include "gamedb/property.h"

namespace lu {
namespace {

constexpr int64_t kMaxGlyphLines = 65536;  // one per 16-bit glyph index

// The next line of `text` without its line end; false at the end of the text.
bool nextLine(std::string_view& text, std::string_view& line) {
  // A text ending in a line break yields no empty last line: "a\n" gives "a" and then false.
  if (text.empty()) return false;
  const size_t end = text.find('\n');
  line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  // Dropping a trailing carriage return lets files with CR-LF line ends parse the same.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Digits in the given base, at most `limit`; nullopt otherwise.
std::optional<int64_t> parseNumber(std::string_view text, int base, int64_t limit) {
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    // A sign or any other character is not a digit, so "-5" fails.
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * base + digit;
    // Checking after each digit stops the value one step past the limit at most, so a long digit
    // string cannot overflow.
    if (value > limit) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<UnicodeGlyphTable> parseUnicodeGlyphTable(std::string_view text, std::string_view nameForLog) {
  // Logs the reason with the file name; every failing check returns this at once, so no partial
  // table comes back.
  const auto malformed = [&](const std::string& why) {
    logWarning(strFormat("%.*s: malformed glyph table, the Unicode font is not loaded: %s",
                         static_cast<int>(nameForLog.size()), nameForLog.data(), why.c_str()));
    return std::nullopt;
  };
  std::string_view line;
  if (!nextLine(text, line)) return malformed("the file is empty");
  const std::optional<int64_t> count = parseNumber(trimmed(line), 10, kMaxGlyphLines);
  if (!count) return malformed("the glyph count is not a number from 0 to 65536");

  UnicodeGlyphTable table;
  for (int64_t k = 0; k < *count; ++k) {
    if (!nextLine(text, line)) {
      return malformed(strFormat("%lld glyph lines counted, %lld found", static_cast<long long>(*count),
                                 static_cast<long long>(k)));
    }
    const std::string_view entry = trimmed(line);
    // Code and advance are split at the first space; a tab alone between them is not accepted,
    // while extra spaces before the advance are trimmed.
    const size_t space = entry.find(' ');
    const std::optional<int64_t> code =
        space == std::string_view::npos ? std::nullopt : parseNumber(entry.substr(0, space), 16, 0xFFFF);
    if (!code) {
      return malformed(
          strFormat("glyph line %lld: no hexadecimal code up to FFFF", static_cast<long long>(k + 1)));
    }
    const std::optional<int64_t> advance = parseNumber(trimmed(entry.substr(space + 1)), 10, 1000000);
    if (!advance) return malformed(strFormat("glyph line %lld: bad advance", static_cast<long long>(k + 1)));
    // Example: an advance of 17 is stored as 10; 434 gives 255.29, rounded to 255, while 435 gives
    // 255.88, rounded to 256, and is refused.
    const int32_t stored = roundHalfEven(static_cast<double>(*advance) / 1.7);
    if (stored > 255) {
      return malformed(strFormat("glyph line %lld: advance %lld is above 255 once divided by 1.7",
                                 static_cast<long long>(k + 1), static_cast<long long>(*advance)));
    }
    // The vector grows to the highest code seen; codes not listed keep zero metrics, and a code
    // listed twice keeps its later line's index and advance.
    if (static_cast<size_t>(*code) >= table.glyphs.size())
      table.glyphs.resize(static_cast<size_t>(*code) + 1);
    table.glyphs[static_cast<size_t>(*code)] =
        GlyphMetrics{static_cast<uint16_t>(k), static_cast<uint8_t>(stored)};
  }
  if (nextLine(text, line)) {
    // The line after the counted glyph lines is kept untrimmed, only its carriage return dropped;
    // any lines after it are ignored.
    table.glyphLine = line;
  } else {
    logWarning(
        strFormat("%.*s: the glyph line is missing", static_cast<int>(nameForLog.size()), nameForLog.data()));
  }
  return table;
}

std::optional<UnicodeGlyphTable> loadUnicodeGlyphTable(const GameFolders& folders) {
  std::optional<std::filesystem::path> file = folders.findGameFile(kUnicodeGlyphTableFile);
  // A missing file is not an error: the Unicode font is then simply absent.
  if (!file) return std::nullopt;
  std::optional<std::string> text = readFileIfPresent(*file);
  if (!text) {
    logWarning(strFormat("%s: cannot be read", file->c_str()));
    return std::nullopt;
  }
  return parseUnicodeGlyphTable(*text, file->string());
}

}  // namespace lu
