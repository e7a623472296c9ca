// Conversions between 16-bit text and the Unicode byte-string form.
#include "runtime/unicode_byte_string.h"

namespace lu {

std::string toUnicodeByteString(std::u16string_view text) {
  std::string bytes;
  // Each character from 128 up takes three bytes, so this reserve is only a lower bound on the
  // result's size.
  bytes.reserve(text.size());
  for (char16_t c : text) {
    if (c < 128) {
      bytes.push_back(static_cast<char>(c));
    } else {
      bytes.push_back('\x01');
      // Low byte first: U+00E9 becomes the bytes 0x01, 0xE9, 0x00.
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
  }
  return bytes;
}

std::u16string fromUnicodeByteString(std::string_view bytes) {
  std::u16string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte != 0x01) {
      // A plain byte, including one from 128 to 255, is taken as the character of that code.
      text.push_back(byte);
      continue;
    }
    // A 0x01 needs two bytes after it; when fewer remain, the rest is dropped rather than read
    // past the end.
    if (i + 2 >= bytes.size()) break;
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i + 1]) |
                                         (static_cast<unsigned char>(bytes[i + 2]) << 8)));
    i += 2;
  }
  return text;
}

}  // namespace lu
