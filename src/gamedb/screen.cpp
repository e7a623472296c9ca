// TLUScreen and TLUExScreen fields and property lists.
#include "gamedb/screen.h"

#include "gamedb/common_rows.h"

namespace lu {
namespace {

using rows::field;
using PT = PropertyType;
// A named array rather than a literal, because a string literal cannot be a template argument;
// mediaName takes it as the row's property name.
constexpr char kImBack[] = "ImBack";

// Row order is the order in which the saved-state writer emits a screen's listed properties, so
// reordering rows changes the bytes of saved files. Loading matches records by name, so files
// saved in the old order still load.
constexpr PropertyDef kScreenRows[] = {
    rows::kKey,
    rows::kId,
    rows::kX,
    rows::kY,
    rows::kVis,
    rows::mediaName<&TLUScreen::ImBack, kImBack>(),
    rows::sizeX<&TLUScreen::SizeX>(),
    rows::sizeY<&TLUScreen::SizeY>(),
    field<&TLUScreen::hxDrawFx>("hxDrawFx", PT::Cardinal),
    field<&TLUScreen::Agro>("Agro", PT::Integer),
    field<&TLUScreen::Modal>("Modal", PT::Boolean),
    rows::kExInit,
    rows::kExAfterLoad,
    rows::kExUpdate,
    rows::kExProcess,
    rows::kOrder,
    rows::kExVarRS,
    rows::kExShow,
    rows::kTag,
    field<&TLUScreen::AllwaysLoad>("AllwaysLoad", PT::Boolean),
    rows::kNotSave,
    rows::kExRender,
    rows::kAutoInit,
};
// Pins the row count, so that adding or removing a row without updating this number fails to
// compile.
static_assert(std::size(kScreenRows) == 23, "a screen lists 23 values");

// Unlike a screen, an embedded screen lists no size rows; obScreen is a plain Integer row.
constexpr PropertyDef kExScreenRows[] = {
    rows::kKey,
    rows::kId,
    rows::kX,
    rows::kY,
    rows::kVis,
    field<&TLUExScreen::PosHor>("PosHor", PT::TLUPosHor),
    field<&TLUExScreen::PosVert>("PosVert", PT::TLUPosVert),
    field<&TLUExScreen::obScreen>("obScreen", PT::Integer),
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
    field<&TLUExScreen::Modal>("Modal", PT::Boolean),
    rows::kExShow,
    rows::kTag,
    rows::kNotSave,
    field<&TLUExScreen::Processing>("Processing", PT::Boolean),
};
static_assert(std::size(kExScreenRows) == 23, "an embedded screen lists 23 values");

}  // namespace

TLUScreen::TLUScreen(TLUElement* parent) : TLUElement(parent) {
  MousedNotVis = true;  // an invisible screen is still hit-tested and processed
}

// Built once on first call, as a function-local static, and shared by every screen. The
// saved-state walk caches saved names by this table's address, so there must be exactly one table
// per class.
const PropertyTable& TLUScreen::propertyTable() {
  static const PropertyTable table("TLUScreen", kScreenRows);
  return table;
}

TLUExScreen::TLUExScreen(TLUElement* parent) : TLUElement(parent) {}

const PropertyTable& TLUExScreen::propertyTable() {
  static const PropertyTable table("TLUExScreen", kExScreenRows);
  return table;
}

}  // namespace lu
