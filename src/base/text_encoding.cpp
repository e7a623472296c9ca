// Windows-1251 <-> UTF-8 conversion through iconv, and the Windows-1251 letter-case tables.
#include "base/text_encoding.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace lu {
namespace {

// Converts with iconv, replacing each unconvertible input sequence by `replacement`.
std::string convert(const char* to, const char* from, std::string_view text, std::string_view replacement,
                    bool* lossless) {
  // The flag starts true and is cleared at the first loss, so a caller who passes a pointer always
  // gets an answer; empty input returns before any converter is opened.
  if (lossless) *lossless = true;
  std::string out;
  if (text.empty()) return out;
  iconv_t cd = iconv_open(to, from);
  // When the converter cannot be opened, the input comes back unchanged and is reported as lossy.
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    if (lossless) *lossless = false;
    return std::string(text);
  }
  // Doubling fits Windows-1251 to UTF-8, where each Cyrillic byte becomes two bytes; the string
  // still grows past this when needed.
  out.reserve(text.size() * 2);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    if (rc == static_cast<size_t>(-1)) {
      // E2BIG only means the buffer is full: what was converted has already been appended, and the
      // next round resumes with an empty buffer.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: skip one input byte (and the rest of a UTF-8 sequence) and put the replacement.
      if (lossless) *lossless = false;
      out.append(replacement);
      // Any other error counts as a bad sequence. When decoding UTF-8, the continuation bytes
      // after the bad byte are skipped as well, so one broken three-byte sequence gives one
      // replacement, not three.
      size_t skip = 1;
      if (std::string_view(from) == "UTF-8") {
        while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
      }
      in += skip;
      inLeft -= skip;
    }
  }
  iconv_close(cd);
  return out;
}

// Two 256-entry maps from each byte to its upper and lower form; a byte named in no pair maps to
// itself, so digits and punctuation pass through.
struct CaseTables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
  CaseTables() {
    for (int i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<unsigned char>(i);
    auto pair = [this](int big, int small) {
      upper[small] = static_cast<unsigned char>(big);
      lower[big] = static_cast<unsigned char>(small);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    // Capitals 0xC0..0xDF lie exactly 32 below their small letters 0xE0..0xFF, the same distance
    // as in ASCII; the other letters sit at irregular places and are paired one by one.
    for (int c = 0xC0; c <= 0xDF; ++c) pair(c, c + 32);  // А..Я / а..я
    pair(0xA8, 0xB8);                                    // Ё ё
    pair(0xA1, 0xA2);                                    // Ў ў
    pair(0xB2, 0xB3);                                    // І і
    pair(0xAA, 0xBA);                                    // Є є
    pair(0xAF, 0xBF);                                    // Ї ї
    pair(0xA3, 0xBC);                                    // Ј ј
    pair(0xBD, 0xBE);                                    // Ѕ ѕ
    pair(0xA5, 0xB4);                                    // Ґ ґ
    pair(0x80, 0x90);                                    // Ђ ђ
    pair(0x81, 0x83);                                    // Ѓ ѓ
    pair(0x8A, 0x9A);                                    // Љ љ
    pair(0x8C, 0x9C);                                    // Њ њ
    pair(0x8D, 0x9D);                                    // Ќ ќ
    pair(0x8E, 0x9E);                                    // Ћ ћ
    pair(0x8F, 0x9F);                                    // Џ џ
  }
};

const CaseTables& caseTables() {
  // A function-local static is built on first use, and the language makes that construction happen
  // once even with several threads.
  static const CaseTables tables;
  return tables;
}

}  // namespace

std::string cp1251ToUtf8(std::string_view text) {
  // The replacement is the UTF-8 encoding of U+FFFD; no lossless flag is asked for.
  return convert("UTF-8", "CP1251", text, "\xEF\xBF\xBD", nullptr);
}

std::string utf8ToCp1251(std::string_view text, bool* lossless) {
  return convert("CP1251", "UTF-8", text, "?", lossless);
}

bool isValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // i + extra is the index of the last continuation byte, so it must lie below the size; a
    // sequence cut off at the end of the text fails.
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      code = (code << 6) | (cc & 0x3F);
    }
    // Each length has a smallest code it may carry, which rejects overlong forms: C0 80 decodes to
    // 0, below 0x80, and fails. Surrogate halves and codes above U+10FFFF fail too.
    static constexpr uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (code < minimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

unsigned char cp1251Upper(unsigned char c) { return caseTables().upper[c]; }
unsigned char cp1251Lower(unsigned char c) { return caseTables().lower[c]; }

std::string cp1251UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(cp1251Upper(static_cast<unsigned char>(c)));
  return out;
}

std::string cp1251LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(cp1251Lower(static_cast<unsigned char>(c)));
  return out;
}

bool cp1251EqualNoCase(std::string_view a, std::string_view b) {
  // Each character is one byte, so strings of different length cannot match; bytes are compared by
  // their upper forms.
  if (a.size() != b.size()) return false;
  const CaseTables& t = caseTables();
  for (size_t i = 0; i < a.size(); ++i) {
    if (t.upper[static_cast<unsigned char>(a[i])] != t.upper[static_cast<unsigned char>(b[i])]) return false;
  }
  return true;
}

}  // namespace lu
