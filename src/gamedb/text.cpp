// TLUText property list.
#include "gamedb/text.h"

#include "gamedb/common_rows.h"

namespace lu {
namespace {

using rows::field;
using PT = PropertyType;
// Kept as a named array so it can be passed as mediaName's template argument; a string literal
// cannot be.
constexpr char kFont[] = "Font";

// Each gradient end is split into colour and alpha rows over the same field, colour1 or colour2. A
// text is saved by RX and RY, not X and Y, and its string rows are written as Text records in list
// order.
constexpr PropertyDef kRows[] = {
    rows::kKey,
    rows::kId,
    rows::kX,
    rows::kY,
    rows::kVis,
    field<&TLUText::hxDrawFx>("hxDrawFx", PT::Cardinal),
    rows::colourPart<&TLUText::colour1>("hxColor1"),
    rows::alphaPart<&TLUText::colour1>("hxTrans1"),
    rows::colourPart<&TLUText::colour2>("hxColor2"),
    rows::alphaPart<&TLUText::colour2>("hxTrans2"),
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
    rows::sizeX<&TLUText::SizeX>(),
    rows::sizeY<&TLUText::SizeY>(),
    rows::mediaName<&TLUText::Font, kFont>(),
    field<&TLUText::PosHor>("PosHor", PT::TLUPosHor),
    field<&TLUText::PosVert>("PosVert", PT::TLUPosVert),
    field<&TLUText::TextId>("TextId", PT::String),
    field<&TLUText::AutoEnter>("AutoEnter", PT::Boolean),
    field<&TLUText::EnEnter>("EnEnter", PT::Boolean),
    field<&TLUText::AutoScale>("AutoScale", PT::Boolean),
    field<&TLUText::Interval>("Interval", PT::Real),
    field<&TLUText::Text>("Text", PT::String),
    field<&TLUText::Scale>("Scale", PT::Real),
    rows::kTag,
    rows::kNotSave,
    field<&TLUText::hxShadColor>("hxShadColor", PT::Cardinal),
    field<&TLUText::Emboss>("Emboss", PT::Boolean),
    field<&TLUText::Shadow>("Shadow", PT::Boolean),
    field<&TLUText::Uni>("Uni", PT::Boolean),
};
// Keeps the row count in step with the list; a changed list fails to compile until this is
// updated.
static_assert(std::size(kRows) == 44, "a text lists 44 values");

}  // namespace

// Built once and shared by all texts, so the table's address can identify the class.
const PropertyTable& TLUText::propertyTable() {
  static const PropertyTable table("TLUText", kRows);
  return table;
}

}  // namespace lu
