// Damaged input for every decoder: each prefix of a small valid file, random byte corruption, absurd
// dimensions refused before any pixel memory is allocated. A decoder must give an error text or a picture
// within the limits, never crash or read out of bounds (run these under the sanitizer build too).
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <random>

#include "media/store/jpeg_decoder.h"
#include "media/store/png_decoder.h"
#include "media/store/targa_decoder.h"
#include "media/store/windows_bitmap_decoder.h"
#include "picture_writers.h"

namespace lu {
namespace {

using Decoder = std::function<DecodeResult(std::string_view)>;

struct DecoderCase {
  const char* name;
  Decoder decode;
  std::string file;
  // Whether a prefix that decodes must give exactly the whole file's picture (true for lossless formats
  // whose decoders stop before trailing data; JPEG fills what is missing, so it may differ).
  bool prefixMatchesWhole;
};

std::vector<DecoderCase> smallValidFiles() {
  const Bitmap picture = testing::makeTestPicture(9, 6, true);
  std::string tgaPixels;
  for (int y = 5; y >= 0; --y) {
    for (int x = 0; x < 9; ++x) {
      const uint32_t c = picture.at(x, y);
      tgaPixels += {static_cast<char>(colorBlue(c)), static_cast<char>(colorGreen(c)),
                    static_cast<char>(colorRed(c)), static_cast<char>(colorAlpha(c))};
    }
  }
  const std::string tgaRle = std::string(
      "\x83\x01\x02\x03"
      "\x01\x05\x06\x07\x08\x09\x0a",
      11);
  testing::BmpSpec rle8;
  rle8.width = 5;
  rle8.height = 3;
  rle8.bitsPerPixel = 8;
  rle8.compression = 1;
  rle8.palette = {makeColor(1, 2, 3), makeColor(4, 5, 6), makeColor(7, 8, 9)};
  rle8.pixelData =
      std::string("\x05\x01\x00\x00\x00\x03\x02\x01\x02\x00\x00\x02\x01\x01\x01\x02\x00\x01", 18);
  std::vector<uint8_t> grey(45);
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i * 5);

  return {{"png", decodePng, testing::writePngRgba(picture), true},
          {"png_interlaced", decodePng, testing::writePngRgba(picture, true), true},
          {"jpeg", decodeJpeg, testing::writeJpeg(picture, 90), false},
          {"targa", decodeTarga, testing::writeTarga(2, 9, 6, 32, 8, tgaPixels), true},
          {"targa_rle", decodeTarga, testing::writeTarga(10, 3, 2, 24, 0, tgaRle), true},
          {"bmp_grey", decodeWindowsBitmap, testing::writeGreyBmp(9, 5, grey), true},
          {"bmp_rle8", decodeWindowsBitmap, testing::writeBmp(rle8), true}};
}

void expectSaneResult(const DecodeResult& result) {
  if (result.ok()) {
    EXPECT_FALSE(result.bitmap.empty());
    EXPECT_EQ(result.bitmap.pixels.size(),
              static_cast<size_t>(result.bitmap.width) * static_cast<size_t>(result.bitmap.height));
  } else {
    EXPECT_TRUE(result.bitmap.empty());
  }
}

TEST(MediaDecoderDamage, EveryPrefixOfAFileFailsCleanlyOrGivesTheWholePicture) {
  for (const DecoderCase& c : smallValidFiles()) {
    SCOPED_TRACE(c.name);
    const DecodeResult whole = c.decode(c.file);
    ASSERT_TRUE(whole.ok()) << whole.error;
    int failures = 0;
    for (size_t length = 0; length < c.file.size(); ++length) {
      const std::string prefix = c.file.substr(0, length);
      DecodeResult result = c.decode(prefix);
      expectSaneResult(result);
      if (!result.ok()) {
        ++failures;
        EXPECT_FALSE(result.error.empty());
      } else if (c.prefixMatchesWhole) {
        EXPECT_EQ(result.bitmap.pixels, whole.bitmap.pixels) << "prefix of " << length << " bytes";
      }
    }
    // Cutting into the header or the pixels must be noticed: most prefixes fail.
    EXPECT_GT(failures, static_cast<int>(c.file.size()) / 2);
  }
}

TEST(MediaDecoderDamage, RandomCorruptionNeverCrashes) {
  std::mt19937 random(12345);
  for (const DecoderCase& c : smallValidFiles()) {
    SCOPED_TRACE(c.name);
    for (int round = 0; round < 300; ++round) {
      std::string damaged = c.file;
      const int flips = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < flips; ++i) {
        damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
      }
      expectSaneResult(c.decode(damaged));
    }
  }
}

// Rewrites the IHDR size of a PNG and its CRC, so that only the size is wrong.
std::string pngWithSize(uint32_t width, uint32_t height) {
  std::string file = testing::writePngRgba(testing::makeTestPicture(2, 2, false));
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
  };
  put32(16, width);
  put32(20, height);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(file.data() + 12), 17);
  put32(29, static_cast<uint32_t>(crc));
  return file;
}

// Rewrites the frame size in the start-of-frame marker of a JPEG.
std::string jpegWithSize(uint16_t width, uint16_t height) {
  std::string file = testing::writeJpeg(testing::makeTestPicture(8, 8, false));
  const size_t sof = file.find("\xFF\xC0");
  file[sof + 5] = static_cast<char>(height >> 8);
  file[sof + 6] = static_cast<char>(height);
  file[sof + 7] = static_cast<char>(width >> 8);
  file[sof + 8] = static_cast<char>(width);
  return file;
}

std::string bmpWithSize(int width, int height) {
  testing::BmpSpec spec;
  spec.width = width;
  spec.height = height;
  spec.bitsPerPixel = 24;
  spec.pixelData = std::string(64, '\x7f');
  return testing::writeBmp(spec);
}

TEST(MediaDecoderDamage, AbsurdSizesAreRefusedBeforeAllocating) {
  struct Case {
    const char* name;
    Decoder decode;
    std::string file;
    const char* reason;
  };
  const Case cases[] = {
      {"png 100000 wide", decodePng, pngWithSize(100000, 10), "damaged PNG"},
      {"png 16000 square", decodePng, pngWithSize(16000, 16000), "too large"},
      {"png zero", decodePng, pngWithSize(0, 10), "damaged PNG"},
      {"jpeg 60000 square", decodeJpeg, jpegWithSize(60000, 60000), "too large"},
      {"jpeg 65500 by 1", decodeJpeg, jpegWithSize(65500, 1), "too large"},
      {"bmp 100000 square", decodeWindowsBitmap, bmpWithSize(100000, 100000), "too large"},
      {"bmp 16000 square", decodeWindowsBitmap, bmpWithSize(16000, -16000), "too large"},
      {"bmp most negative height", decodeWindowsBitmap, bmpWithSize(4, INT32_MIN), "too large"},
      {"bmp zero width", decodeWindowsBitmap, bmpWithSize(0, 5), "invalid picture size"},
      {"bmp 4000 square without data", decodeWindowsBitmap, bmpWithSize(4000, 4000), "ends early"},
      {"targa 65535 square", decodeTarga, testing::writeTarga(2, 65535, 65535, 24, 0, "abc"), "too large"},
      {"targa rle 8000 square from a few bytes", decodeTarga,
       testing::writeTarga(10, 8000, 8000, 24, 0, "\xff\x01\x02\x03"), "cannot hold"},
      {"targa zero height", decodeTarga, testing::writeTarga(2, 5, 0, 24, 0, "abc"), "invalid picture size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodeResult result = c.decode(c.file);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    EXPECT_TRUE(result.bitmap.pixels.empty());
  }
}

}  // namespace
}  // namespace lu
