// Windows bitmap decoding: every depth, both row orders, core headers, bit-field masks, RLE8 and RLE4, the
// 32-bit alpha rule, palettes that are too short, and the 8-bit data read as an alpha plane.
#include "media/store/windows_bitmap_decoder.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "picture_writers.h"

namespace lu {
namespace {

using testing::BmpSpec;
using Rows = std::vector<std::vector<uint32_t>>;

// Seven columns give row lengths that are not multiples of 4: 21 bytes at 24 bits and 14 bytes at
// 16 bits.
constexpr int kWidth = 7;
constexpr int kHeight = 3;

// Each index gets a different colour, so a wrong index shows up as a wrong pixel; i * 13 wraps
// through the uint8_t cast once i passes 19.
std::vector<uint32_t> paletteOf(int entries) {
  std::vector<uint32_t> palette;
  for (int i = 0; i < entries; ++i) {
    palette.push_back(makeColor(static_cast<uint8_t>(i * 13), static_cast<uint8_t>(200 - i),
                                static_cast<uint8_t>(i * 5 + 9)));
  }
  return palette;
}

// Rows of `values(x, y)` in stored order: bottom-up, or top-down when `topDown`.
template <typename Values>
Rows storedRows(int width, int height, bool topDown, Values values) {
  // Row 0 of the result is the first row in the file. For a bottom-up picture of height 3 the rows
  // are y = 2, then 1, then 0.
  Rows rows;
  for (int row = 0; row < height; ++row) {
    const int y = topDown ? row : height - 1 - row;
    std::vector<uint32_t> line;
    for (int x = 0; x < width; ++x) line.push_back(values(x, y));
    rows.push_back(std::move(line));
  }
  return rows;
}

struct BmpCase {
  std::string name;
  BmpSpec spec;
  Bitmap expected;
};

BmpCase indexedCase(int depth, bool topDown, bool coreHeader = false, int colorsUsed = 0) {
  BmpCase c;
  c.name = "indexed" + std::to_string(depth) + (topDown ? "_topdown" : "") + (coreHeader ? "_core" : "") +
           (colorsUsed ? "_used" + std::to_string(colorsUsed) : "");
  // colorsUsed shortens the palette below 2^depth, so indexedCase(4, false, false, 5) writes a
  // 5-entry palette.
  const int entries = colorsUsed ? colorsUsed : 1 << depth;
  c.spec.width = kWidth;
  // A negative height marks top-down rows, as in BMP headers.
  c.spec.height = topDown ? -kHeight : kHeight;
  c.spec.bitsPerPixel = depth;
  c.spec.coreHeader = coreHeader;
  c.spec.colorsUsed = static_cast<uint32_t>(colorsUsed);
  c.spec.palette = paletteOf(entries);
  // Indices wrap at the palette size, so even a short palette is never indexed past its end: with
  // 5 entries, (6, 2) gives 10 % 5 = 0.
  auto index = [&](int x, int y) { return static_cast<uint32_t>((x + 2 * y) % entries); };
  c.spec.pixelData = testing::packBmpRows(storedRows(kWidth, kHeight, topDown, index), depth);
  c.expected = Bitmap(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) c.expected.at(x, y) = c.spec.palette[index(x, y)];
  }
  return c;
}

BmpCase trueColourCase(int depth, bool topDown, bool withAlpha, bool coreHeader = false) {
  BmpCase c;
  c.name = "rgb" + std::to_string(depth) + (topDown ? "_topdown" : "") + (withAlpha ? "_alpha" : "") +
           (coreHeader ? "_core" : "");
  c.spec.width = kWidth;
  c.spec.height = topDown ? -kHeight : kHeight;
  c.spec.bitsPerPixel = depth;
  c.spec.coreHeader = coreHeader;
  Bitmap source = testing::makeTestPicture(kWidth, kHeight, withAlpha);
  // A 32-bit file without alpha must store zero fourth bytes.
  if (depth == 32 && !withAlpha) {
    for (uint32_t& pixel : source.pixels) pixel &= 0x00FFFFFFu;  // fourth bytes all zero
  }
  c.spec.pixelData = testing::packBmpRows(
      storedRows(kWidth, kHeight, topDown, [&](int x, int y) { return source.at(x, y); }), depth);
  // Only the 32-bit case with alpha keeps the picture's alpha. The 24-bit cases, and the 32-bit
  // case with zero fourth bytes, expect the picture built without alpha, so the decoder must not
  // turn all-zero fourth bytes into transparency.
  c.expected = testing::makeTestPicture(kWidth, kHeight, withAlpha && depth == 32);
  return c;
}

// 16-bit pixels from 5-bit red and blue and a green of `greenBits`, packed with the given shifts.
BmpCase sixteenBitCase(bool bitFields) {
  BmpCase c;
  c.name = bitFields ? "rgb565_bitfields" : "rgb555";
  c.spec.width = kWidth;
  c.spec.height = kHeight;
  c.spec.bitsPerPixel = 16;
  // The 565 masks give green 6 bits. The plain 16-bit case uses 5 bits for every channel, with red
  // shifted by 10.
  const int greenBits = bitFields ? 6 : 5;
  if (bitFields) {
    // Compression 3 tells the decoder to take the channel layout from the masks instead of the 555
    // default.
    c.spec.compression = 3;
    c.spec.masks = {0xF800, 0x07E0, 0x001F};
  }
  c.expected = Bitmap(kWidth, kHeight);
  std::string data;
  for (int row = 0; row < kHeight; ++row) {
    const int y = kHeight - 1 - row;
    std::string line;
    for (int x = 0; x < kWidth; ++x) {
      // Each channel stays within its width: b = 31 - x - y is at least 31 - 6 - 2 = 23.
      const unsigned r = static_cast<unsigned>(x * 4 + y) % 32,
                     g = static_cast<unsigned>(x * 9 + y * 3) % (1u << greenBits),
                     b = static_cast<unsigned>(31 - x - y);
      // Red sits above green and blue at the bottom. For 565 at x = 1, y = 0, the values r = 4, g
      // = 9, b = 30 give 8192 + 288 + 30 = 0x213E.
      const unsigned value = (r << (5 + greenBits)) | (g << 5) | b;
      // Little-endian order writes 0x213E as 0x3E, then 0x21.
      line.push_back(static_cast<char>(value & 0xFF));
      line.push_back(static_cast<char>(value >> 8));
      // Expected bytes scale each channel to 0..255 and truncate: r = 4 gives 1020 / 31 = 32, a
      // 6-bit g = 9 gives 2295 / 63 = 36, and b = 30 gives 246.
      c.expected.at(x, y) = makeColor(static_cast<uint8_t>(r * 255 / 31),
                                      static_cast<uint8_t>(g * 255 / ((1u << greenBits) - 1)),
                                      static_cast<uint8_t>(b * 255 / 31));
    }
    while (line.size() % 4) line.push_back('\0');
    // Each row has already been padded from 14 to 16 bytes.
    data += line;
  }
  c.spec.pixelData = data;
  return c;
}

// Hand-written run-length data: runs, absolute runs (one padded), end of line, delta and end of bitmap.
BmpCase rle8Case() {
  BmpCase c;
  c.name = "rle8";
  c.spec.width = 5;
  c.spec.height = 3;
  c.spec.bitsPerPixel = 8;
  // Compression 1 is RLE8: a count byte followed by an index, or a zero byte followed by an
  // escape.
  c.spec.compression = 1;
  c.spec.palette = paletteOf(4);
  // The explicit length of 22 keeps the embedded zero bytes. The middle row's absolute run of 3
  // gets a zero pad byte to stay word-aligned, and the delta (1, 1) moves from x = 3 of the middle
  // row to x = 4 of the top row.
  c.spec.pixelData = std::string(
      "\x03\x01"
      "\x01\x02\x01\x03"
      "\x00\x00"                  // bottom row: 1 1 1 2 3
      "\x00\x03\x03\x02\x01\x00"  // middle row: 3 2 1, padded
      "\x00\x02\x01\x01"
      "\x01\x02"
      "\x00\x01",  // delta to (4, top), one 2, end
      22);
  // Pixels that no run wrote, at the end of the middle row and the start of the top row, are
  // expected as palette entry 0.
  const int indices[3][5] = {{0, 0, 0, 0, 2}, {3, 2, 1, 0, 0}, {1, 1, 1, 2, 3}};  // top row first
  c.expected = Bitmap(5, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) c.expected.at(x, y) = c.spec.palette[static_cast<size_t>(indices[y][x])];
  }
  return c;
}

BmpCase rle4Case() {
  BmpCase c;
  c.name = "rle4";
  c.spec.width = 5;
  c.spec.height = 2;
  c.spec.bitsPerPixel = 4;
  // Compression 2 is RLE4: a run repeats the two nibbles of its byte in turn, so 0x05 0x12 gives 1
  // 2 1 2 1.
  c.spec.compression = 2;
  c.spec.palette = paletteOf(16);
  // The bottom row ends with the end-of-line escape. The top row is an absolute run of the three
  // nibbles 3 1 2, whose fourth nibble is unused, and the end-of-bitmap escape leaves x = 3 and 4
  // at entry 0.
  c.spec.pixelData = std::string(
      "\x05\x12"
      "\x00\x00"
      "\x00\x03\x31\x20"
      "\x00\x01",
      10);
  const int indices[2][5] = {{3, 1, 2, 0, 0}, {1, 2, 1, 2, 1}};
  c.expected = Bitmap(5, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 5; ++x) c.expected.at(x, y) = c.spec.palette[static_cast<size_t>(indices[y][x])];
  }
  return c;
}

TEST(MediaBitmapDecoder, EveryDepthOrderAndCompressionDecodesToItsColours) {
  std::vector<BmpCase> cases = {indexedCase(1, false),
                                indexedCase(4, false),
                                indexedCase(8, false),
                                indexedCase(8, true),
                                indexedCase(8, false, true),
                                indexedCase(4, false, false, 5),
                                trueColourCase(24, false, false),
                                trueColourCase(24, true, false),
                                trueColourCase(24, false, false, true),
                                trueColourCase(32, false, false),
                                trueColourCase(32, true, true),
                                sixteenBitCase(false),
                                sixteenBitCase(true),
                                rle8Case(),
                                rle4Case()};
  // The last row's padding may be missing.
  BmpCase unpadded = trueColourCase(24, false, false);
  unpadded.name = "rgb24_last_row_unpadded";
  // A 21-byte row is padded with 4 - 21 % 4 = 3 bytes, so dropping 3 bytes removes exactly the
  // padding of the last stored row.
  unpadded.spec.pixelData.resize(unpadded.spec.pixelData.size() - (4 - (kWidth * 3) % 4));
  cases.push_back(unpadded);

  for (const BmpCase& c : cases) {
    SCOPED_TRACE(c.name);
    DecodeResult result = decodeWindowsBitmap(testing::writeBmp(c.spec));
    ASSERT_TRUE(result.ok()) << result.error;
    // Every valid file must decode without a warning, the unpadded last row included.
    EXPECT_TRUE(result.warning.empty()) << result.warning;
    ASSERT_EQ(result.bitmap.width, c.expected.width);
    ASSERT_EQ(result.bitmap.height, c.expected.height);
    for (int y = 0; y < c.expected.height; ++y) {
      for (int x = 0; x < c.expected.width; ++x) {
        EXPECT_EQ(result.bitmap.at(x, y), c.expected.at(x, y)) << "pixel " << x << "," << y;
      }
    }
  }
}

TEST(MediaBitmapDecoder, IndicesPastAShortPaletteAreBlackWithAWarning) {
  // An 8-bit file with a 4-entry palette, in which every index is below 4 until the next line
  // changes one.
  BmpCase c = indexedCase(8, false, false, 4);
  c.spec.pixelData[0] = 10;  // bottom-left pixel uses entry 10 of 4
  DecodeResult result = decodeWindowsBitmap(testing::writeBmp(c.spec));
  ASSERT_TRUE(result.ok()) << result.error;
  // The index past the palette reads as black while its neighbour keeps its colour, and the
  // warning counts that one pixel.
  EXPECT_EQ(result.bitmap.at(0, kHeight - 1), makeColor(0, 0, 0));
  EXPECT_EQ(result.bitmap.at(1, kHeight - 1), c.expected.at(1, kHeight - 1));
  EXPECT_NE(result.warning.find("1 pixels use colours past the 4-entry palette"), std::string::npos)
      << result.warning;
}

TEST(MediaBitmapDecoder, RunLengthDataThatRunsPastThePictureIsAnError) {
  BmpCase c = rle8Case();
  const std::string overruns[] = {std::string("\x06\x01\x00\x01", 4),  // run longer than the row
                                  std::string("\x00\x00\x00\x00\x00\x00\x01\x01", 8),  // a fourth row
                                  std::string("\x00\x02\x09\x00\x00\x01", 6),  // delta past the right edge
                                  std::string("\x00\x03\x01\x01", 4)};         // absolute run cut off
  for (const std::string& data : overruns) {
    // Each string replaces only the data, so it is judged against the 5 by 3 size and the palette
    // of rle8Case.
    c.spec.pixelData = data;
    DecodeResult result = decodeWindowsBitmap(testing::writeBmp(c.spec));
    EXPECT_FALSE(result.ok());
    // Every overrun must be an error rather than a clipped picture, and its message must name
    // run-length data.
    EXPECT_NE(result.error.find("run-length"), std::string::npos) << result.error;
  }
}

TEST(MediaBitmapDecoder, RefusesUnknownDepthsAndCompressions) {
  struct Case {
    int depth;
    uint32_t compression;
    const char* reason;
  };
  // 2 bits, RLE4 with 8 bits, RLE8 with 24 bits, compression 4 and 0 bits must each be refused
  // with a message naming that value.
  const Case cases[] = {{2, 0, "2 bits"},
                        {8, 2, "compression 2"},
                        {24, 1, "compression 1"},
                        {8, 4, "compression 4"},
                        {0, 0, "0 bits"}};
  for (const Case& c : cases) {
    BmpSpec spec;
    spec.width = 2;
    spec.height = 2;
    spec.bitsPerPixel = c.depth;
    spec.compression = c.compression;
    // 32 bytes cover two 8-byte rows at 24 bits, so each case differs from a valid 2 by 2 file in
    // its header fields.
    spec.pixelData = std::string(32, '\0');
    DecodeResult result = decodeWindowsBitmap(testing::writeBmp(spec));
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  }
}

TEST(MediaBitmapAlphaPlane, EightBitDataIsTakenByteForByteAndOtherDepthsAsGrey) {
  // 5 wide: rows are padded, which must not shift the values.
  std::vector<uint8_t> values;
  for (int i = 0; i < 15; ++i) values.push_back(static_cast<uint8_t>(i * 17));
  // At 5 wide each 5-byte row is padded to 8 bytes. plane.values runs top row first, index y *
  // width + x, with no padding bytes.
  AlphaPlane plane = decodeWindowsBitmapAlpha(testing::writeGreyBmp(5, 3, values));
  ASSERT_TRUE(plane.ok()) << plane.error;
  EXPECT_EQ(plane.width, 5);
  EXPECT_EQ(plane.height, 3);
  EXPECT_EQ(plane.values, values);

  // A palette that is not grey: still the raw indices.
  BmpCase indexed = indexedCase(8, false);
  plane = decodeWindowsBitmapAlpha(testing::writeBmp(indexed.spec));
  ASSERT_TRUE(plane.ok());
  // Pixel (3, 1) stores index (3 + 2 * 1) % 256 = 5, and the plane takes 5 itself rather than
  // anything derived from the palette colour.
  EXPECT_EQ(plane.values[static_cast<size_t>(1 * kWidth + 3)], static_cast<uint8_t>(3 + 2 * 1));

  BmpCase rgb = trueColourCase(24, false, false);
  plane = decodeWindowsBitmapAlpha(testing::writeBmp(rgb.spec));
  ASSERT_TRUE(plane.ok());
  const uint32_t c = rgb.expected.at(2, 1);
  // For a 24-bit picture each value is the truncated mean of red, green and blue.
  EXPECT_EQ(plane.values[static_cast<size_t>(1 * kWidth + 2)],
            (colorRed(c) + colorGreen(c) + colorBlue(c)) / 3);

  // Text that is not a bitmap gives a plane that is not ok.
  plane = decodeWindowsBitmapAlpha("not a bitmap");
  EXPECT_FALSE(plane.ok());
}

}  // namespace
}  // namespace lu
