// Windows-1251, UTF-8 and UTF-16 conversions for the INI layer and the Unicode mode.
#include "base/utf16_text.h"

#include <array>
#include <vector>

#include "base/text_encoding.h"

namespace lu {
namespace {

// Decodes one UTF-8 sequence starting at text[i]; advances i. Surrogates encoded alone are accepted (we write
// them that way); anything else malformed gives U+FFFD and consumes one byte.
char32_t decodeUtf8(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  size_t length = 0;
  char32_t code = 0;
  // Lead bytes 0xC0, 0xC1 and 0xF5..0xFF, and lone continuation bytes, leave the length at 0;
  // because two-byte leads start at 0xC2, two-byte overlong forms cannot occur.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  }
  // A failure consumes one byte only and the next byte is decoded afresh: E2 82 at the end of the
  // text gives two U+FFFD, one per byte.
  if (length == 0 || i + length > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    code = (code << 6) | (byte(i + k) & 0x3Fu);
  }
  // Three-byte values in D800..DFFF are not rejected, so a lone surrogate written by appendUtf8
  // reads back as itself.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF) {
    ++i;
    return 0xFFFD;
  }
  i += length;
  return code;
}

// Every call here passes at most U+10FFFF, the largest value a surrogate pair can form; surrogate
// values take the three-byte branch like any other code below 0x10000.
void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The code page's 256 characters, taken once from the iconv-based converter.
const std::array<char16_t, 256>& cp1251Table() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> result{};
    for (int b = 0; b < 256; ++b) {
      // Each byte goes through the iconv conversion once. A byte that comes back as U+FFFD is
      // stored as its own value instead, so 0x98 becomes U+0098 and still converts back.
      const std::string utf8 = cp1251ToUtf8(std::string(1, static_cast<char>(b)));
      size_t i = 0;
      const char32_t code = utf8.empty() ? 0xFFFD : decodeUtf8(utf8, i);
      result[static_cast<size_t>(b)] =
          code == 0xFFFD ? static_cast<char16_t>(b) : static_cast<char16_t>(code);
    }
    return result;
  }();
  return table;
}

// Code unit to Windows-1251 byte, -1 where the code page has none.
const std::vector<short>& reverseTable() {
  static const std::vector<short> table = [] {
    // One entry for every possible code unit (65536), so lookups need no range check; units that
    // no byte produced stay -1.
    std::vector<short> result(0x10000, -1);
    const std::array<char16_t, 256>& forward = cp1251Table();
    for (int b = 0; b < 256; ++b) result[forward[static_cast<size_t>(b)]] = static_cast<short>(b);
    return result;
  }();
  return table;
}

}  // namespace

std::u16string cp1251ToUtf16(std::string_view text) {
  const std::array<char16_t, 256>& table = cp1251Table();
  std::u16string result;
  result.reserve(text.size());
  for (char c : text) result.push_back(table[static_cast<unsigned char>(c)]);
  return result;
}

std::string utf16ToCp1251(std::u16string_view text) {
  const std::vector<short>& table = reverseTable();
  std::string result;
  result.reserve(text.size());
  for (char16_t c : text) {
    const short b = table[c];
    result.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return result;
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A high surrogate followed by a low one is combined: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = U+1F600, four bytes. An unpaired half falls to the other branch.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      appendUtf8(result, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else {
      appendUtf8(result, c);
    }
  }
  return result;
}

std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t code = decodeUtf8(text, i);
    // Codes above U+FFFF split into a pair, the reverse of utf16ToUtf8. A lone surrogate decoded
    // from three bytes stays a single unit, so text from utf16ToUtf8 converts back unit for unit.
    if (code >= 0x10000) {
      result.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      result.push_back(static_cast<char16_t>(code));
    }
  }
  return result;
}

char16_t lowerCaseUtf16(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
  if (c >= 0x0410 && c <= 0x042F) return static_cast<char16_t>(c + 0x20);  // А..Я
  // Adding 0x50 moves U+0400..U+040F onto U+0450..U+045F, for example U+0401 to U+0451; only
  // upper-to-lower is done.
  if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 0x50);  // Ѐ..Џ, with Ё, Ў, Є, І, Ї
  if (c == 0x0490) return 0x0491;                                          // Ґ
  return c;
}

}  // namespace lu
