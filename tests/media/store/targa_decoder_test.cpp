// Targa decoding: types 2 and 10 at 24 and 32 bits, every origin, run-length packets that cross rows, and the
// kinds that are refused. Files are built byte by byte from a known picture.
#include "media/store/targa_decoder.h"

#include <gtest/gtest.h>

#include "picture_writers.h"

namespace lu {
namespace {

// The picture's pixels in the order a Targa file with `descriptor` stores them.
std::vector<uint32_t> fileOrder(const Bitmap& picture, int descriptor) {
  std::vector<uint32_t> ordered;
  for (int row = 0; row < picture.height; ++row) {
    const int y = (descriptor & 0x20) ? row : picture.height - 1 - row;
    for (int column = 0; column < picture.width; ++column) {
      const int x = (descriptor & 0x10) ? picture.width - 1 - column : column;
      ordered.push_back(picture.at(x, y));
    }
  }
  return ordered;
}

std::string pixelBytes(uint32_t c, int depth) {
  std::string bytes = {static_cast<char>(colorBlue(c)), static_cast<char>(colorGreen(c)),
                       static_cast<char>(colorRed(c))};
  if (depth == 32) bytes.push_back(static_cast<char>(colorAlpha(c)));
  return bytes;
}

// Run-length packets: repeats of two or more equal pixels, literals otherwise, at most 128 per packet.
std::string runLength(const std::vector<uint32_t>& pixels, int depth) {
  std::string out;
  size_t i = 0;
  while (i < pixels.size()) {
    size_t run = 1;
    while (i + run < pixels.size() && pixels[i + run] == pixels[i] && run < 128) ++run;
    if (run >= 2) {
      out.push_back(static_cast<char>(0x80 | (run - 1)));
      out += pixelBytes(pixels[i], depth);
      i += run;
      continue;
    }
    size_t literal = 1;
    while (i + literal < pixels.size() && literal < 128 &&
           !(i + literal + 1 < pixels.size() && pixels[i + literal] == pixels[i + literal + 1])) {
      ++literal;
    }
    out.push_back(static_cast<char>(literal - 1));
    for (size_t k = 0; k < literal; ++k) out += pixelBytes(pixels[i + k], depth);
    i += literal;
  }
  return out;
}

// A test picture whose first row ends and second row starts with the same colour, so runs cross rows.
Bitmap picture(int depth) {
  Bitmap p = testing::makeTestPicture(6, 4, depth == 32);
  for (int x = 3; x < 6; ++x) p.at(x, 0) = makeColor(9, 8, 7, depth == 32 ? 60 : 255);
  for (int x = 0; x < 4; ++x) p.at(x, 1) = makeColor(9, 8, 7, depth == 32 ? 60 : 255);
  return p;
}

TEST(MediaTargaDecoder, TrueColourInEveryOriginAndCompression) {
  struct Case {
    int type, depth, descriptor;
    std::string id;
  };
  const Case cases[] = {{2, 24, 0x00, ""},  {2, 32, 0x28, ""},  {2, 24, 0x10, ""},      {2, 32, 0x38, "x"},
                        {10, 24, 0x00, ""}, {10, 32, 0x28, ""}, {10, 32, 0x18, "name"}, {10, 24, 0x30, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "type " << c.type << " depth " << c.depth << " descriptor " << c.descriptor);
    const Bitmap expected = picture(c.depth);
    const std::vector<uint32_t> ordered = fileOrder(expected, c.descriptor);
    std::string data;
    if (c.type == 2) {
      for (uint32_t pixel : ordered) data += pixelBytes(pixel, c.depth);
    } else {
      data = runLength(ordered, c.depth);
    }
    DecodeResult result = decodeTarga(testing::writeTarga(c.type, 6, 4, c.depth, c.descriptor, data, c.id));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.bitmap.width, 6);
    EXPECT_EQ(result.bitmap.height, 4);
    EXPECT_EQ(result.bitmap.pixels, expected.pixels);
  }
}

TEST(MediaTargaDecoder, RefusesOtherKindsWithAReason) {
  struct Case {
    int type, depth, colorMapType;
    const char* reason;
  };
  const Case cases[] = {{1, 8, 1, "image type 1"}, {3, 8, 0, "image type 3"}, {2, 24, 1, "colour map type 1"},
                        {2, 16, 0, "16 bits"},     {10, 8, 0, "8 bits"},      {0, 24, 0, "image type 0"}};
  for (const Case& c : cases) {
    std::string file = testing::writeTarga(c.type, 2, 2, c.depth, 0, std::string(16, '\x10'));
    file[1] = static_cast<char>(c.colorMapType);
    DecodeResult result = decodeTarga(file);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  }
}

TEST(MediaTargaDecoder, RunPastTheLastPixelIsAnError) {
  // 2x2 picture, one repeat packet of 5 pixels.
  const std::string data = "\x84" + pixelBytes(makeColor(1, 2, 3), 24);
  DecodeResult result = decodeTarga(testing::writeTarga(10, 2, 2, 24, 0, data));
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find("passes the last pixel"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace lu
