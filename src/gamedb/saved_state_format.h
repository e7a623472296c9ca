// The saved-state file: a headerless sequence of records (element key, name, type letter, value), all
// little-endian without padding. Here are the record value type, the conversion between doubles and the
// 10-byte x87 extended floats the file stores, a record writer and a bounded record reader. Pure data: the
// tree walk that produces and applies records lives in saved_state_walk.h. Relies on lu_base only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_reader.h"

namespace lu {

// ORDER StateType: the five type letters of the file, the only ones the writer produces or the reader takes.
enum class StateType : char {
  Integer = 'I',     // int32: integers up to 32 bits and booleans (0 or 1)
  Extended = 'E',    // 10-byte x87 extended float: every float value
  Word = 'W',        // uint16: 16-bit unsigned integers
  ElementKey = 'O',  // int32: an element reference, stored as the referenced element's Key (0 for none)
  Text = 'S',        // int32 length, then the bytes: strings, and values of any other type as their text
};

// The type of a letter read from a file; none for any byte other than the five.
std::optional<StateType> stateTypeFromLetter(char letter);

// One record's value. A script value that fits none of the numeric types (a 64-bit integer, a date) is
// turned into its text by the caller and stored as Text, as the file format has no other place for it.
class StateValue {
 public:
  StateValue() = default;  // Integer 0
  static StateValue integer(int32_t value) { return StateValue(StateType::Integer, value, 0.0); }
  static StateValue extended(double value) { return StateValue(StateType::Extended, 0, value); }
  static StateValue word(uint16_t value) { return StateValue(StateType::Word, value, 0.0); }
  static StateValue elementKey(int32_t key) { return StateValue(StateType::ElementKey, key, 0.0); }
  static StateValue text(std::string bytes);

  StateType type() const { return type_; }
  char letter() const { return static_cast<char>(type_); }
  // The number of an Integer, Word or ElementKey value; 0 for the other types.
  int32_t integerValue() const { return integer_; }
  // The float of an Extended value; 0 for the other types.
  double extendedValue() const { return real_; }
  // The bytes of a Text value (Windows-1251 in practice); empty for the other types.
  const std::string& textValue() const { return text_; }

  // Same type and same stored bytes: floats compare by their bits, so -0 differs from 0 and a NaN equals
  // the same NaN. This is what "the file did not change" means.
  bool operator==(const StateValue& other) const;

 private:
  StateValue(StateType type, int32_t integer, double real) : type_(type), integer_(integer), real_(real) {}

  StateType type_ = StateType::Integer;
  int32_t integer_ = 0;
  double real_ = 0.0;
  std::string text_;
};

// An x87 80-bit extended float as stored: 64-bit significand (explicit integer bit) then sign and 15-bit
// biased exponent, little-endian.
using ExtendedBytes = std::array<uint8_t, 10>;

// Exact for every double: zeros keep their sign, denormals become normalised extended values, infinities
// and NaNs keep sign and payload.
ExtendedBytes doubleToExtended(double value);
// Rounds to the nearest double, halves to even; beyond the double range gives infinity, below it a denormal
// or a signed zero. Extended denormals and unnormals are taken at their face value (significand times two to
// the exponent); a NaN stays a NaN, with as much payload as fits.
double extendedToDouble(const ExtendedBytes& bytes);

// One record as read from a file.
struct StateRecord {
  int32_t key = 0;
  std::string name;
  StateValue value;
  size_t offset = 0;  // where the record begins in the file
};

// Appends records in the file's layout.
class SavedStateWriter {
 public:
  void append(int32_t key, std::string_view name, const StateValue& value);

  const std::string& bytes() const { return out_.data(); }
  std::string take() { return out_.take(); }
  size_t recordCount() const { return records_; }

 private:
  ByteWriter out_;
  size_t records_ = 0;
};

// Where and why reading stopped early.
struct StateDamage {
  size_t recordOffset = 0;  // start of the damaged record
  size_t offset = 0;        // the field that could not be read
  std::string problem;      // e.g. "name length -5 is negative"
  std::string describe(std::string_view fileName, size_t recordsKept) const;
};

// Reads records one by one, never past the end of the data. A record that cannot be read whole (cut short,
// a negative length or one running past the end, a type letter other than the five) ends the reading: the
// records before it are kept, the damage is logged once as a warning with the file name and offsets, and
// damage() describes it.
class SavedStateReader {
 public:
  SavedStateReader(std::string_view data, std::string fileName);

  // The next record; false at the clean end of the data or at damage.
  bool next(StateRecord& out);
  const std::optional<StateDamage>& damage() const { return damage_; }
  size_t recordsRead() const { return records_; }

 private:
  bool fail(size_t recordOffset, size_t fieldOffset, std::string problem);

  ByteReader in_;
  std::string fileName_;
  std::optional<StateDamage> damage_;
  size_t records_ = 0;
};

// Every readable record of `data` (see SavedStateReader); `damage`, when given, receives where reading
// stopped early.
std::vector<StateRecord> readSavedState(std::string_view data, std::string_view fileName,
                                        std::optional<StateDamage>* damage = nullptr);

}  // namespace lu
