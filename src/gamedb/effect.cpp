// TLUEffect property list.
#include "gamedb/effect.h"

#include "gamedb/common_rows.h"

namespace lu {
namespace {

using rows::field;
using PT = PropertyType;

// The effect's rows in its class's listed order: the five base rows, then its own fields mixed
// with the shared script and layer rows.
constexpr PropertyDef kRows[] = {
    rows::kKey,
    rows::kId,
    rows::kX,
    rows::kY,
    rows::kVis,
    field<&TLUEffect::EffectFN>("EffectFN", PT::String),
    field<&TLUEffect::DAnim>("DAnim", PT::Real),
    field<&TLUEffect::Active>("Active", PT::Boolean),
    rows::kExInit,
    rows::kExAfterLoad,
    rows::kExUpdate,
    rows::kExProcess,
    field<&TLUEffect::hxColor>("hxColor", PT::Cardinal),
    rows::kOrder,
    rows::kExVarRS,
    rows::kTag,
    rows::kNotSave,
    field<&TLUEffect::exStart>("exStart", PT::String),
};
// Guards the row count when rows change.
static_assert(std::size(kRows) == 18, "an effect lists 18 values");

}  // namespace

// Built once, on the first call, and shared by every effect.
const PropertyTable& TLUEffect::propertyTable() {
  static const PropertyTable table("TLUEffect", kRows);
  return table;
}

}  // namespace lu
