// Saved-state records: the 80-bit extended float conversion against hand-written byte patterns, its
// rounding at ties, overflow and underflow, exact round trips, and (where the compiler's long double is the
// x87 format) agreement with the hardware; the record layout; and the reader on damaged data.
#include "gamedb/saved_state_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/log.h"

namespace lu {
namespace {

// Fills the ten bytes in list order from index 0, so bytes not listed stay zero. In every pattern
// below, bytes 0 to 7 are the significand with its least significant byte first, so the byte
// holding the explicit integer bit comes eighth. Bytes 8 and 9 are the sign-and-exponent word,
// also low byte first.
ExtendedBytes ext(std::initializer_list<int> bytes) {
  ExtendedBytes out{};
  size_t i = 0;
  for (int b : bytes) out[i++] = static_cast<uint8_t>(b);
  return out;
}

// Results are compared through their bit patterns, so 0.0 and -0.0 count as different and a NaN
// can equal itself.
uint64_t bitsOf(double value) { return std::bit_cast<uint64_t>(value); }

// Builds doubles straight from bits, for denormals and NaN payloads that have no handy literal.
double fromBits(uint64_t bits) { return std::bit_cast<double>(bits); }

// One value and its exact extended encoding. Each entry is checked in both directions, so every
// value must be a double that the 80-bit format holds without rounding.
struct ExactCase {
  const char* what;
  double value;
  ExtendedBytes bytes;
};

// Every pattern worked out by hand: significand (integer bit explicit) then sign and exponent (bias 16383).
const ExactCase kExactCases[] = {
    {"one", 1.0, ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
    {"minus two", -2.0, ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0})},
    {"one half", 0.5, ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F})},
    {"10.5 = 1.0101b * 2^3", 10.5, ext({0, 0, 0, 0, 0, 0, 0, 0xA8, 0x02, 0x40})},
    {"0.1 as a double", 0.1, ext({0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F})},
    {"zero", 0.0, ext({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
    {"negative zero", -0.0, ext({0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80})},
    {"infinity", std::numeric_limits<double>::infinity(), ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F})},
    {"minus infinity", -std::numeric_limits<double>::infinity(),
     ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF})},
    {"largest double", std::numeric_limits<double>::max(),
     ext({0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x43})},
    {"smallest normal 2^-1022", std::numeric_limits<double>::min(),
     ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x3C})},
    {"smallest denormal 2^-1074", std::numeric_limits<double>::denorm_min(),
     ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B})},
    {"largest denormal (2^52 - 1) * 2^-1074", fromBits(0x000FFFFFFFFFFFFF),
     ext({0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x3C})},
    {"3 * 2^-1074", fromBits(3), ext({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xCE, 0x3B})},
};

// Worked example for 10.5: it is 1.0101b * 2^3, so the significand's top byte is 1010 1000b = 0xA8
// and the exponent word is 16383 + 3 = 0x4002, stored as 0x02, 0x40. Denormal doubles come out
// normalized: 2^-1074 gets exponent 16383 - 1074 = 0x3BCD with only the integer bit set.
TEST(SavedStateExtended, HandWrittenPatternsBothWays) {
  for (const ExactCase& c : kExactCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(doubleToExtended(c.value), c.bytes);
    // The reverse direction is compared by bits, so the two zero entries also show that the sign
    // of zero survives.
    EXPECT_EQ(bitsOf(extendedToDouble(c.bytes)), bitsOf(c.value));
  }
}

// The quiet NaN keeps its quiet bit just below the integer bit, which gives a top significand byte
// of 0xC0 and the all-ones exponent 0x7FFF.
TEST(SavedStateExtended, NaNKeepsSignAndPayload) {
  const double quiet = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(doubleToExtended(quiet), ext({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}));
  // A signalling NaN with payload 1 in the lowest fraction bit: the payload lands 11 bits up.
  const double signalling = fromBits(0x7FF0000000000001);
  // The double's 52 fraction bits move to significand bits 11 to 62, so fraction bit 0 becomes bit
  // 11, which is 0x08 in the second byte.
  EXPECT_EQ(doubleToExtended(signalling), ext({0x00, 0x08, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}));
  // Converted back, the signalling NaN keeps its exact bits; its quiet bit is not set on the way
  // through.
  EXPECT_EQ(bitsOf(extendedToDouble(doubleToExtended(signalling))), 0x7FF0000000000001u);
  // The sign of a NaN also survives the round trip.
  EXPECT_EQ(bitsOf(extendedToDouble(doubleToExtended(-quiet))), bitsOf(-quiet));
  // A payload only in the bits a double cannot hold still reads as a NaN, not as infinity.
  const double lowPayload = extendedToDouble(ext({0x01, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}));
  // Shifting the significand right by 11 drops that lowest bit and would leave a zero fraction,
  // which with the all-ones exponent encodes infinity; the result is required to still be a NaN.
  EXPECT_TRUE(std::isnan(lowPayload));
}

// Extended patterns with more precision or range than a double, each paired with the double it
// must round to; these are checked in one direction only.
struct RoundingCase {
  const char* what;
  ExtendedBytes bytes;
  double expected;
};

TEST(SavedStateExtended, RoundsToNearestHalvesToEven) {
  const double one = 1.0;
  const double oneUp = std::nextafter(one, 2.0);
  const double inf = std::numeric_limits<double>::infinity();
  // Below 2^-1022 a double has fewer significant bits, so the rounding point moves. At exponent
  // 0x3BCD (2^-1074) the integer bit is the last bit kept, so 1.1b there is a tie between 1 and 2
  // units, settled on the even 2. At 0x3BCE, 1.01b is 2.5 units, again settled on 2.
  const double tiny = std::numeric_limits<double>::denorm_min();
  // In the 64-bit significand a double keeps bits 11 to 63, and bit 10 (0x04 in the second byte)
  // is half a unit in the last place. With only that bit set below the cut the value is a tie, and
  // bit 11 (0x08) decides it: clear rounds down, set rounds up. So 1 + 3 * 2^-53 rounds up to 1 +
  // 2^-51. At exponent 0x43FE (2^1023), 0xFC has bit 11 set and rounds past the largest double to
  // 2^1024.
  const RoundingCase cases[] = {
      {"x87 0.1 (more bits than a double) gives the double 0.1",
       ext({0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}), 0.1},
      {"1 + 2^-53, a tie, rounds down to the even 1", ext({0x00, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}),
       one},
      {"1 + 3 * 2^-53, a tie, rounds up to the even 1 + 2^-51",
       ext({0x00, 0x0C, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), std::nextafter(oneUp, 2.0)},
      {"just above the tie rounds up", ext({0x01, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), oneUp},
      {"just below the tie rounds down", ext({0xFF, 0x03, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), one},
      {"all ones rounds up into the next power of two",
       ext({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F}), 2.0},
      {"2^1024 overflows", ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x43}), inf},
      {"the largest extended overflows, sign kept",
       ext({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF}), -inf},
      {"rounding up past the largest double overflows",
       ext({0x00, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x43}), inf},
      {"just below that stays the largest double",
       ext({0xFF, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x43}), std::numeric_limits<double>::max()},
      {"2^-1075, half the smallest denormal, ties to zero", ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0xCC, 0x3B}),
       0.0},
      {"a hair above 2^-1075 gives the smallest denormal", ext({0x01, 0, 0, 0, 0, 0, 0, 0x80, 0xCC, 0x3B}),
       tiny},
      {"1.5 * 2^-1074 ties to 2 * 2^-1074", ext({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xCD, 0x3B}), 2 * tiny},
      {"2.5 * 2^-1074 ties to 2 * 2^-1074", ext({0, 0, 0, 0, 0, 0, 0, 0xA0, 0xCE, 0x3B}), 2 * tiny},
      {"(2^52 - 1/2) * 2^-1074 rounds up to the smallest normal",
       ext({0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x3C}), std::numeric_limits<double>::min()},
      {"2^-1100 underflows to zero", ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0xB3, 0x3B}), 0.0},
      {"negative tiny values underflow to negative zero", ext({0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x80}), -0.0},
      {"an extended denormal is far below any double", ext({0, 0, 0, 0, 0, 0, 0, 0x40, 0x00, 0x00}), 0.0},
      {"an unnormal is read at face value: 0.5 * 2^1", ext({0, 0, 0, 0, 0, 0, 0, 0x40, 0x00, 0x40}), 1.0},
      {"a zero significand with an exponent is zero", ext({0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x40}), 0.0},
  };
  // Compared by bits, so an expected -0.0 is not met by a result of 0.0.
  for (const RoundingCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bitsOf(extendedToDouble(c.bytes)), bitsOf(c.expected));
  }
}

// The listed patterns cover both zeros, the denormal and normal edges, the largest double, both
// infinities, a quiet and a signalling NaN, and an all-ones negative NaN; random patterns fill in
// the rest.
TEST(SavedStateExtended, EveryDoubleRoundTripsExactly) {
  std::vector<uint64_t> patterns = {0,
                                    uint64_t{1} << 63,
                                    1,
                                    0x000FFFFFFFFFFFFF,
                                    0x0010000000000000,
                                    0x7FEFFFFFFFFFFFFF,
                                    0x7FF0000000000000,
                                    0xFFF0000000000000,
                                    0x7FF8000000000000,
                                    0x7FF0000000000001,
                                    0xFFFFFFFFFFFFFFFF,
                                    0x800FFFFFFFFFFFFF};
  // A fixed seed keeps every run on the same patterns, so a failure can be repeated.
  std::mt19937_64 random(12345);
  for (int i = 0; i < 200000; ++i) patterns.push_back(random());
  // Denormals are rare among random bit patterns; add a run of them with random fractions.
  for (int i = 0; i < 20000; ++i) patterns.push_back(random() & 0x800FFFFFFFFFFFFF);
  // ASSERT stops at the first mismatch and prints its bits in hex, instead of reporting failures
  // from all of the more than 220000 patterns.
  for (uint64_t bits : patterns) {
    const uint64_t back = bitsOf(extendedToDouble(doubleToExtended(fromBits(bits))));
    ASSERT_EQ(back, bits) << std::hex << bits;
  }
}

// On x86 the compiler's long double is the 80-bit format itself, so the hardware's conversions are an
// independent reference for arbitrary extended values.
TEST(SavedStateExtended, AgreesWithTheX87Hardware) {
  // The hardware reference needs a 64-bit significand and at least ten bytes of storage; anything
  // else, such as a long double equal to double, skips the test.
  if (std::numeric_limits<long double>::digits != 64 || sizeof(long double) < 10) {
    GTEST_SKIP() << "long double is not the x87 extended format here";
  }
  std::mt19937_64 random(99);
  // Biased exponents run from 2^-1140 to 2^1040. This reaches past the smallest denormal at
  // 2^-1074 and past overflow at 2^1024, so underflow, denormal rounding and overflow are all
  // drawn.
  std::uniform_int_distribution<int> exponent(16383 - 1140, 16383 + 1040);  // around the double range
  for (int i = 0; i < 200000; ++i) {
    ExtendedBytes bytes{};
    // The integer bit is forced on, so every drawn value is a normal extended number.
    uint64_t significand = random() | (uint64_t{1} << 63);
    // Clearing bits 0 to 10 leaves only bits a double keeps, so in the normal range the value
    // converts exactly.
    if (i % 4 == 0) significand &= ~uint64_t{0x7FF};  // exactly representable or a tie more often
    // Every eighth draw was also cleared by the line above, so setting bit 10 alone makes an exact
    // tie.
    if (i % 8 == 0) significand |= 0x400;
    // The exponent fills bits 0 to 14 of the top word, and a random bit 15 supplies the sign.
    const uint16_t top = static_cast<uint16_t>(exponent(random) | ((random() & 1) << 15));
    // These copies lay the bytes out little-endian, which matches the x86 hosts that get past the
    // skip.
    std::memcpy(bytes.data(), &significand, 8);
    std::memcpy(bytes.data() + 8, &top, 2);
    long double hardware = 0;
    // Only the first ten bytes carry the value; any padding stays zero from the initializer.
    std::memcpy(&hardware, bytes.data(), 10);
    // The cast to double is the hardware's own rounding, compared by bits with the software
    // conversion; the loop index is printed to locate a failure.
    ASSERT_EQ(bitsOf(extendedToDouble(bytes)), bitsOf(static_cast<double>(hardware))) << i;
  }
  // The other direction: widening a double to long double is exact, so its ten bytes must equal
  // the encoding.
  for (int i = 0; i < 100000; ++i) {
    const double value = fromBits(random());
    if (std::isnan(value)) continue;  // the hardware quiets signalling NaNs; the file keeps them as they are
    const long double widened = value;
    ExtendedBytes hardware{};
    std::memcpy(hardware.data(), &widened, 10);
    ASSERT_EQ(doubleToExtended(value), hardware) << value;
  }
}

TEST(SavedStateRecords, WriterLayout) {
  SavedStateWriter writer;
  writer.append(7, "RX", StateValue::extended(1.0));
  writer.append(-2, "N", StateValue::integer(-1));
  // The key 0x01020304 shows the byte order: it is written 04 03 02 01.
  writer.append(0x01020304, "W", StateValue::word(0xBEEF));
  // 300 is 0x12C, written 2C 01 00 00 after the letter O.
  writer.append(9, "REF", StateValue::elementKey(300));
  writer.append(9, "T", StateValue::text("ab"));
  // An empty name and an empty text still write their length fields.
  writer.append(9, "", StateValue::text(""));
  const std::string expected = std::string(
                                   "\x07\x00\x00\x00\x02\x00\x00\x00RX"
                                   "E\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x3F",
                                   21) +
                               std::string("\xFE\xFF\xFF\xFF\x01\x00\x00\x00NI\xFF\xFF\xFF\xFF", 14) +
                               std::string("\x04\x03\x02\x01\x01\x00\x00\x00WW\xEF\xBE", 12) +
                               std::string("\x09\x00\x00\x00\x03\x00\x00\x00REFO\x2C\x01\x00\x00", 16) +
                               std::string(
                                   "\x09\x00\x00\x00\x01\x00\x00\x00TS\x02\x00\x00\x00"
                                   "ab",
                                   16) +
                               std::string("\x09\x00\x00\x00\x00\x00\x00\x00S\x00\x00\x00\x00", 13);
  EXPECT_EQ(writer.bytes(), expected);
  EXPECT_EQ(writer.recordCount(), 6u);

  // damage stays empty when the data reads through to its end.
  std::optional<StateDamage> damage;
  const std::vector<StateRecord> records = readSavedState(expected, "layout", &damage);
  EXPECT_FALSE(damage.has_value());
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0].key, 7);
  EXPECT_EQ(records[0].name, "RX");
  EXPECT_EQ(records[0].value, StateValue::extended(1.0));
  EXPECT_EQ(records[1].value, StateValue::integer(-1));
  EXPECT_EQ(records[2].key, 0x01020304);
  EXPECT_EQ(records[2].value, StateValue::word(0xBEEF));
  EXPECT_EQ(records[3].value, StateValue::elementKey(300));
  EXPECT_EQ(records[4].value, StateValue::text("ab"));
  EXPECT_EQ(records[5].name, "");
  EXPECT_EQ(records[5].value, StateValue::text(""));
  // Offsets are where each record starts in the data; the sixth starts at 21 + 14 + 12 + 16 + 16 =
  // 79.
  EXPECT_EQ(records[1].offset, 21u);
  EXPECT_EQ(records[5].offset, 21u + 14 + 12 + 16 + 16);
}

// Equality looks at the type and the stored bytes, not the numeric value. 0.0 and -0.0 differ in
// their sign bit, two NaNs built the same way match, and the same number under different type
// letters differs.
TEST(SavedStateRecords, ValuesCompareByStoredBytes) {
  EXPECT_NE(StateValue::extended(0.0), StateValue::extended(-0.0));
  EXPECT_EQ(StateValue::extended(std::nan("")), StateValue::extended(std::nan("")));
  EXPECT_NE(StateValue::integer(5), StateValue::elementKey(5));
  EXPECT_NE(StateValue::integer(5), StateValue::word(5));
  EXPECT_NE(StateValue::text("a"), StateValue::text("b"));
}

// Two good records, then the case's bytes: reading keeps the two and stops at the third. Damage that is not
// a cut is followed by more good records, which must not be read either.
struct DamageCase {
  // A label that starts with "cut" marks data that simply ends, so nothing is appended after it;
  // every other label gets good records appended.
  const char* what;
  std::string tail;
  const char* problem;  // part of the logged line
  size_t fieldOffset;   // relative to the third record
};

// Little-endian bytes of the two's-complement value, taken with unsigned shifts; -5 gives FB FF FF
// FF.
std::string le32(int32_t value) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
  return out;
}

// The prefix is 16 bytes for VIS (4+4+3+1+4) plus 21 for TAG (4+4+3+1+4+5), so the third record
// starts at offset 37.
TEST(SavedStateRecords, DamagedDataKeepsWhatCameBefore) {
  SavedStateWriter good;
  good.append(1, "VIS", StateValue::integer(1));
  good.append(1, "TAG", StateValue::text("hello"));
  const std::string prefix = good.bytes();
  const std::string key = le32(5);
  // Field offsets within the third record are: key at 0, name length at 4, name at 8, the type
  // letter at 8 plus the name length (11 for "ABC", 9 for "A"), and the value one byte later (10
  // for "A").
  const DamageCase cases[] = {
      {"cut inside the key", std::string("\x05\x00", 2), "inside the element key", 0},
      {"cut before the name length", key, "inside the name length", 4},
      {"cut inside the name length", key + std::string("\x03\x00", 2), "inside the name length", 4},
      {"negative name length", key + le32(-5) + "ABC", "name length -5 is negative", 4},
      {"huge name length", key + le32(0x7FFFFFFF) + "ABC", "name length 2147483647 runs past the end", 4},
      {"cut inside the name", key + le32(3) + "AB", "name length 3 runs past the end", 4},
      {"cut before the type letter", key + le32(3) + "ABC", "ends before the type letter", 11},
      {"bad type letter", key + le32(3) + "ABCX" + le32(1), "unknown type letter 0x58", 11},
      {"a zero byte as letter", key + le32(1) + "A" + std::string(1, '\0') + le32(1),
       "unknown type letter 0x00", 9},
      {"cut inside an integer", key + le32(1) + "AI" + std::string("\x01\x02", 2), "inside the value", 10},
      {"cut inside an element key", key + le32(1) + "AO" + std::string("\x01", 1), "inside the value", 10},
      {"cut inside a word", key + le32(1) + "AW" + std::string("\x01", 1), "inside the value", 10},
      {"cut inside an extended", key + le32(1) + "AE" + std::string(9, '\0'), "inside the value", 10},
      {"cut inside a text length", key + le32(1) + "AS" + std::string("\x01", 1), "inside the text length",
       10},
      {"negative text length", key + le32(1) + "AS" + le32(-1), "text length -1 is negative", 10},
      {"huge text length", key + le32(1) + "AS" + le32(1 << 30) + "xy", "text length 1073741824 runs past",
       10},
      {"cut inside a text", key + le32(1) + "AS" + le32(4) + "xyz", "text length 4 runs past the end", 10},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Damage other than a cut gets two more good records after it, to show that the reader stops
    // instead of skipping ahead to them.
    const bool cut = std::string_view(c.what).substr(0, 3) == "cut";
    const std::string data = prefix + c.tail + (cut ? std::string() : good.bytes());
    LogCapture log;
    std::optional<StateDamage> damage;
    const std::vector<StateRecord> records = readSavedState(data, "save.dat", &damage);
    // Exactly the two records before the damage come back, and the second is still intact.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].value, StateValue::text("hello"));
    ASSERT_TRUE(damage.has_value());
    // recordOffset is the start of the damaged record; offset is the field where reading failed.
    EXPECT_EQ(damage->recordOffset, prefix.size());
    EXPECT_EQ(damage->offset, prefix.size() + c.fieldOffset);
    EXPECT_NE(damage->problem.find(c.problem), std::string::npos) << damage->problem;
    // The damage also reaches the log, with the source name, the record's offset and how many
    // records were kept.
    EXPECT_TRUE(log.contains("saved state save.dat: record at offset " + std::to_string(prefix.size())))
        << log.text();
    EXPECT_TRUE(log.contains("2 records kept")) << log.text();
  }
}

// Every prefix of a four-record file, from empty to whole, is read. The records are 21, 19, 12 and
// 16 bytes long, so they start at 0, 21, 40 and 52, and the data is 68 bytes.
TEST(SavedStateRecords, CutAtEveryByteNeverReadsPastTheEnd) {
  SavedStateWriter writer;
  writer.append(1, "RX", StateValue::extended(10.5));
  writer.append(2, "TAG", StateValue::text("abc"));
  writer.append(3, "N", StateValue::word(7));
  writer.append(4, "REF", StateValue::elementKey(1));
  const std::string full = writer.bytes();
  const std::vector<StateRecord> all = readSavedState(full, "full");
  ASSERT_EQ(all.size(), 4u);
  LogCapture log;
  for (size_t length = 0; length <= full.size(); ++length) {
    SCOPED_TRACE(length);
    std::optional<StateDamage> damage;
    const std::vector<StateRecord> records = readSavedState(full.substr(0, length), "cut", &damage);
    // A record counts when its end lies within the cut; its end is the next record's start, or the
    // data's end for the last record. At length 45 the count is 2, since the third record ends at
    // 52.
    size_t whole = 0;  // records that end at or before the cut
    while (whole < all.size() && (whole + 1 < all.size() ? all[whole + 1].offset : full.size()) <= length)
      ++whole;
    EXPECT_EQ(records.size(), whole);
    // Damage is expected unless the cut lands on a record start or at the end. Length 40 gives two
    // records and no damage; length 45 gives two records and damage. Length 0 counts as a record
    // start.
    const bool atBoundary = length == full.size() || (whole < all.size() && all[whole].offset == length);
    EXPECT_EQ(damage.has_value(), !atBoundary);
  }
}

// No bytes means no records, no damage and no log output.
TEST(SavedStateRecords, EmptyDataHasNoRecordsAndNoDamage) {
  LogCapture log;
  std::optional<StateDamage> damage;
  EXPECT_TRUE(readSavedState("", "empty", &damage).empty());
  EXPECT_FALSE(damage.has_value());
  EXPECT_EQ(log.text(), "");
}

}  // namespace
}  // namespace lu
