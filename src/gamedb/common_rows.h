// The property rows that many classes share: the five base properties and the fields that TLUElement holds
// for all classes (script texts, layer, mouse flags, position, tag). Each class table lists the ones its
// class has, in its own order. Used by the class files only.
#pragma once

#include "gamedb/property_rows.h"

namespace lu::rows {

using PT = PropertyType;

// The rows built with field<> only name a member and its type. The rows built with fieldWithSetter
// also pass the setter used for writing.
inline constexpr PropertyDef kKey = field<&TLUElement::Key>("Key", PT::Integer);
inline constexpr PropertyDef kId = field<&TLUElement::Id>("Id", PT::String);
// X and Y are spelled out because the element stores its position as the doubles rX and rY. The
// row reads the rounded X() (rX 2.5 reads as 2, halves to even) and writes through the virtual
// SetX, so a subclass can react.
inline constexpr PropertyDef kX{"X", PT::Integer,
                                [](const TLUElement& e) -> PropertyValue { return int64_t{e.X()}; },
                                [](TLUElement& e, const PropertyValue& v) { e.SetX(lowInt32(v)); }};
// Same as kX for the vertical position, through Y() and the virtual SetY.
inline constexpr PropertyDef kY{"Y", PT::Integer,
                                [](const TLUElement& e) -> PropertyValue { return int64_t{e.Y()}; },
                                [](TLUElement& e, const PropertyValue& v) { e.SetY(lowInt32(v)); }};
// The write goes through the virtual SetVis. The value is first cut to its low byte and then
// tested: an integer 256 becomes 0 and sets false, and 257 sets true.
inline constexpr PropertyDef kVis = fieldWithSetter<&TLUElement::Vis>(
    "Vis", PT::Boolean,
    [](TLUElement& e, const PropertyValue& v) { e.SetVis(static_cast<uint8_t>(valueToInteger(v)) != 0); });

// Writing through SetOrder widens the layer range of the element and its ancestors, which Render
// and ElementAt use to skip subtrees.
inline constexpr PropertyDef kOrder = fieldWithSetter<&TLUElement::Order>(
    "Order", PT::Integer, [](TLUElement& e, const PropertyValue& v) { e.SetOrder(lowInt32(v)); });
inline constexpr PropertyDef kTag = field<&TLUElement::Tag>("Tag", PT::String);
inline constexpr PropertyDef kNotSave = field<&TLUElement::NotSave>("NotSave", PT::Boolean);
inline constexpr PropertyDef kMousedVis = field<&TLUElement::MousedVis>("MousedVis", PT::Boolean);
inline constexpr PropertyDef kMousedNotVis = field<&TLUElement::MousedNotVis>("MousedNotVis", PT::Boolean);
inline constexpr PropertyDef kNoMsDURA = field<&TLUElement::NoMsDURA>("NoMsDURA", PT::Boolean);
inline constexpr PropertyDef kMsKeep = field<&TLUElement::MsKeep>("MsKeep", PT::Boolean);
inline constexpr PropertyDef kAutoInit = field<&TLUElement::AutoInit>("AutoInit", PT::Boolean);
// The unrounded stored position itself, unlike kX and kY, which go through X() and SetX.
inline constexpr PropertyDef kRX = field<&TLUElement::rX>("rX", PT::Real);
inline constexpr PropertyDef kRY = field<&TLUElement::rY>("rY", PT::Real);

// The event scripts, stored as text rows. Each class table lists only those its class exposes.
inline constexpr PropertyDef kExMouseMove = field<&TLUElement::exMouseMove>("exMouseMove", PT::String);
inline constexpr PropertyDef kExInit = field<&TLUElement::exInit>("exInit", PT::String);
inline constexpr PropertyDef kExMouseUp = field<&TLUElement::exMouseUp>("exMouseUp", PT::String);
inline constexpr PropertyDef kExVarRS = field<&TLUElement::exVarRS>("exVarRS", PT::String);
inline constexpr PropertyDef kExMouseOut = field<&TLUElement::exMouseOut>("exMouseOut", PT::String);
inline constexpr PropertyDef kExMouseIn = field<&TLUElement::exMouseIn>("exMouseIn", PT::String);
inline constexpr PropertyDef kExAfterLoad = field<&TLUElement::exAfterLoad>("exAfterLoad", PT::String);
inline constexpr PropertyDef kExMouseDown = field<&TLUElement::exMouseDown>("exMouseDown", PT::String);
inline constexpr PropertyDef kExUpdate = field<&TLUElement::exUpdate>("exUpdate", PT::String);
inline constexpr PropertyDef kExProcess = field<&TLUElement::exProcess>("exProcess", PT::String);
inline constexpr PropertyDef kExShow = field<&TLUElement::exShow>("exShow", PT::String);
inline constexpr PropertyDef kExRender = field<&TLUElement::exRender>("exRender", PT::String);

// A size row: reads the class's field, writes through the virtual SetSizeX / SetSizeY.
template <auto Member>
constexpr PropertyDef sizeX() {
  // Member is the class's own size field, since TLUElement has none. Reads come from that field.
  // Writes go to the virtual SetSizeX, which does nothing in the base, so the subclass's override
  // decides what is stored.
  return fieldWithSetter<Member>("SizeX", PT::Integer,
                                 [](TLUElement& e, const PropertyValue& v) { e.SetSizeX(lowInt32(v)); });
}
// Like sizeX, for the height, through SetSizeY.
template <auto Member>
constexpr PropertyDef sizeY() {
  return fieldWithSetter<Member>("SizeY", PT::Integer,
                                 [](TLUElement& e, const PropertyValue& v) { e.SetSizeY(lowInt32(v)); });
}

}  // namespace lu::rows
