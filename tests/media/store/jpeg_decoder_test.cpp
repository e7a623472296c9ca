// JPEG decoding: colour, greyscale and Adobe CMYK files written with libjpeg. JPEG is lossy, so colours are
// compared with a stated tolerance on smooth or block-aligned pictures.
#include "media/store/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "picture_writers.h"

namespace lu {
namespace {

// Largest per-channel difference allowed between a quality-95..100 JPEG and its smooth source.
constexpr int kTolerance = 8;

int channelDistance(uint32_t a, uint32_t b) {
  return std::max({std::abs(colorRed(a) - colorRed(b)), std::abs(colorGreen(a) - colorGreen(b)),
                   std::abs(colorBlue(a) - colorBlue(b))});
}

Bitmap gradient(int width, int height) {
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.at(x, y) = makeColor(static_cast<uint8_t>(x * 255 / (width - 1)),
                                   static_cast<uint8_t>(y * 255 / (height - 1)), static_cast<uint8_t>(128));
    }
  }
  return picture;
}

TEST(MediaJpegDecoder, ColourAndGreyscaleComeBackOpaqueAndClose) {
  const Bitmap source = gradient(32, 24);
  for (bool greyscale : {false, true}) {
    SCOPED_TRACE(greyscale ? "greyscale" : "colour");
    DecodeResult result = decodeJpeg(testing::writeJpeg(source, 100, greyscale));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.warning.empty()) << result.warning;
    ASSERT_EQ(result.bitmap.width, 32);
    ASSERT_EQ(result.bitmap.height, 24);
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 32; ++x) {
        const uint32_t got = result.bitmap.at(x, y);
        const uint8_t grey = colorRed(source.at(x, y));
        const uint32_t want = greyscale ? makeColor(grey, grey, grey) : source.at(x, y);
        EXPECT_EQ(colorAlpha(got), 255);
        EXPECT_LE(channelDistance(got, want), kTolerance) << "pixel " << x << "," << y;
        if (greyscale) {
          EXPECT_TRUE(colorRed(got) == colorGreen(got) && colorGreen(got) == colorBlue(got));
        }
      }
    }
  }
}

TEST(MediaJpegDecoder, AdobeCmykBecomesTheColoursOfItsInks) {
  // Four 8x8 blocks (one per JPEG block, so each is flat): red, green, blue, white; inks stored inverted.
  struct Block {
    uint8_t c, m, y, k;  // ink amounts, 255 = full
    uint32_t colour;
  };
  const Block blocks[4] = {{0, 255, 255, 0, makeColor(255, 0, 0)},
                           {255, 0, 255, 0, makeColor(0, 255, 0)},
                           {255, 255, 0, 0, makeColor(0, 0, 255)},
                           {0, 0, 0, 0, makeColor(255, 255, 255)}};
  std::vector<uint8_t> inks;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 32; ++x) {
      const Block& b = blocks[x / 8];
      inks.insert(inks.end(), {static_cast<uint8_t>(255 - b.c), static_cast<uint8_t>(255 - b.m),
                               static_cast<uint8_t>(255 - b.y), static_cast<uint8_t>(255 - b.k)});
    }
  }
  DecodeResult result = decodeJpeg(testing::writeJpegCmyk(32, 8, inks));
  ASSERT_TRUE(result.ok()) << result.error;
  for (int i = 0; i < 4; ++i) {
    EXPECT_LE(channelDistance(result.bitmap.at(i * 8 + 4, 4), blocks[i].colour), kTolerance) << "block " << i;
  }
}

TEST(MediaJpegDecoder, RefusesDataThatIsNotJpeg) {
  for (std::string data : {std::string(), std::string("\xFF"), std::string("BM\x00\x00", 4)}) {
    DecodeResult result = decodeJpeg(data);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.bitmap.empty());
  }
}

}  // namespace
}  // namespace lu
