// Sound-table lookup: "volume:file" values.
#include "runtime/sound_table.h"

#include <cstdint>

#include "runtime/text_id.h"

namespace lu {
namespace {

// A whole decimal integer with an optional sign and leading spaces, in the 32-bit range.
std::optional<int> parseWholeInteger(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // An empty text, or one of only spaces and a sign, gives nullopt; trailing spaces or any other
  // character also do.
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Stopping as soon as the value passes 2147483648 keeps the int64 far from overflow yet lets
    // "-2147483648" through; the check after the sign then rejects +2147483648.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

SoundChoice parseSoundValue(std::string_view value) {
  SoundChoice choice;
  choice.volume = 100;
  // Only the first colon splits: "80:a:b.wav" gives volume 80 and file "a:b.wav", and "x:a.wav"
  // keeps volume 100.
  const size_t colon = value.find(':');
  if (colon == std::string_view::npos) {
    choice.file = value;
    return choice;
  }
  if (std::optional<int> volume = parseWholeInteger(value.substr(0, colon))) choice.volume = *volume;
  choice.file = value.substr(colon + 1);
  return choice;
}

SoundChoice SoundTable::SoundEntry(std::string_view id) const {
  std::optional<TextId> split = splitTextId(id);
  // An id that does not split gives the default choice, with volume 0.
  if (!split) return {};
  // Without a table the empty value yields file "" and volume 100.
  return parseSoundValue(file_ ? file_->valueOr(split->section, split->key, "") : std::string());
}

}  // namespace lu
