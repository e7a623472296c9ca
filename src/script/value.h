// The script value: a small tagged value (empty, integer, wide integer, float, date, string, boolean,
// element reference) with the conversions every script operator, statement and built-in relies on.
// Strings are Windows-1251 byte strings. Failed conversions throw ScriptError; the operator tables that
// combine two values live in value_ops.h.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace lu {

// A failure inside the script engine or a native routine: a message and an error code (see error_codes.h).
class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& message, int code = 5) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// ORDER ValueKind: the luscript tool prints these kinds by name in this order (see valueKindName).
enum class ValueKind : uint8_t { Empty, Integer, WideInteger, Float, Date, String, Boolean, ElementRef };

// "empty", "int", "int64", "float", "date", "string", "bool", "ref".
const char* valueKindName(ValueKind kind);

class ScriptValue {
 public:
  ScriptValue() = default;
  ScriptValue(const ScriptValue&) = default;
  ScriptValue(ScriptValue&&) noexcept = default;
  // Numbers are copied or moved without touching the (empty) text.
  ScriptValue& operator=(ScriptValue&& other) noexcept {
    kind_ = other.kind_;
    int_ = other.int_;
    float_ = other.float_;
    if (!other.text_.empty() || !text_.empty()) text_ = std::move(other.text_);
    return *this;
  }
  ScriptValue& operator=(const ScriptValue& other) {
    kind_ = other.kind_;
    int_ = other.int_;
    float_ = other.float_;
    if (!other.text_.empty() || !text_.empty()) text_ = other.text_;
    return *this;
  }

  static ScriptValue integer(int32_t value) { return ScriptValue(ValueKind::Integer, value, 0.0); }
  static ScriptValue wideInteger(int64_t value) { return ScriptValue(ValueKind::WideInteger, value, 0.0); }
  static ScriptValue real(double value) { return ScriptValue(ValueKind::Float, 0, value); }
  static ScriptValue date(double days) { return ScriptValue(ValueKind::Date, 0, days); }
  static ScriptValue boolean(bool value) { return ScriptValue(ValueKind::Boolean, value ? 1 : 0, 0.0); }
  static ScriptValue element(uint32_t handle) { return ScriptValue(ValueKind::ElementRef, handle, 0.0); }
  static ScriptValue string(std::string text) {
    ScriptValue v(ValueKind::String, 0, 0.0);
    v.text_ = std::move(text);
    return v;
  }

  ValueKind kind() const { return kind_; }
  bool isEmpty() const { return kind_ == ValueKind::Empty; }
  bool isString() const { return kind_ == ValueKind::String; }
  bool isBoolean() const { return kind_ == ValueKind::Boolean; }
  bool isElementRef() const { return kind_ == ValueKind::ElementRef; }
  // Integer, wide integer, float, date or element reference.
  bool isNumber() const;

  // Raw payloads; each is meaningful only for its own kind.
  int32_t intValue() const { return static_cast<int32_t>(int_); }
  int64_t wideValue() const { return int_; }
  double floatValue() const { return float_; }
  bool boolValue() const { return int_ != 0; }
  uint32_t elementValue() const { return static_cast<uint32_t>(int_); }
  const std::string& stringValue() const { return text_; }
  // The text of a string value for in-place edits (appending without a copy).
  std::string& stringRef() { return text_; }

  void clear() { *this = ScriptValue(); }
  // In-place forms of integer() and real(), for hot loops.
  void setInteger(int32_t value) { setNumber(ValueKind::Integer, value, 0.0); }
  void setReal(double value) { setNumber(ValueKind::Float, 0, value); }

  // Conversions; each throws ScriptError when the value cannot be converted.
  // Floats, dates and numeric texts round to nearest with halves to even; outside 32 bits fails.
  int32_t toInteger() const;
  int64_t toWideInteger() const;
  double toFloat() const;
  std::string toText() const;
  bool toBoolean() const;

  // Exact identity of kind and payload (for tests and caches, not the script's "=").
  bool sameAs(const ScriptValue& other) const {
    return kind_ == other.kind_ && int_ == other.int_ &&
           (float_ == other.float_ || (float_ != float_ && other.float_ != other.float_)) &&
           text_ == other.text_;
  }

 private:
  ScriptValue(ValueKind kind, int64_t i, double f) : kind_(kind), int_(i), float_(f) {}
  void setNumber(ValueKind kind, int64_t i, double f) {
    kind_ = kind;
    int_ = i;
    float_ = f;
    if (!text_.empty()) text_.clear();
  }

  ValueKind kind_ = ValueKind::Empty;
  int64_t int_ = 0;
  double float_ = 0.0;
  std::string text_;
};

// Number and date texts shared by the conversions and the built-ins.
// Rounds to nearest, halves to even; throws ScriptError when the result leaves the 32-bit range or is not
// finite.
int32_t roundToInteger(double value);
// Parses a decimal number ("." as decimal point, optional sign, optional exponent, surrounding spaces
// allowed).
bool parseDecimal(std::string_view text, double& out);
// The shortest general form with up to 15 significant digits, "." as decimal point, "E" exponents
// (1E20, 1.5E-5).
std::string formatFloatGeneral(double value);
// A date as DD.MM.YYYY, followed by " H:MM:SS" when it has a time of day.
std::string formatDateValue(double days);

}  // namespace lu
