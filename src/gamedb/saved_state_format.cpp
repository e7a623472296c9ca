// Saved-state records: the extended-float conversion, the writer and the bounded reader.
#include "gamedb/saved_state_format.h"

#include <bit>
#include <utility>

#include "base/log.h"

namespace lu {
namespace {

// Bit fields of an IEEE double (52-bit fraction, with the quiet-NaN flag as its top bit) and of
// the 80-bit extended format, whose significand keeps its integer bit explicitly in bit 63.
constexpr uint64_t kDoubleFractionMask = (uint64_t{1} << 52) - 1;
constexpr uint64_t kDoubleQuietBit = uint64_t{1} << 51;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr int kDoubleBias = 1023;
// Exponent biases: 1.0 is stored with exponent 1023 in a double and 16383 (0x3FFF) in an extended.
constexpr int kExtendedBias = 16383;
constexpr uint16_t kExtendedMaxExponent = 0x7FFF;

// Lays out the ten bytes little-endian: bytes 0 to 7 hold the significand, bytes 8 and 9 the
// 15-bit exponent with the sign in the top bit; exponent bits above 15 are dropped.
ExtendedBytes packExtended(bool negative, uint16_t exponent, uint64_t significand) {
  ExtendedBytes bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(significand >> (8 * i));
  const uint16_t top = static_cast<uint16_t>((negative ? 0x8000u : 0u) | (exponent & kExtendedMaxExponent));
  bytes[8] = static_cast<uint8_t>(top);
  bytes[9] = static_cast<uint8_t>(top >> 8);
  return bytes;
}

// The parts are ORed in unmasked: with exponent 0, a fraction of 2^52 sets the lowest exponent
// bit.
double doubleFromParts(bool negative, uint64_t biasedExponent, uint64_t fraction) {
  return std::bit_cast<double>((negative ? uint64_t{1} << 63 : 0) | (biasedExponent << 52) | fraction);
}

// Drops the low `shift` bits of `value` (shift 1..64), rounding to nearest, halves to even.
uint64_t shiftRightRounded(uint64_t value, int shift) {
  if (shift > 64) return 0;  // below a quarter of the last kept unit: value < 2^64 <= 2^(shift-1)
  const uint64_t kept = shift == 64 ? 0 : value >> shift;
  const uint64_t dropped = shift == 64 ? value : value & ((uint64_t{1} << shift) - 1);
  // With shift 2, 0b1011 drops 3, above the half of 2, and gives 3; 0b1010 drops exactly 2 and
  // stays at the even 2; 0b0110 also drops 2 and rounds its odd 1 up to 2.
  const uint64_t half = uint64_t{1} << (shift - 1);
  if (dropped > half || (dropped == half && (kept & 1) != 0)) return kept + 1;
  return kept;
}

}  // namespace

// Any other letter gives nothing, which next reports as damage.
std::optional<StateType> stateTypeFromLetter(char letter) {
  switch (letter) {
    case 'I':
      return StateType::Integer;
    case 'E':
      return StateType::Extended;
    case 'W':
      return StateType::Word;
    case 'O':
      return StateType::ElementKey;
    case 'S':
      return StateType::Text;
    default:
      return std::nullopt;
  }
}

StateValue StateValue::text(std::string bytes) {
  StateValue value(StateType::Text, 0, 0.0);
  value.text_ = std::move(bytes);
  return value;
}

// Reals compare by bit pattern, so a NaN equals an identical NaN while 0.0 and -0.0 differ.
bool StateValue::operator==(const StateValue& other) const {
  return type_ == other.type_ && integer_ == other.integer_ &&
         std::bit_cast<uint64_t>(real_) == std::bit_cast<uint64_t>(other.real_) && text_ == other.text_;
}

ExtendedBytes doubleToExtended(double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const uint64_t exponent = (bits >> 52) & 0x7FF;
  const uint64_t fraction = bits & kDoubleFractionMask;
  if (exponent == 0x7FF) {  // infinity (fraction 0) or NaN: the payload moves up, the quiet bit with it
    return packExtended(negative, kExtendedMaxExponent, kIntegerBit | (fraction << 11));
  }
  if (exponent == 0) {
    if (fraction == 0) return packExtended(negative, 0, 0);
    // A denormal is fraction * 2^-1074; normalised, its top set bit becomes the integer bit.
    const int top = 63 - std::countl_zero(fraction);
    // For the smallest denormal, fraction 1, top is 0, the exponent 16383 - 1074 = 15309 and the
    // significand 2^63, which again stands for 2^-1074.
    return packExtended(negative, static_cast<uint16_t>(top - 1074 + kExtendedBias), fraction << (63 - top));
  }
  // A normal double gains the explicit integer bit, and its 52 fraction bits move up 11 places
  // beneath it; 1.0, with exponent 1023, becomes exponent 16383 with significand
  // 0x8000000000000000.
  return packExtended(negative,
                      static_cast<uint16_t>(static_cast<int>(exponent) - kDoubleBias + kExtendedBias),
                      kIntegerBit | (fraction << 11));
}

double extendedToDouble(const ExtendedBytes& bytes) {
  uint64_t significand = 0;
  for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[i];
  const uint16_t top = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
  const bool negative = (top & 0x8000) != 0;
  const int exponent = top & kExtendedMaxExponent;

  if (exponent == kExtendedMaxExponent) {
    // The integer bit is ignored here: a zero payload is infinity, and any other payload gives a
    // NaN that keeps the payload's top 52 bits below the integer bit.
    const uint64_t payload = significand & ~kIntegerBit;
    if (payload == 0) return doubleFromParts(negative, 0x7FF, 0);
    uint64_t fraction = (payload >> 11) & kDoubleFractionMask;
    if (fraction == 0) fraction = kDoubleQuietBit;  // the payload lay in bits a double cannot hold
    return doubleFromParts(negative, 0x7FF, fraction);
  }
  // A zero significand gives a signed zero, whatever the exponent.
  if (significand == 0) return doubleFromParts(negative, 0, 0);

  // value = significand * 2^(e - 63) with e the unbiased exponent of the integer bit; extended denormals
  // share the exponent of the smallest normal.
  const int shift = std::countl_zero(significand);
  significand <<= shift;
  const int e = (exponent == 0 ? 1 : exponent) - kExtendedBias - shift;

  // Beyond the largest double exponent, 1023, the value overflows to infinity.
  if (e > kDoubleBias) return doubleFromParts(negative, 0x7FF, 0);
  if (e >= 1 - kDoubleBias) {
    // 1.0 arrives as significand 2^63 with e = 0; rounding off 11 bits gives 2^52, the biased
    // exponent is 1023 and the fraction 0.
    uint64_t mantissa = shiftRightRounded(significand, 11);  // 53 bits, or 2^53 after rounding up
    int biased = e + kDoubleBias;
    // An all-ones significand rounds to 2^53, one bit too many: halving it and raising the
    // exponent keeps the value, and at exponent 0x7FF it becomes infinity.
    if (mantissa >> 53) {
      mantissa >>= 1;
      ++biased;
      if (biased >= 0x7FF) return doubleFromParts(negative, 0x7FF, 0);
    }
    return doubleFromParts(negative, static_cast<uint64_t>(biased), mantissa & kDoubleFractionMask);
  }
  // Denormal range: the value in units of 2^-1074. Rounding up to 2^52 units carries into the exponent
  // field and gives the smallest normal, which is the right bit pattern.
  const int unitsShift = -(e - 63) - 1074;
  // e = -1074 gives unitsShift 63, so significand 2^63 becomes 1 unit, the smallest denormal; much
  // smaller values need a shift past 64 and round to a signed zero.
  return doubleFromParts(negative, 0, shiftRightRounded(significand, unitsShift));
}

// One record is an int32 element key, a length-prefixed name, the type letter byte, then the value
// in its type's width (4, 2 or 10 bytes, or a length-prefixed text), the order next reads back.
void SavedStateWriter::append(int32_t key, std::string_view name, const StateValue& value) {
  out_.writeInt32(key);
  out_.writeLengthPrefixed(name);
  out_.writeUint8(static_cast<uint8_t>(value.letter()));
  switch (value.type()) {
    case StateType::Integer:
    case StateType::ElementKey:
      out_.writeInt32(value.integerValue());
      break;
    case StateType::Word:
      // A Word keeps the low 16 bits of the integer: 70000 is written as 4464.
      out_.writeUint16(static_cast<uint16_t>(value.integerValue()));
      break;
    case StateType::Extended: {
      const ExtendedBytes bytes = doubleToExtended(value.extendedValue());
      out_.writeBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      break;
    }
    case StateType::Text:
      out_.writeLengthPrefixed(value.textValue());
      break;
  }
  ++records_;
}

std::string StateDamage::describe(std::string_view fileName, size_t recordsKept) const {
  return strFormat("saved state %.*s: record at offset %zu: %s (at offset %zu); reading stops, %zu %s kept",
                   static_cast<int>(fileName.size()), fileName.data(), recordOffset, problem.c_str(), offset,
                   recordsKept, recordsKept == 1 ? "record" : "records");
}

SavedStateReader::SavedStateReader(std::string_view data, std::string fileName)
    : in_(data), fileName_(std::move(fileName)) {}

// Only the first damage is kept and logged; returning false lets each check end next with return
// fail(...), and the stored damage stops every later call.
bool SavedStateReader::fail(size_t recordOffset, size_t fieldOffset, std::string problem) {
  damage_ = StateDamage{recordOffset, fieldOffset, std::move(problem)};
  logWarning(damage_->describe(fileName_, records_));
  return false;
}

bool SavedStateReader::next(StateRecord& out) {
  if (damage_ || in_.atEnd()) return false;
  const size_t start = in_.position();
  // A length field: negative, or more bytes than are left, ends the reading.
  auto readLength = [&](const char* what, size_t& length) {
    const size_t at = in_.position();
    const std::optional<int32_t> value = in_.readInt32();
    if (!value) return fail(start, at, strFormat("the file ends inside the %s length", what));
    if (*value < 0) return fail(start, at, strFormat("%s length %d is negative", what, *value));
    // Bounding the length by the bytes left lets the readBytes after each length be dereferenced
    // without a further check.
    if (static_cast<size_t>(*value) > in_.remaining()) {
      return fail(
          start, at,
          strFormat("%s length %d runs past the end (%zu bytes left)", what, *value, in_.remaining()));
    }
    length = static_cast<size_t>(*value);
    return true;
  };

  const std::optional<int32_t> key = in_.readInt32();
  if (!key) return fail(start, start, "the file ends inside the element key");
  size_t nameLength = 0;
  if (!readLength("name", nameLength)) return false;
  // A view into data; out.name copies it only once the whole record has been read.
  const std::string_view name = *in_.readBytes(nameLength);
  const size_t letterAt = in_.position();
  const std::optional<uint8_t> letter = in_.readUint8();
  if (!letter) return fail(start, letterAt, "the file ends before the type letter");
  const std::optional<StateType> type = stateTypeFromLetter(static_cast<char>(*letter));
  if (!type) return fail(start, letterAt, strFormat("unknown type letter 0x%02X", *letter));

  const size_t valueAt = in_.position();
  StateValue value;
  switch (*type) {
    case StateType::Integer:
    case StateType::ElementKey: {
      const std::optional<int32_t> number = in_.readInt32();
      if (!number) return fail(start, valueAt, "the file ends inside the value");
      // Integer and ElementKey share the 4-byte encoding; only the letter tells them apart.
      value = *type == StateType::Integer ? StateValue::integer(*number) : StateValue::elementKey(*number);
      break;
    }
    case StateType::Word: {
      const std::optional<uint16_t> number = in_.readUint16();
      if (!number) return fail(start, valueAt, "the file ends inside the value");
      value = StateValue::word(*number);
      break;
    }
    case StateType::Extended: {
      // The ten bytes come in the order packExtended writes them.
      const std::optional<std::string_view> raw = in_.readBytes(10);
      if (!raw) return fail(start, valueAt, "the file ends inside the value");
      ExtendedBytes bytes;
      for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((*raw)[i]);
      value = StateValue::extended(extendedToDouble(bytes));
      break;
    }
    case StateType::Text: {
      size_t textLength = 0;
      if (!readLength("text", textLength)) return false;
      value = StateValue::text(std::string(*in_.readBytes(textLength)));
      break;
    }
  }
  // out is written only after the whole record has been read, so a failed call leaves the caller's
  // previous record as it was.
  out.key = *key;
  out.name.assign(name);
  out.value = std::move(value);
  out.offset = start;
  ++records_;
  return true;
}

// Gathers records until the end or the first damage; every record before a damaged one is
// returned, and the damage goes to *damage when that pointer is given.
std::vector<StateRecord> readSavedState(std::string_view data, std::string_view fileName,
                                        std::optional<StateDamage>* damage) {
  SavedStateReader reader(data, std::string(fileName));
  std::vector<StateRecord> records;
  StateRecord record;
  while (reader.next(record)) records.push_back(record);
  if (damage != nullptr) *damage = reader.damage();
  return records;
}

}  // namespace lu
