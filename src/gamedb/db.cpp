// TLUDB fields and property list.
#include "gamedb/db.h"

#include "gamedb/common_rows.h"

namespace lu {
namespace {

using rows::field;
using PT = PropertyType;

constexpr PropertyDef kRows[] = {
    rows::kKey,
    rows::kId,
    rows::kX,
    rows::kY,
    rows::kVis,
    field<&TLUDB::CurKey>("CurKey", PT::Integer),
    field<&TLUDB::InitScreen>("InitScreen", PT::Integer),
    rows::kExVarRS,
    rows::kExInit,
    rows::kExAfterLoad,
    rows::kExMouseDown,
    rows::kExMouseUp,
    rows::kExUpdate,
    rows::kExProcess,
    field<&TLUDB::FileRS>("FileRS", PT::String),
    field<&TLUDB::FileFonts>("FileFonts", PT::String),
    field<&TLUDB::hxTransLev>("hxTransLev", PT::Byte),
    field<&TLUDB::DefLang>("DefLang", PT::String),
    field<&TLUDB::Lang>("Lang", PT::String),
    field<&TLUDB::LoadingScreen>("LoadingScreen", PT::Integer),
    rows::kNotSave,
    field<&TLUDB::exLoadImProcess>("exLoadImProcess", PT::String),
    field<&TLUDB::IniFile>("IniFile", PT::String),
    field<&TLUDB::SoundFile>("SoundFile", PT::String),
    field<&TLUDB::exKeyDown>("exKeyDown", PT::String),
    field<&TLUDB::exExit>("exExit", PT::String),
    rows::kExMouseMove,
    field<&TLUDB::MaxMem>("MaxMem", PT::Integer),
    field<&TLUDB::exCheat>("exCheat", PT::String),
    field<&TLUDB::Cheats>("Cheats", PT::String),
    field<&TLUDB::SaveErr>("SaveErr", PT::Boolean),
    field<&TLUDB::exSetScreen>("exSetScreen", PT::String),
    field<&TLUDB::AlwaysLoadIm>("AlwaysLoadIm", PT::Boolean),
};
static_assert(std::size(kRows) == 33, "the game root lists 33 values");

}  // namespace

TLUDB::TLUDB() : TLUElement(nullptr) {}

namespace {
void clearInited(TLUElement& element) {
  element.inited = false;
  for (TLUElement* child : element.children()) clearInited(*child);
}
}  // namespace

void TLUDB::Reinit() {
  clearInited(*this);
  Init();
}

const PropertyTable& TLUDB::propertyTable() {
  static const PropertyTable table("TLUDB", kRows);
  return table;
}

}  // namespace lu
