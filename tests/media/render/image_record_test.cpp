// Image records (a font's picture in the resource archive): every stored pixel format, the header's
// layout, damaged and truncated records, and drawing a record's texels.
#include "base/byte_reader.h"
#include "base/log.h"
#include "render_test_support.h"

namespace lu::test {
namespace {

// A record of one texture of `width` x 1 pixels given as raw stored bytes.
std::string record(uint8_t format, int width, std::string_view pixelBytes, int textures = 1) {
  // Writes the 33-byte header the loader reads: one format byte, then eight 32-bit integers for
  // pattern width and height, visible width and height, pattern count, texture width and height,
  // and texture count. The stored pixels follow straight after the header.
  ByteWriter w;
  w.writeUint8(format);
  w.writeInt32(width);  // pattern
  w.writeInt32(1);
  w.writeInt32(width);  // visible
  w.writeInt32(1);
  // Zero asks the loader to derive the pattern count instead of storing one.
  w.writeInt32(0);      // pattern count: derived
  w.writeInt32(width);  // texture
  w.writeInt32(1);
  w.writeInt32(textures);
  w.writeBytes(pixelBytes);
  return w.take();
}

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

struct FormatCase {
  const char* name;
  uint8_t format;
  std::string stored;  // one pixel
  uint32_t expected;
};

class RenderImageRecordFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RenderImageRecordFormatTest, ConvertsToThirtyTwoBitColour) {
  const FormatCase& c = GetParam();
  TextureImage image;
  const std::string data = record(c.format, 1, c.stored);
  size_t consumed = 0;
  ASSERT_TRUE(image.loadFromRecord(data, c.name, &consumed));
  // The whole record is read and nothing more: a one-pixel record is the 33-byte header plus that
  // pixel's stored bytes.
  EXPECT_EQ(consumed, data.size());
  EXPECT_EQ(image.GetPixel(0, 0, 0), c.expected) << c.name << ": " << hex(image.GetPixel(0, 0, 0));
}

// Narrow fields are scaled to 0-255. In r3g3b2, 0x4B splits into red 2, green 2 and blue 3, which
// give 73, 73 and 255. Sixteen-bit pixels are stored low byte first, so r5g6b5 bytes 1F 80 make
// 0x801F: red 16 of 31 gives 132 and blue 31 gives 255. Formats without alpha come out opaque, and
// padding bits are dropped: in x4r4g4b4 0x50F0 the top nibble 5 never reaches green. a4r4g4b4
// 0x8FF0 has alpha 8, which widens to 0x88.
INSTANTIATE_TEST_SUITE_P(
    Formats, RenderImageRecordFormatTest,
    ::testing::Values(
        FormatCase{"r3g3b2_red", 0, bytes({0xE0}), makeColor(255, 0, 0)},
        FormatCase{"r3g3b2_mixed", 0, bytes({0x4B}), makeColor(73, 73, 255)},
        FormatCase{"r5g6b5_green", 1, bytes({0xE0, 0x07}), makeColor(0, 255, 0)},
        FormatCase{"r5g6b5_mixed", 1, bytes({0x1F, 0x80}), makeColor(132, 0, 255)},
        FormatCase{"x8r8g8b8", 2, bytes({0x10, 0x20, 0x30, 0x00}), makeColor(0x30, 0x20, 0x10, 255)},
        FormatCase{"x1r5g5b5_top_bit_ignored", 3, bytes({0x00, 0xFC}), makeColor(255, 0, 0, 255)},
        FormatCase{"x4r4g4b4_top_nibble_ignored", 4, bytes({0xF0, 0x50}), makeColor(0, 255, 0, 255)},
        FormatCase{"a8r8g8b8", 5, bytes({0x10, 0x20, 0x30, 0x40}), makeColor(0x30, 0x20, 0x10, 0x40)},
        FormatCase{"a1r5g5b5_opaque", 6, bytes({0x1F, 0x80}), makeColor(0, 0, 255, 255)},
        FormatCase{"a1r5g5b5_clear", 6, bytes({0x1F, 0x00}), makeColor(0, 0, 255, 0)},
        FormatCase{"a4r4g4b4", 7, bytes({0xF0, 0x8F}), makeColor(255, 255, 0, 0x88)},
        FormatCase{"a8r3g3b2", 8, bytes({0xE0, 0x80}), makeColor(255, 0, 0, 0x80)},
        FormatCase{"a8_white_with_alpha", 10, bytes({0x40}), makeColor(255, 255, 255, 0x40)}),
    [](const ::testing::TestParamInfo<FormatCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Two 2x2 patterns fit in each 4x2 texture. The stored pattern count of 3 is kept, although two
// textures offer 4 slots.
TEST(RenderImageRecord, ReadsTheLayoutAndEveryTexture) {
  ByteWriter w;
  w.writeUint8(5);
  w.writeInt32(2);  // pattern 2x2
  w.writeInt32(2);
  w.writeInt32(1);  // visible 1x2
  w.writeInt32(2);
  w.writeInt32(3);  // three patterns
  w.writeInt32(4);  // texture 4x2
  w.writeInt32(2);
  w.writeInt32(2);  // two textures
  for (int t = 0; t < 2; ++t) {
    // Texel i of texture t stores t * 16 + i in its low byte under an opaque alpha byte, so no two
    // texels are alike.
    for (int i = 0; i < 8; ++i) w.writeUint32(0xFF000000u | static_cast<uint32_t>(t * 16 + i));
  }
  // These bytes belong to whatever follows the record and must not be consumed.
  w.writeBytes("trailing data of the next record");
  const std::string data = w.take();
  TextureImage image;
  size_t consumed = 0;
  ASSERT_TRUE(image.loadFromRecord(data, "layout", &consumed));
  // The 33-byte header plus two textures of 4x2 texels at four bytes each makes 97 bytes.
  EXPECT_EQ(consumed, 33u + 2 * 8 * 4);
  EXPECT_EQ(image.patternCount(), 3);
  EXPECT_EQ(image.patternsPerTexture(), 2);
  EXPECT_EQ(image.visibleWidth(), 1);
  EXPECT_EQ(image.textureCount(), 2);
  // Stored blue in the low byte becomes blue in bits 16-23.
  EXPECT_EQ(image.GetPixel(3, 1, 1), makeColor(0, 0, 16 + 7, 255));
  // Texel (1, 0) of texture 0 is index 1. The check above reads texture 1 at index 1 * 4 + 3 = 7,
  // so it expects the value 16 + 7.
  EXPECT_EQ(image.GetPixel(1, 0, 0), makeColor(0, 0, 1, 255));
}

TEST(RenderImageRecord, EveryTruncationFailsCleanly) {
  // A complete a4r4g4b4 record of three 2-byte pixels. Every prefix, from empty up to one byte
  // short, must be refused, whether the cut falls in the header or in the pixels.
  const std::string full = record(7, 3, bytes({1, 2, 3, 4, 5, 6}), 1);
  for (size_t length = 0; length < full.size(); ++length) {
    LogCapture log;
    TextureImage image;
    EXPECT_FALSE(image.loadFromRecord(std::string_view(full).substr(0, length), "cut.rec")) << length;
    // A refused record leaves the image Failed, logs the given source name, and makes GetPixel
    // read 0.
    EXPECT_EQ(image.state(), TextureState::Failed);
    EXPECT_TRUE(log.contains("cut.rec")) << log.text();
    EXPECT_EQ(image.GetPixel(0, 0, 0), 0u);
  }
}

struct DamageCase {
  const char* name;
  uint8_t format;
  int width, height, count;
  const char* message;
};

class RenderDamagedRecordTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(RenderDamagedRecordTest, IsRefusedWithoutAllocating) {
  const DamageCase& c = GetParam();
  ByteWriter w;
  w.writeUint8(c.format);
  // Pattern size, visible size and pattern count are all zero, so only the format and the texture
  // size and count are judged.
  for (int v : {0, 0, 0, 0, 0}) w.writeInt32(v);
  w.writeInt32(c.width);
  w.writeInt32(c.height);
  w.writeInt32(c.count);
  // Only 64 bytes of pixels are present. That is far fewer than the 8000 x 8000 x 4000 texels of
  // the last case, whose refusal must mention what remains.
  w.writeBytes(std::string(64, '\x7F'));
  LogCapture log;
  TextureImage image;
  EXPECT_FALSE(image.loadFromRecord(w.data(), "bad.rec"));
  EXPECT_TRUE(log.contains(c.message)) << c.name << ": " << log.text();
}

INSTANTIATE_TEST_SUITE_P(
    Damage, RenderDamagedRecordTest,
    ::testing::Values(DamageCase{"unknown_format", 9, 2, 2, 1, "unknown pixel format 9"},
                      DamageCase{"format_beyond_table", 200, 2, 2, 1, "unknown pixel format"},
                      DamageCase{"huge_texture", 5, 30000, 30000, 1, "bad texture size"},
                      DamageCase{"negative_count", 5, 2, 2, -1, "bad texture size"},
                      DamageCase{"zero_size", 5, 0, 2, 1, "bad texture size"},
                      DamageCase{"more_data_than_present", 5, 8000, 8000, 4000, "remain"}),
    [](const ::testing::TestParamInfo<DamageCase>& caseInfo) { return std::string(caseInfo.param.name); });

using RenderImageRecordDrawTest = RenderTest;

TEST_F(RenderImageRecordDrawTest, DrawnTexelsMatchGetPixel) {
  TextureImage* image = images().add();
  // Two a4r4g4b4 texels: 0xF00F is opaque blue and 0xFFF0 is opaque yellow. Both are opaque and
  // drawn by copy with a white colour, so the target is expected to hold them unchanged.
  ASSERT_TRUE(image->loadFromRecord(record(7, 2, bytes({0x0F, 0xF0, 0xF0, 0xFF})), "draw"));
  const Bitmap picture = drawFrame(makeColor(0, 0, 0, 255),
                                   [&] { canvas().DrawImage(image, 30, 40, 0, 0xFFFFFFFFu, kDrawFxCopy); });
  // The image's top-left texel lands on the drawing position (30, 40), and the next texel lands
  // one pixel to the right.
  EXPECT_EQ(picture.at(30, 40), image->GetPixel(0, 0, 0));
  EXPECT_EQ(picture.at(31, 40), image->GetPixel(1, 0, 0));
}

}  // namespace
}  // namespace lu::test
