// The settings file: volumes and window mode, and the scripts' own settings in both text forms.
#include "runtime/settings_file.h"

#include "base/log.h"
#include "base/utf16_text.h"
#include "runtime/unicode_byte_string.h"

namespace lu {
namespace {

// Section of the three fixed settings; GetIni and SetIni name their own section.
constexpr const char* kSection = "Def";
constexpr size_t kMaxUnicodeChars = 2000;
// 10000 digits decode to at most 5000 bytes, which is more than the 4000 digits setUnicodeValue
// writes for its 2000-byte limit.
constexpr size_t kMaxHexChars = 10000;

// Accepts one optional sign and 1 to 10 digits, with no spaces; the length cap keeps the long long
// from overflowing before the range check. Example: "-2147483648" gives INT_MIN, "9999999999"
// passes the length test but fails the range test, and "-" alone is empty after the sign and
// fails.
std::optional<int> parseWholeNumber(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 10) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value > 2147483647LL || value < -2147483648LL) return std::nullopt;
  return static_cast<int>(value);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // -1 marks a character that is not hexadecimal, which ends decoding in unicodeValue.
  return -1;
}

// The longest prefix of at most `limit` bytes that ends on a character boundary of the UTF-8 text.
std::string_view utf8Prefix(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  // text[limit] exists because the text is longer than limit; stepping back over continuation
  // bytes (10xxxxxx) drops a character that would straddle the cut, so a 3-byte character starting
  // at 1999 with limit 2000 leaves 1999 bytes.
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

SettingsFile::SettingsFile(GameFolders folders, std::string name)
    : folders_(std::move(folders)), name_(std::move(name)) {
  // A missing or unreadable file leaves ini_ empty, so every read falls back to its default.
  if (std::optional<std::string> bytes = folders_.readPlayerFile(name_)) ini_ = IniFile::parse(*bytes, name_);
}

GameSettings SettingsFile::settings() const {
  GameSettings result;
  const auto read = [&](const char* key, int fallback) {
    std::optional<std::string> text = ini_.value(kSection, key);
    if (!text) return fallback;
    std::optional<int> number = parseWholeNumber(*text);
    if (!number) {
      logWarning(strFormat("%s: \"%s\" is not a number: %s; %d is used", name_.c_str(), key, text->c_str(),
                           fallback));
      return fallback;
    }
    return *number;
  };
  result.soundVolume = read("Snd", result.soundVolume);
  result.musicVolume = read("Muz", result.musicVolume);
  // Any non-zero number means full screen, so "2" does too.
  result.fullScreen = read("FS", 1) != 0;
  return result;
}

bool SettingsFile::save() { return folders_.writePlayerFile(name_, ini_.serialize()); }

bool SettingsFile::writeSoundVolume(int volume) { return setValue(kSection, "Snd", std::to_string(volume)); }
bool SettingsFile::writeMusicVolume(int volume) { return setValue(kSection, "Muz", std::to_string(volume)); }
bool SettingsFile::writeFullScreen(bool fullScreen) {
  return setValue(kSection, "FS", fullScreen ? "1" : "0");
}

std::string SettingsFile::value(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  return ini_.valueOr(section, key, fallback);
}

// Every write rewrites the whole file; the result is whether that save succeeded, and the new
// value stays in memory either way.
bool SettingsFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
  ini_.setValue(section, key, value);
  return save();
}

std::string SettingsFile::unicodeValue(std::string_view section, std::string_view key) const {
  std::u16string wide = ini_.wideValue(section, key).value_or(std::u16string());
  // A hexadecimal value is read whole (its marker and up to kMaxHexChars digits): cutting it at 2000
  // characters, as the plain text is cut, would lose the end of what setUnicodeValue writes.
  const bool isHex = wide.rfind(u"#$#$", 0) == 0;
  const size_t limit = isHex ? 4 + kMaxHexChars : kMaxUnicodeChars;
  if (wide.size() > limit) wide.resize(limit);
  // The marker and the hexadecimal digits are ASCII, so they pass the Windows-1251 conversion
  // unchanged.
  std::string bytes = utf16ToCp1251(wide);
  if (isHex) {
    const std::string_view digits = std::string_view(bytes).substr(4, kMaxHexChars);
    std::string decoded;
    // Digits are decoded in pairs, high nibble first; an odd last digit is dropped, and the first
    // pair with a non-hex digit stops decoding and keeps the bytes before it. Example: "4142"
    // gives bytes 0x41 0x42.
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
      const int high = hexDigit(digits[i]);
      const int low = hexDigit(digits[i + 1]);
      if (high < 0 || low < 0) break;
      decoded.push_back(static_cast<char>(high * 16 + low));
    }
    bytes = std::move(decoded);
  }
  // Both forms are decoded as UTF-8 here; the 2000 cap counts UTF-16 units.
  std::u16string text = utf8ToUtf16(bytes);
  if (text.size() > kMaxUnicodeChars) text.resize(kMaxUnicodeChars);
  return toUnicodeByteString(text);
}

bool SettingsFile::setUnicodeValue(std::string_view section, std::string_view key,
                                   std::string_view byteString) {
  // Example: byte 0xC3 is stored as "C3", so 2000 bytes become 4000 digits after the marker.
  const std::string utf8 = utf16ToUtf8(fromUnicodeByteString(byteString));
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string stored = "#$#$";
  for (char c : utf8Prefix(utf8, kMaxUnicodeSettingBytes)) {
    stored.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
    stored.push_back(kDigits[static_cast<unsigned char>(c) & 0x0F]);
  }
  return setValue(section, key, stored);
}

}  // namespace lu
