// PNG decoding of every colour type and depth: each case builds a file with libpng from known samples and
// expects exactly the colours those samples mean.
#include "media/store/png_decoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <functional>

#include "picture_writers.h"

namespace lu {
namespace {

using testing::PngSpec;

// With 7 columns, low depths leave part of each row's last byte unused: at 2 bits, 7 samples take
// 14 of the 16 bits in 2 bytes.
constexpr int kWidth = 7;  // odd sizes exercise partial bytes and the short interlace passes
constexpr int kHeight = 5;

// One row of samples packed as PNG stores them: big-endian 16-bit, low depths from the high bit.
std::vector<uint8_t> packSamples(const std::vector<unsigned>& samples, int depth) {
  std::vector<uint8_t> row;
  if (depth == 16) {
    for (unsigned s : samples) row.insert(row.end(), {static_cast<uint8_t>(s >> 8), static_cast<uint8_t>(s)});
    return row;
  }
  if (depth == 8) {
    for (unsigned s : samples) row.push_back(static_cast<uint8_t>(s));
    return row;
  }
  // Below 8 bits several samples share a byte: 8 / depth gives 8, 4 or 2 samples per byte for
  // depths 1, 2 and 4.
  const int perByte = 8 / depth;
  // The byte count rounds up, so 7 samples at depth 2 need (7 + 3) / 4 = 2 bytes; bits past the
  // last sample stay zero.
  row.assign((samples.size() + static_cast<size_t>(perByte) - 1) / static_cast<size_t>(perByte), 0);
  for (size_t i = 0; i < samples.size(); ++i) {
    // Sample i goes into its slot counted from the high end. At depth 2, i = 0 gets shift 6, and i
    // = 5 lands in byte 1 with shift 8 - 2 * 2 = 4. Each sample must fit in depth bits, or it
    // spills into its neighbour's slot.
    const int shift = 8 - depth * (static_cast<int>(i % static_cast<size_t>(perByte)) + 1);
    row[i / static_cast<size_t>(perByte)] =
        static_cast<uint8_t>(row[i / static_cast<size_t>(perByte)] | (samples[i] << shift));
  }
  return row;
}

// Sets only the fields that every case shares; the case builders fill in the rows, the palette and
// the transparency.
PngSpec specOf(int colorType, int depth, bool interlaced) {
  PngSpec spec;
  spec.width = kWidth;
  spec.height = kHeight;
  spec.colorType = colorType;
  spec.bitDepth = depth;
  spec.interlaced = interlaced;
  return spec;
}

// The name feeds SCOPED_TRACE, so a failing pixel shows which case it came from; expected is the
// bitmap decodePng must return for spec.
struct PngCase {
  std::string name;
  PngSpec spec;
  Bitmap expected;
};

// Grey of `depth` bits, optionally with alpha and a transparent grey value.
PngCase greyCase(int depth, bool withAlpha, bool interlaced = false,
                 std::optional<unsigned> transparent = {}) {
  PngCase c;
  c.name = "grey" + std::to_string(depth) + (withAlpha ? "_alpha" : "") + (interlaced ? "_interlaced" : "") +
           (transparent ? "_trns" : "");
  c.spec = specOf(withAlpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY, depth, interlaced);
  if (transparent) c.spec.transparentGrey = static_cast<uint16_t>(transparent.value());
  c.expected = Bitmap(kWidth, kHeight);
  // At 16 bits the values stay below 256 and are stored times 257, so each 16-bit sample has an
  // exact 8-bit meaning: 200 is stored as 51400 and expected as 200.
  const unsigned levels = depth == 16 ? 256 : 1u << depth;
  for (int y = 0; y < kHeight; ++y) {
    std::vector<unsigned> samples;
    for (int x = 0; x < kWidth; ++x) {
      // Values step across the picture and wrap at levels, so low depths cover every level; at
      // depth 1 they alternate 0 and 1 along a row.
      const unsigned value = static_cast<unsigned>(x * 3 + y * 5) % levels;
      // Low depths scale to 0..255 by value * 255 / (levels - 1): at depth 2, value 2 gives 510 /
      // 3 = 170.
      const unsigned grey8 = depth == 16 ? value : value * 255 / (levels - 1);
      const unsigned stored = depth == 16 ? value * 257 : value;
      const unsigned alpha8 = static_cast<unsigned>(x * 40 + y) % 256;
      samples.push_back(stored);
      if (withAlpha) samples.push_back(depth == 16 ? alpha8 * 257 : alpha8);
      uint8_t alpha = withAlpha ? static_cast<uint8_t>(alpha8) : 255;
      // The tRNS grey is compared with the sample as stored, not with the scaled 8-bit grey. A
      // match makes that pixel fully transparent even without an alpha channel.
      if (transparent && stored == *transparent) alpha = 0;
      c.expected.at(x, y) = makeColor(static_cast<uint8_t>(grey8), static_cast<uint8_t>(grey8),
                                      static_cast<uint8_t>(grey8), alpha);
    }
    c.spec.rows.push_back(packSamples(samples, depth));
  }
  return c;
}

// True colour from makeTestPicture, 8 or 16 bits per sample.
PngCase colourCase(int depth, bool withAlpha, bool interlaced = false, bool transparent = false) {
  PngCase c;
  c.name = "rgb" + std::to_string(depth) + (withAlpha ? "a" : "") + (interlaced ? "_interlaced" : "") +
           (transparent ? "_trns" : "");
  c.spec = specOf(withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, depth, interlaced);
  c.expected = testing::makeTestPicture(kWidth, kHeight, withAlpha);
  const uint32_t transparentColour = c.expected.at(2, 1);
  if (transparent) c.spec.transparentRgb = transparentColour;
  for (int y = 0; y < kHeight; ++y) {
    std::vector<unsigned> samples;
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t colour = c.expected.at(x, y);
      std::vector<unsigned> channels = {colorRed(colour), colorGreen(colour), colorBlue(colour)};
      if (withAlpha) channels.push_back(colorAlpha(colour));
      // 16-bit samples are the 8-bit value times 257, so 255 becomes 65535 and decoding back to 8
      // bits must give the picture's values exactly.
      for (unsigned s : channels) samples.push_back(depth == 16 ? s * 257 : s);
    }
    c.spec.rows.push_back(packSamples(samples, depth));
  }
  // The expectation is masked only after the rows are packed, so the file still stores the full
  // colour. Every pixel equal to the tRNS colour loses its top byte, not only the one at (2, 1).
  if (transparent) {
    for (uint32_t& pixel : c.expected.pixels) {
      if (pixel == transparentColour) pixel &= 0x00FFFFFFu;
    }
  }
  return c;
}

// A palette of 2^depth entries, some translucent through tRNS.
PngCase paletteCase(int depth, bool interlaced = false) {
  PngCase c;
  c.name = "palette" + std::to_string(depth) + (interlaced ? "_interlaced" : "");
  c.spec = specOf(PNG_COLOR_TYPE_PALETTE, depth, interlaced);
  // Depth d gives 2^d entries, so every index packSamples writes is a valid palette entry.
  const unsigned entries = 1u << depth;
  for (unsigned i = 0; i < entries; ++i) {
    // Every third entry is opaque and the others have alpha i * 5, so the decoder must apply the
    // palette's alpha. At depth 8 the uint8_t casts wrap: entry 200 gets red 1400 mod 256 = 120.
    c.spec.palette.push_back(makeColor(static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i),
                                       static_cast<uint8_t>(i * 3 + 1),
                                       static_cast<uint8_t>(i % 3 == 0 ? 255 : i * 5)));
  }
  c.expected = Bitmap(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    std::vector<unsigned> samples;
    for (int x = 0; x < kWidth; ++x) {
      // Indices run through the picture in reading order and wrap at the palette size, so at depth
      // 1 they alternate 0, 1 across each row.
      const unsigned index = static_cast<unsigned>(x + y * kWidth) % entries;
      samples.push_back(index);
      c.expected.at(x, y) = c.spec.palette[index];
    }
    c.spec.rows.push_back(packSamples(samples, depth));
  }
  return c;
}

TEST(MediaPngDecoder, EveryColourTypeAndDepthDecodesToTheColoursItStores) {
  std::vector<PngCase> cases;
  // Plain grey at every depth is followed by single cases for tRNS grey, interlacing at 4 and 16
  // bits, and grey with alpha.
  for (int depth : {1, 2, 4, 8, 16}) cases.push_back(greyCase(depth, false));
  cases.push_back(greyCase(8, false, false, 100u));
  cases.push_back(greyCase(4, false, true));
  cases.push_back(greyCase(8, true));
  cases.push_back(greyCase(16, true, true));
  for (int depth : {8, 16}) {
    cases.push_back(colourCase(depth, false));
    cases.push_back(colourCase(depth, true));
  }
  cases.push_back(colourCase(8, false, false, true));
  cases.push_back(colourCase(8, true, true));
  cases.push_back(colourCase(16, true, true));
  for (int depth : {1, 2, 4, 8}) cases.push_back(paletteCase(depth));
  cases.push_back(paletteCase(8, true));

  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The bytes decoded here come from a file that libpng wrote from the case's own samples.
    DecodeResult result = decodePng(testing::writePng(c.spec));
    // An ASSERT_ ends the whole test at the first case that fails to decode or has the wrong size.
    // Pixel mismatches use EXPECT_, so every wrong pixel of a case is reported.
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.bitmap.width, kWidth);
    ASSERT_EQ(result.bitmap.height, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        EXPECT_EQ(result.bitmap.at(x, y), c.expected.at(x, y)) << "pixel " << x << "," << y;
      }
    }
  }
}

TEST(MediaPngDecoder, RefusesDataThatIsNotPng) {
  // An empty string, another format's header and the PNG signature cut one byte short must all be
  // refused for the same reason.
  for (std::string data : {std::string(), std::string("GIF89a........"), std::string("\x89PNG\r\n\x1a", 7)}) {
    DecodeResult result = decodePng(data);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("not a PNG"), std::string::npos) << result.error;
    // A refused input leaves no partial bitmap behind.
    EXPECT_TRUE(result.bitmap.empty());
  }
}

}  // namespace
}  // namespace lu
