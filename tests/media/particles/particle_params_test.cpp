// The effect record: its byte layout, short records zero-filled, damaged values logged and made harmless.
#include "media/particles/particle_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "base/byte_reader.h"
#include "base/log.h"
#include "media/particles/particle_system.h"

namespace lu {
namespace {

// Pairs a byte offset in the record with a pointer to the float member expected to be read from
// there.
struct OffsetCase {
  size_t offset;
  float ParticleParams::*field;
};

// gtest uses this to name each parameter in failure output by its offset.
void PrintTo(const OffsetCase& c, std::ostream* os) { *os << "offset " << c.offset; }

class ParticleRecordLayoutTest : public ::testing::TestWithParam<OffsetCase> {};

// Builds an all-zero record with 1.25f at one offset, then checks only that member. At offset 20
// that means 20 zero bytes, the four float bytes, and 112 zero bytes to reach 136. Offset plus 4
// must not exceed the record size, or the unsigned subtraction wraps.
TEST_P(ParticleRecordLayoutTest, FloatFieldSitsAtItsOffset) {
  ByteWriter bytes;
  bytes.writeBytes(std::string(GetParam().offset, '\0'));
  bytes.writeFloat(1.25f);
  bytes.writeBytes(std::string(kParticleParamsSize - GetParam().offset - 4, '\0'));
  const ParticleParams params = readParticleParams(bytes.data(), "layout");
  EXPECT_FLOAT_EQ(params.*(GetParam().field), 1.25f);
}

INSTANTIATE_TEST_SUITE_P(Particle, ParticleRecordLayoutTest,
                         ::testing::Values(OffsetCase{20, &ParticleParams::systemLife},
                                           OffsetCase{28, &ParticleParams::lifeMax},
                                           OffsetCase{36, &ParticleParams::spread},
                                           OffsetCase{44, &ParticleParams::speedMin},
                                           OffsetCase{72, &ParticleParams::tangentialMax},
                                           OffsetCase{88, &ParticleParams::sizeVariation},
                                           OffsetCase{104, &ParticleParams::spinVariation},
                                           OffsetCase{124, &ParticleParams::alphaVariation},
                                           OffsetCase{128, &ParticleParams::middlePoint}));

// Sets every non-float field, checks a few raw bytes, then reads the record back. Byte 12 is
// drawFx's low byte, so the value is stored little-endian. Each flag is stored as a single byte of
// 1. A lastFrame of -1 shows that the sign survives.
TEST(ParticleRecord, IntegerColourAndFlagFieldsRoundTrip) {
  ParticleParams params;
  params.firstFrame = 3;
  params.lastFrame = -1;
  params.drawFx = 1284;
  params.emissionRate = 250;
  params.relative = true;
  params.colorBirth = 0x80FF0010u;
  params.colorMiddle = 0x01020304u;
  params.colorDeath = 0xFFFFFFFFu;
  params.newestFirst = true;
  const std::string record = writeParticleParams(params);
  ASSERT_EQ(record.size(), kParticleParamsSize);
  EXPECT_EQ(static_cast<unsigned char>(record[12]), 1284u & 0xFF);
  EXPECT_EQ(record[40], 1);
  EXPECT_EQ(record[132], 1);
  const ParticleParams back = readParticleParams(record, "round trip");
  EXPECT_EQ(back.firstFrame, 3);
  EXPECT_EQ(back.lastFrame, -1);
  EXPECT_EQ(back.drawFx, 1284u);
  EXPECT_EQ(back.emissionRate, 250);
  EXPECT_TRUE(back.relative);
  EXPECT_EQ(back.colorBirth, 0x80FF0010u);
  EXPECT_EQ(back.colorMiddle, 0x01020304u);
  EXPECT_EQ(back.colorDeath, 0xFFFFFFFFu);
  EXPECT_TRUE(back.newestFirst);
}

// A record assembled byte by byte, not by the writer under test: each integer, colour and flag field is
// read from its own offset, little-endian, and the flags' padding bytes do not count.
TEST(ParticleRecord, IntegerColourAndFlagFieldsSitAtTheirOffsets) {
  std::string record(kParticleParamsSize, '\0');
  // Writes the listed bytes one after another, starting at the offset.
  auto put = [&](size_t offset, std::initializer_list<unsigned char> bytes) {
    for (unsigned char b : bytes) record[offset++] = static_cast<char>(b);
  };
  put(0, {0x03, 0x00, 0x00, 0x00});    // first frame 3
  put(4, {0xFE, 0xFF, 0xFF, 0xFF});    // last frame -2
  // Filled with non-zero bytes so that reading at a wrong offset would show up in some other
  // field.
  put(8, {0xAA, 0xBB, 0xCC, 0xDD});    // unused by the player
  put(12, {0x04, 0x05, 0x00, 0x00});   // draw effect 0x0504 = 1284
  put(16, {0x2C, 0x01, 0x00, 0x00});   // rate 300
  put(40, {0x01, 0x55, 0x55, 0x55});   // relative, then padding
  put(108, {0x10, 0x20, 0x30, 0x40});  // birth colour: red 0x10, green 0x20, blue 0x30, alpha 0x40
  // Little-endian again: bytes 01 02 03 04 read as 0x04030201, as checked below.
  put(112, {0x01, 0x02, 0x03, 0x04});
  put(116, {0xF0, 0xE0, 0xD0, 0xC0});
  put(132, {0x01, 0x77, 0x77, 0x77});  // newest first, then padding
  const ParticleParams params = readParticleParams(record, "hand built");
  EXPECT_EQ(params.firstFrame, 3);
  EXPECT_EQ(params.lastFrame, -2);
  EXPECT_EQ(params.drawFx, 1284u);
  EXPECT_EQ(params.emissionRate, 300);
  EXPECT_TRUE(params.relative);
  EXPECT_EQ(params.colorBirth, 0x40302010u);
  EXPECT_EQ(params.colorMiddle, 0x04030201u);
  EXPECT_EQ(params.colorDeath, 0xC0D0E0F0u);
  EXPECT_TRUE(params.newestFirst);
  // The float at 20 was never written, so the bytes around it left it zero.
  EXPECT_EQ(params.systemLife, 0.0f);

  // Flags of 0 are off whatever the padding holds.
  record[40] = 0;
  // Only each flag's first byte is cleared; the 0x55 and 0x77 padding stays in place.
  record[132] = 0;
  const ParticleParams off = readParticleParams(record, "hand built");
  EXPECT_FALSE(off.relative);
  EXPECT_FALSE(off.newestFirst);
}

// The record is cut to 26 bytes. Fields that lie wholly inside it keep their values: the frames,
// the rate at 16 and systemLife at 20. Everything from 24 on reads as zero. The log names the
// source and the "26 of 136" byte count.
TEST(ParticleRecord, ShortRecordIsZeroFilledAndReported) {
  ParticleParams full;
  full.firstFrame = 2;
  full.lastFrame = 5;
  full.emissionRate = 40;
  full.systemLife = 3.0f;
  full.lifeMin = 1.0f;
  full.middlePoint = 0.5f;
  const std::string record = writeParticleParams(full).substr(0, 26);  // cuts lifeMin in half
  LogCapture log;
  const ParticleParams params = readParticleParams(record, "short.eff");
  EXPECT_TRUE(log.contains("short.eff")) << log.text();
  EXPECT_TRUE(log.contains("26 of 136"));
  EXPECT_EQ(params.firstFrame, 2);
  EXPECT_EQ(params.lastFrame, 5);
  EXPECT_EQ(params.emissionRate, 40);
  EXPECT_FLOAT_EQ(params.systemLife, 3.0f);
  EXPECT_FLOAT_EQ(params.lifeMin, 0.0f);  // only two of its bytes were there: they alone are zero here
  EXPECT_FLOAT_EQ(params.middlePoint, 0.0f);
  EXPECT_FALSE(params.newestFirst);
}

// An empty input reads as all zero, so writing it back gives 136 zero bytes. The source name is
// still logged.
TEST(ParticleRecord, EmptyRecordIsAllZero) {
  LogCapture log;
  const ParticleParams params = readParticleParams("", "empty.eff");
  EXPECT_EQ(writeParticleParams(params), std::string(kParticleParamsSize, '\0'));
  EXPECT_TRUE(log.contains("empty.eff"));
}

// The writer stores NaN and infinity as given. The reader turns each into 0 and logs its offset:
// lifeMax at 28, matching the layout table, and speedMax at 48.
TEST(ParticleRecord, NonFiniteValuesAreReportedWithTheirOffsetAndMadeZero) {
  ParticleParams params;
  params.lifeMax = std::numeric_limits<float>::quiet_NaN();
  params.speedMax = std::numeric_limits<float>::infinity();
  LogCapture log;
  const ParticleParams back = readParticleParams(writeParticleParams(params), "nan.eff");
  EXPECT_EQ(back.lifeMax, 0.0f);
  EXPECT_EQ(back.speedMax, 0.0f);
  EXPECT_TRUE(log.contains("offset 28")) << log.text();
  EXPECT_TRUE(log.contains("offset 48"));
}

TEST(ParticleRecord, DamagedEffectFileLogsAndTheSystemStillRuns) {
  const std::filesystem::path folder = std::filesystem::path(LU_BINARY_DIR) / "test_particles";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "damaged.eff";
  {
    // Garbage: a huge rate, a NaN life, a sane system life, and the file ends early.
    ByteWriter bytes;
    // 28 bytes in all: frames -5 and 1000000, an unused word, an all-ones drawFx, the largest
    // int32 as the rate, systemLife 1.0 at 20, and NaN at 24.
    bytes.writeInt32(-5);
    bytes.writeInt32(1000000);
    bytes.writeUint32(0);
    bytes.writeUint32(0xFFFFFFFFu);
    bytes.writeInt32(0x7FFFFFFF);
    bytes.writeFloat(1.0f);
    bytes.writeFloat(std::numeric_limits<float>::quiet_NaN());
    std::ofstream(file, std::ios::binary) << bytes.data();
  }
  LogCapture log;
  // Capacity 100: two seconds of updates at the huge rate must keep the particle count within it
  // and every position finite.
  TXParticleSystem system(100);
  ASSERT_TRUE(system.LoadFromFile("damaged.eff", folder));
  EXPECT_TRUE(log.contains("damaged.eff")) << log.text();
  system.Start();
  for (int i = 0; i < 60; ++i) system.Update(1.0f / 30);
  EXPECT_LE(static_cast<int>(system.Particles().size()), 100);
  for (const Particle& p : system.Particles()) {
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }

  // Loading a file that does not exist returns false and logs the name that was asked for.
  TXParticleSystem missing;
  EXPECT_FALSE(missing.LoadFromFile("no such effect.eff", folder));
  EXPECT_TRUE(log.contains("no such effect.eff"));
}

// Effect files are named the Windows way: a '\\' between folders and any letter case.
TEST(ParticleRecord, EffectFileIsFoundThroughTheGamePathResolver) {
  const std::filesystem::path folder = std::filesystem::path(LU_BINARY_DIR) / "test_particles_paths";
  // Cleared first, so only this run's file is in the folder.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "FX");
  ParticleParams params;
  params.emissionRate = 42;
  params.systemLife = 1.5f;
  // Written as FX/Fire.EFF but asked for below as "fx\\fire.eff", so the resolver must handle both
  // the separator and the letter case.
  std::ofstream(folder / "FX" / "Fire.EFF", std::ios::binary) << writeParticleParams(params);

  TXParticleSystem system;
  ASSERT_TRUE(system.LoadFromFile("fx\\fire.eff", folder));
  EXPECT_EQ(system.Params().emissionRate, 42);
  EXPECT_EQ(system.Params().systemLife, 1.5f);

  LogCapture log;
  TXParticleSystem missing;
  EXPECT_FALSE(missing.LoadFromFile("fx\\smoke.eff", folder));
  // The log carries the name in the form it was asked for, backslash included.
  EXPECT_TRUE(log.contains("fx\\smoke.eff")) << log.text();
}

}  // namespace
}  // namespace lu
