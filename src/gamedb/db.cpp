// TLUDB fields and property list.
#include "gamedb/db.h"

#include "gamedb/common_rows.h"

namespace lu {
namespace {

using rows::field;
using rows::fieldWithSetter;
using PT = PropertyType;

// A text value with an effect: stored, then announced to the root with the value it replaced.
template <auto Member, RootValue Which>
void setRootText(TLUElement& element, const PropertyValue& value) {
  // The cast holds because these setters appear only in TLUDB's own table.
  auto& db = static_cast<TLUDB&>(element);
  // The old text is moved out before the store so rootValueSet can receive it. For example,
  // replacing FileRS "a.rs" with "b.rs" calls rootValueSet(FileRS, "a.rs").
  const std::string previous = std::move(db.*Member);
  db.*Member = valueToString(value);
  db.rootValueSet(Which, previous);
}

// For the numeric and boolean root values, the field is stored and the root is told with an empty
// previous value.
template <auto Member, RootValue Which>
void setRootNumber(TLUElement& element, const PropertyValue& value) {
  auto& db = static_cast<TLUDB&>(element);
  rows::assignField(db.*Member, value);
  db.rootValueSet(Which, {});
}

// A String row whose write stores the text and then calls rootValueSet.
template <auto Member, RootValue Which>
constexpr PropertyDef rootText(const char* name) {
  return fieldWithSetter<Member>(name, PT::String, &setRootText<Member, Which>);
}

// The root's values in its listed order, base rows first. RootValue is declared in the order its
// entries appear here.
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
    rootText<&TLUDB::FileRS, RootValue::FileRS>("FileRS"),
    rootText<&TLUDB::FileFonts, RootValue::FileFonts>("FileFonts"),
    field<&TLUDB::hxTransLev>("hxTransLev", PT::Byte),
    rootText<&TLUDB::DefLang, RootValue::DefLang>("DefLang"),
    rootText<&TLUDB::Lang, RootValue::Lang>("Lang"),
    field<&TLUDB::LoadingScreen>("LoadingScreen", PT::Integer),
    rows::kNotSave,
    field<&TLUDB::exLoadImProcess>("exLoadImProcess", PT::String),
    rootText<&TLUDB::IniFile, RootValue::IniFile>("IniFile"),
    rootText<&TLUDB::SoundFile, RootValue::SoundFile>("SoundFile"),
    field<&TLUDB::exKeyDown>("exKeyDown", PT::String),
    field<&TLUDB::exExit>("exExit", PT::String),
    rows::kExMouseMove,
    fieldWithSetter<&TLUDB::MaxMem>("MaxMem", PT::Integer, &setRootNumber<&TLUDB::MaxMem, RootValue::MaxMem>),
    field<&TLUDB::exCheat>("exCheat", PT::String),
    field<&TLUDB::Cheats>("Cheats", PT::String),
    field<&TLUDB::SaveErr>("SaveErr", PT::Boolean),
    field<&TLUDB::exSetScreen>("exSetScreen", PT::String),
    fieldWithSetter<&TLUDB::AlwaysLoadIm>("AlwaysLoadIm", PT::Boolean,
                                          &setRootNumber<&TLUDB::AlwaysLoadIm, RootValue::AlwaysLoadIm>),
};
// Guards the row count when rows are added or removed.
static_assert(std::size(kRows) == 33, "the game root lists 33 values");

}  // namespace

// A null parent makes the base build a root. The root owns the TreeServices, points root_ at
// itself and keeps Vis false.
TLUDB::TLUDB() : TLUElement(nullptr) {}

namespace {
// Depth-first over the whole subtree, the root included.
void clearInited(TLUElement& element) {
  element.inited = false;
  for (TLUElement* child : element.children()) clearInited(*child);
}
}  // namespace

// The model only stores. A running game's root overrides this to open the named files.
void TLUDB::rootValueSet(RootValue, std::string_view) {}

// Init returns at once for an element already inited, so clearing the flags first is what lets the
// whole pass run again.
void TLUDB::Reinit() {
  clearInited(*this);
  Init();
}

// Built once, on the first call.
const PropertyTable& TLUDB::propertyTable() {
  static const PropertyTable table("TLUDB", kRows);
  return table;
}

}  // namespace lu
