// Property types, value conversions and the per-class property index.
#include "gamedb/property.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/text_encoding.h"

namespace lu {
namespace {

// A name's index is its stored ordinal. Both JSON directions depend on this order, so changing it
// changes how every file converts.
constexpr std::array<std::string_view, 2> kBooleanNames = {"false", "true"};
constexpr std::array<std::string_view, 3> kPosHorNames = {"phLeft", "phCenter", "phRight"};
constexpr std::array<std::string_view, 3> kPosVertNames = {"pvTop", "pvCenter", "pvBottom"};
constexpr std::array<std::string_view, 2> kShapeTypeNames = {"stBox", "stCircle"};

// Only ASCII letters are raised. Other Windows-1251 bytes stay as they are, so property lookups
// ignore case for ASCII letters only.
std::string asciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && cp1251EqualNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

// Groups the types by how their value is held and converted: whole number, enumeration ordinal,
// double or text.
PropertyKind kindOf(PropertyType type) {
  switch (type) {
    case PropertyType::Integer:
    case PropertyType::Cardinal:
    case PropertyType::Byte:
    case PropertyType::Word:
      return PropertyKind::Integer;
    case PropertyType::Boolean:
    case PropertyType::TLUPosHor:
    case PropertyType::TLUPosVert:
    case PropertyType::TLUShapeType:
      return PropertyKind::Enumeration;
    case PropertyType::Real:
    case PropertyType::Extended:
      return PropertyKind::Float;
    case PropertyType::String:
      return PropertyKind::String;
  }
  // Reached only for a value outside the listed enumerators.
  return PropertyKind::Integer;
}

// Short type names used in messages, such as the packer's "not a value of" error.
std::string_view typeName(PropertyType type) {
  switch (type) {
    case PropertyType::Integer:
      return "I";
    case PropertyType::Cardinal:
      return "C";
    case PropertyType::Byte:
      return "Y";
    case PropertyType::Word:
      return "W";
    case PropertyType::Boolean:
      return "B";
    case PropertyType::TLUPosHor:
      return "TLUPosHor";
    case PropertyType::TLUPosVert:
      return "TLUPosVert";
    case PropertyType::TLUShapeType:
      return "TLUShapeType";
    case PropertyType::Real:
      return "R";
    case PropertyType::Extended:
      return "X";
    case PropertyType::String:
      return "S";
  }
  return "?";
}

std::span<const std::string_view> enumValueNames(PropertyType type) {
  switch (type) {
    case PropertyType::Boolean:
      return kBooleanNames;
    case PropertyType::TLUPosHor:
      return kPosHorNames;
    case PropertyType::TLUPosVert:
      return kPosVertNames;
    case PropertyType::TLUShapeType:
      return kShapeTypeNames;
    default:
      // An empty list makes the dumper print a plain number for any non-enumeration type.
      return {};
  }
}

// A double is rounded half to even, so 2.5 gives 2. Text may start with one '+' and must be
// entirely a decimal number: "+12" gives 12, while "12a", "" and out-of-range numbers give 0.
int64_t valueToInteger(const PropertyValue& value) {
  if (const int64_t* integer = std::get_if<int64_t>(&value)) return *integer;
  if (const double* real = std::get_if<double>(&value)) return roundHalfEven(*real);
  const std::string& text = std::get<std::string>(value);
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int64_t result = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 0;
  return result;
}

// The whole text must parse, or the result is 0.0. from_chars accepts "1e3" as 1000 but rejects a
// leading '+', so "+1" gives 0.0.
double valueToFloat(const PropertyValue& value) {
  if (const double* real = std::get_if<double>(&value)) return *real;
  if (const int64_t* integer = std::get_if<int64_t>(&value)) return static_cast<double>(*integer);
  const std::string& text = std::get<std::string>(value);
  double result = 0.0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (error != std::errc() || end != text.data() + text.size()) return 0.0;
  return result;
}

std::string valueToString(const PropertyValue& value) {
  if (const std::string* text = std::get_if<std::string>(&value)) return *text;
  // 64 characters fit any int64 and the shortest round-trip form of any double, which is what
  // to_chars writes by default.
  char buffer[64];
  std::to_chars_result result{};
  if (const int64_t* integer = std::get_if<int64_t>(&value)) {
    result = std::to_chars(buffer, buffer + sizeof buffer, *integer);
  } else {
    result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value));
  }
  return std::string(buffer, result.ptr);
}

// Matches a lowercase "ex" prefix only, case-sensitively, unlike the media check below.
bool PropertyDef::isScript() const {
  std::string_view text = name;
  return text.size() >= 2 && text[0] == 'e' && text[1] == 'x';
}

// Ignores case: names starting with "IM" (imImage, ImBack) and the exact name "FONT" count.
bool PropertyDef::isMediaReference() const {
  return startsWithNoCase(name, "IM") || cp1251EqualNoCase(name, "FONT");
}

// The table refers to `rows` without copying them, so the rows must outlive it; the static arrays
// of each class do. With duplicate names, emplace keeps the first index.
PropertyTable::PropertyTable(std::string_view className, std::span<const PropertyDef> rows)
    : className_(className), rows_(rows) {
  for (size_t i = 0; i < rows_.size(); ++i) byUpperName_.emplace(asciiUpper(rows_[i].name), i);
}

const PropertyDef* PropertyTable::find(std::string_view name) const {
  int index = indexOf(name);
  return index < 0 ? nullptr : &rows_[static_cast<size_t>(index)];
}

// The query is raised the same way as the keys, so "scale" finds "Scale". An absent name gives -1.
int PropertyTable::indexOf(std::string_view name) const {
  auto it = byUpperName_.find(asciiUpper(name));
  return it == byUpperName_.end() ? -1 : static_cast<int>(it->second);
}

}  // namespace lu
