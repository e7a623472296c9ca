// Listed properties of element classes: the type letters of the game file, the value type that scripts and
// tools exchange with elements, and one row per property with its accessor pair. Each element class declares
// its rows once, in list order (see *_rows in the class files); the game-file reader, the script binding and
// the saved-state writer all walk those same rows. Relies on nothing but the standard library.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "base/rounding.h"

namespace lu {

class TLUElement;

// The type letters of the property lists; the enumeration types carry their own names.
enum class PropertyType : uint8_t {
  Integer,       // I: 32-bit signed
  Cardinal,      // C: 32-bit unsigned
  Byte,          // Y: low 8 bits
  Word,          // W: low 16 bits
  Boolean,       // B
  TLUPosHor,     // phLeft, phCenter, phRight
  TLUPosVert,    // pvTop, pvCenter, pvBottom
  TLUShapeType,  // stBox, stCircle
  Real,          // R: 64-bit float
  Extended,      // X: extended real, stored in the game file as a 64-bit float too
  String,        // S: byte string
};

enum class PropertyKind : uint8_t { Integer, Enumeration, Float, String };

PropertyKind kindOf(PropertyType type);
// The letter or enumeration type name as the property lists write it: "I", "C", "Y", "W", "B", "TLUPosHor",
// "TLUPosVert", "TLUShapeType", "R", "X", "S".
std::string_view typeName(PropertyType type);
// Value names of an enumeration type in ordinal order ("false", "true" for Boolean); empty for other types.
std::span<const std::string_view> enumValueNames(PropertyType type);

// A property value: integers and enumeration ordinals as int64 (a Cardinal's full unsigned range fits),
// floats as double, strings as Windows-1251 bytes.
using PropertyValue = std::variant<int64_t, double, std::string>;

// Conversions used when a value of one alternative is assigned to a property of another kind: a float
// rounds half to even, a string is read as a decimal number (0 when it is not one), numbers are written out
// in their shortest decimal form.
int64_t valueToInteger(const PropertyValue& value);
double valueToFloat(const PropertyValue& value);
std::string valueToString(const PropertyValue& value);

using PropertyGetter = PropertyValue (*)(const TLUElement&);
using PropertySetter = void (*)(TLUElement&, const PropertyValue&);

// One listed property. The accessors take the element of the class whose table holds the row.
struct PropertyDef {
  const char* name;
  PropertyType type;
  PropertyGetter get;
  PropertySetter set;

  PropertyKind kind() const { return kindOf(type); }
  // A script text: the name begins with "ex".
  bool isScript() const;
  // An image or font reference: the name begins with "IM" in any case, or equals "FONT" in any case.
  bool isMediaReference() const;
};

// The ordered property list of one class, with a case-insensitive index by name.
class PropertyTable {
 public:
  PropertyTable(std::string_view className, std::span<const PropertyDef> rows);

  std::string_view className() const { return className_; }
  size_t size() const { return rows_.size(); }
  const PropertyDef& operator[](size_t index) const { return rows_[index]; }
  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }
  std::span<const PropertyDef> rows() const { return rows_; }

  // The row of that name, compared without regard to ASCII case; nullptr when the class lists none.
  const PropertyDef* find(std::string_view name) const;
  // The list position of that name, or -1.
  int indexOf(std::string_view name) const;

 private:
  std::string_view className_;
  std::span<const PropertyDef> rows_;
  std::unordered_map<std::string, size_t> byUpperName_;
};

}  // namespace lu
