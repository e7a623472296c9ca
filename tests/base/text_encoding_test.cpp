// Windows-1251 conversion and letter case.
#include "base/text_encoding.h"

#include <gtest/gtest.h>

// The out-parameter reports whether converting back to Windows-1251 lost nothing; it starts false
// here so the call must set it.
TEST(TextEncoding, RoundTripsCyrillicThroughUtf8) {
  const std::string cp1251 = "\xcf\xf0\xe8\xe2\xe5\xf2, \xa8\xb8!";  // "Привет, Ёё!"
  const std::string utf8 = lu::cp1251ToUtf8(cp1251);
  EXPECT_EQ(utf8, "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82, \xd0\x81\xd1\x91!");
  bool lossless = false;
  EXPECT_EQ(lu::utf8ToCp1251(utf8, &lossless), cp1251);
  EXPECT_TRUE(lossless);
}

TEST(TextEncoding, UnconvertibleCharactersAreReplaced) {
  // Starting true, the flag must be cleared; a character missing from the code page and bytes that
  // are not UTF-8 each become a single '?', and an unmapped code-page byte turns into a fixed
  // three-byte UTF-8 sequence.
  bool lossless = true;
  EXPECT_EQ(lu::utf8ToCp1251("a\xe6\xbc\xa2z", &lossless), "a?z");  // a Chinese character
  EXPECT_FALSE(lossless);
  EXPECT_EQ(lu::utf8ToCp1251("a\xff", &lossless), "a?");  // not UTF-8 at all
  EXPECT_EQ(lu::cp1251ToUtf8("\x98"), "\xef\xbf\xbd");
}

// Case mapping works both ways for Latin and Cyrillic letters and leaves digits alone; equality
// ignoring case still needs equal length.
TEST(TextEncoding, LetterCaseCoversCyrillic) {
  EXPECT_EQ(lu::cp1251UpperCase("abc\xe0\xff\xb8\xb3z1"), "ABC\xc0\xdf\xa8\xb2Z1");
  EXPECT_EQ(lu::cp1251LowerCase("ABC\xc0\xdf\xa8\xb2Z1"), "abc\xe0\xff\xb8\xb3z1");
  EXPECT_TRUE(lu::cp1251EqualNoCase("Image\xc0", "IMAGE\xe0"));
  EXPECT_FALSE(lu::cp1251EqualNoCase("Image", "Images"));
}

// Validation rejects a truncated sequence, an overlong encoding and raw single-byte code-page
// text.
TEST(TextEncoding, Utf8Validation) {
  EXPECT_TRUE(lu::isValidUtf8("plain"));
  EXPECT_TRUE(lu::isValidUtf8("\xd0\x9f"));
  EXPECT_FALSE(lu::isValidUtf8("\xd0"));          // truncated
  EXPECT_FALSE(lu::isValidUtf8("\xc0\x80"));      // overlong
  EXPECT_FALSE(lu::isValidUtf8("\xcf\xf0\xe8"));  // Windows-1251 bytes
}
