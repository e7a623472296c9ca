// Building blocks for the property tables of the element classes: a row that reads and writes one field
// directly, converting between the field's C++ type and PropertyValue by the property's kind. Integer fields
// keep the low bits of what they are given (8 for a Byte, 16 for a Word, 32 for Cardinal and Integer),
// Booleans the truth of the low byte, enumerations the low byte as the ordinal; script texts are prepared by
// the element's tree.
// Used by the class files (element.cpp, db.cpp, image.cpp ...) only.
#pragma once

#include <string>
#include <type_traits>

#include "gamedb/element.h"
#include "gamedb/property.h"

namespace lu::rows {

template <auto Member>
struct MemberTraits;
template <class C, class T, T C::*M>
struct MemberTraits<M> {
  using Class = C;
  using Type = T;
};

template <class T>
PropertyValue fieldToValue(const T& field) {
  if constexpr (std::is_same_v<T, ScriptText>) {
    return field.raw;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return field;
  } else if constexpr (std::is_same_v<T, bool>) {
    return int64_t{field ? 1 : 0};
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(field));
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<int64_t>(field);
  } else {
    static_assert(std::is_floating_point_v<T>);
    return static_cast<double>(field);
  }
}

template <class T>
void assignField(T& field, const PropertyValue& value) {
  static_assert(!std::is_same_v<T, ScriptText>, "script texts are set through assignScript");
  if constexpr (std::is_same_v<T, std::string>) {
    field = valueToString(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    field = static_cast<uint8_t>(valueToInteger(value)) != 0;
  } else if constexpr (std::is_enum_v<T>) {
    field = static_cast<T>(static_cast<std::underlying_type_t<T>>(valueToInteger(value)));
  } else if constexpr (std::is_integral_v<T>) {
    field = static_cast<T>(valueToInteger(value));  // modular: keeps the low bits
  } else {
    static_assert(std::is_floating_point_v<T>);
    field = static_cast<T>(valueToFloat(value));
  }
}

template <auto Member>
PropertyValue getMember(const TLUElement& element) {
  using Class = typename MemberTraits<Member>::Class;
  return fieldToValue(static_cast<const Class&>(element).*Member);
}

// A script text keeps the raw text and the form its tree's preparer makes of it, once, here.
inline void assignScript(TLUElement& element, ScriptText& field, const PropertyValue& value) {
  field.raw = valueToString(value);
  field.prepared = element.services().prepareScript(field.raw);
}

template <auto Member>
void setMember(TLUElement& element, const PropertyValue& value) {
  using Class = typename MemberTraits<Member>::Class;
  auto& field = static_cast<Class&>(element).*Member;
  if constexpr (std::is_same_v<typename MemberTraits<Member>::Type, ScriptText>) {
    assignScript(element, field, value);
  } else {
    assignField(field, value);
  }
}

// A row that reads and writes the field directly.
template <auto Member>
constexpr PropertyDef field(const char* name, PropertyType type) {
  return PropertyDef{name, type, &getMember<Member>, &setMember<Member>};
}

// A row that reads the field directly and writes through `setter` (a setter with side effects).
template <auto Member>
constexpr PropertyDef fieldWithSetter(const char* name, PropertyType type, PropertySetter setter) {
  return PropertyDef{name, type, &getMember<Member>, setter};
}

// The int32 view of a value, keeping its low 32 bits.
inline int32_t lowInt32(const PropertyValue& value) { return static_cast<int32_t>(valueToInteger(value)); }

}  // namespace lu::rows

namespace lu::rows {

// The 24-bit colour part (hxColor...) of a 32-bit colour field: reading masks the alpha off, writing keeps
// it.
template <auto Colour>
constexpr PropertyDef colourPart(const char* name) {
  using Class = typename MemberTraits<Colour>::Class;
  return PropertyDef{name, PropertyType::Cardinal,
                     [](const TLUElement& e) -> PropertyValue {
                       return int64_t{static_cast<const Class&>(e).*Colour & 0xFFFFFFu};
                     },
                     [](TLUElement& e, const PropertyValue& v) {
                       uint32_t& colour = static_cast<Class&>(e).*Colour;
                       colour =
                           (colour & 0xFF000000u) | (static_cast<uint32_t>(valueToInteger(v)) & 0xFFFFFFu);
                     }};
}

// The alpha byte (hxTrans...) of a 32-bit colour field: 255 is opaque.
template <auto Colour>
constexpr PropertyDef alphaPart(const char* name) {
  using Class = typename MemberTraits<Colour>::Class;
  return PropertyDef{name, PropertyType::Byte,
                     [](const TLUElement& e) -> PropertyValue {
                       return int64_t{static_cast<const Class&>(e).*Colour >> 24};
                     },
                     [](TLUElement& e, const PropertyValue& v) {
                       uint32_t& colour = static_cast<Class&>(e).*Colour;
                       colour =
                           (colour & 0xFFFFFFu) | (uint32_t{static_cast<uint8_t>(valueToInteger(v))} << 24);
                     }};
}

// An image or font name: stored, then handed to the tree's media-name hook. `Name` is the property's name.
template <auto Member, const char* Name>
constexpr PropertyDef mediaName() {
  using Class = typename MemberTraits<Member>::Class;
  return fieldWithSetter<Member>(Name, PropertyType::String, [](TLUElement& e, const PropertyValue& v) {
    std::string& stored = static_cast<Class&>(e).*Member;
    stored = valueToString(v);
    e.services().notifyMediaName(e, Name, stored);
  });
}

}  // namespace lu::rows
