// TLUShape property list.
#include "gamedb/shape.h"

#include "gamedb/common_rows.h"

namespace lu {
namespace {

using rows::field;
using PT = PropertyType;

// hxColor and hxTrans both read and write the one colour field: the low 24 bits and the top byte.
// A shape saves RX and RY in its state, not X and Y.
constexpr PropertyDef kRows[] = {
    rows::kKey,
    rows::kId,
    rows::kX,
    rows::kY,
    rows::kVis,
    field<&TLUShape::hxDrawFx>("hxDrawFx", PT::Cardinal),
    rows::colourPart<&TLUShape::colour>("hxColor"),
    rows::alphaPart<&TLUShape::colour>("hxTrans"),
    rows::kMousedNotVis,
    rows::kExVarRS,
    rows::kExInit,
    rows::kExAfterLoad,
    rows::kExMouseIn,
    rows::kExMouseOut,
    rows::kExMouseMove,
    rows::kExMouseDown,
    rows::kExMouseUp,
    rows::kExUpdate,
    rows::kExProcess,
    rows::kMousedVis,
    rows::kNoMsDURA,
    rows::kOrder,
    rows::kRX,
    rows::kRY,
    rows::sizeX<&TLUShape::SizeX>(),
    rows::sizeY<&TLUShape::SizeY>(),
    rows::kTag,
    rows::kNotSave,
    field<&TLUShape::Crop>("Crop", PT::Boolean),
    field<&TLUShape::ShapeType>("ShapeType", PT::TLUShapeType),
    field<&TLUShape::Par1>("Par1", PT::Real),
    field<&TLUShape::Par2>("Par2", PT::Real),
    field<&TLUShape::Par3>("Par3", PT::Real),
};
// Fails the build when a row is added or dropped without updating the count.
static_assert(std::size(kRows) == 33, "a shape lists 33 values");

}  // namespace

// One shared table for all shapes; its address is the saved-state walk's cache key for the class.
const PropertyTable& TLUShape::propertyTable() {
  static const PropertyTable table("TLUShape", kRows);
  return table;
}

}  // namespace lu
