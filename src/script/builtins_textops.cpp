// Byte-string operations behind the string built-ins. Unicode byte strings are walked from their start,
// so a 0x01 byte that is itself the low or high byte of a character is never taken for a lead byte.
#include "script/builtins_textops.h"

namespace lu {
namespace {

constexpr unsigned char kUnicodeLead = 0x01;

// Length in bytes of the character that starts at `at` (a lead triple may be cut short at the end).
size_t characterSize(std::string_view text, size_t at, bool unicodeForm) {
  if (!unicodeForm || static_cast<unsigned char>(text[at]) != kUnicodeLead) return 1;
  const size_t left = text.size() - at;
  return left < 3 ? left : 3;
}

bool isTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string copyText(std::string_view text, int64_t from, int64_t count) {
  if (from < 1) from = 1;
  if (count < 1 || from > static_cast<int64_t>(text.size())) return {};
  return std::string(text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count)));
}

size_t findText(std::string_view needle, std::string_view text) {
  if (needle.empty()) return 0;
  const size_t at = text.find(needle);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string insertText(std::string_view source, std::string_view text, int64_t index) {
  if (index < 1) index = 1;
  const size_t at = index > static_cast<int64_t>(text.size()) ? text.size() : static_cast<size_t>(index - 1);
  std::string result(text.substr(0, at));
  result.append(source);
  result.append(text.substr(at));
  return result;
}

std::string deleteText(std::string_view text, int64_t index, int64_t count) {
  if (index < 1 || index > static_cast<int64_t>(text.size()) || count < 1) return std::string(text);
  const size_t at = static_cast<size_t>(index - 1);
  const size_t left = text.size() - at;
  const size_t removed = static_cast<uint64_t>(count) > left ? left : static_cast<size_t>(count);
  std::string result(text.substr(0, at));
  result.append(text.substr(at + removed));
  return result;
}

std::string trimText(std::string_view text, bool left, bool right) {
  size_t begin = 0, end = text.size();
  if (left)
    while (begin < end && isTrimmed(text[begin])) ++begin;
  if (right)
    while (end > begin && isTrimmed(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

size_t unicodeLength(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at += characterSize(text, at, true)) ++count;
  return count;
}

std::string dropLastCharacter(std::string_view text, bool unicodeForm) {
  size_t lastStart = 0;
  for (size_t at = 0; at < text.size(); at += characterSize(text, at, unicodeForm)) lastStart = at;
  return std::string(text.substr(0, lastStart));
}

}  // namespace lu
