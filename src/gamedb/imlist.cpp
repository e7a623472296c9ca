// TLUImList fields, property list and cell size.
#include "gamedb/imlist.h"

#include <algorithm>

#include "gamedb/common_rows.h"

namespace lu {
namespace {

using rows::field;
using PT = PropertyType;

// A grid setting: stored, then the cell size follows.
template <int32_t TLUImList::*Member>
constexpr PropertyDef gridSetting(const char* name) {
  // Stores the low 32 bits and then recomputes the cell size. Because values arrive in list order,
  // the last recompute during reading sees every grid setting already read.
  return rows::fieldWithSetter<Member>(name, PT::Integer, [](TLUElement& e, const PropertyValue& v) {
    auto& list = static_cast<TLUImList&>(e);
    list.*Member = rows::lowInt32(v);
    list.recomputeCellSize();
  });
}

// A derived value: readable, but what is written is dropped.
template <int32_t TLUImList::*Member>
constexpr PropertyDef derived(const char* name) {
  // The file value, or a script's write, is dropped; reading returns the field, which only
  // recomputeCellSize sets.
  return rows::fieldWithSetter<Member>(name, PT::Integer, [](TLUElement&, const PropertyValue&) {});
}

constexpr PropertyDef kRows[] = {
    rows::kKey,
    rows::kId,
    rows::kX,
    rows::kY,
    rows::kVis,
    gridSetting<&TLUImList::RowCount>("RowCount"),
    gridSetting<&TLUImList::ColCount>("ColCount"),
    gridSetting<&TLUImList::Space>("Space"),
    rows::fieldWithSetter<&TLUImList::ScrollPos>("ScrollPos", PT::Integer,
                                                 [](TLUElement& e, const PropertyValue& v) {
                                                   // Goes through the virtual setter, so a subclass can
                                                   // adjust the position instead of storing it as
                                                   // given.
                                                   static_cast<TLUImList&>(e).SetScrollPos(rows::lowInt32(v));
                                                 }),
    rows::sizeX<&TLUImList::SizeX>(),
    rows::sizeY<&TLUImList::SizeY>(),
    derived<&TLUImList::ElWidth>("ElWidth"),
    derived<&TLUImList::ElHeight>("ElHeight"),
    field<&TLUImList::Scale>("Scale", PT::Real),
    rows::kExInit,
    rows::kExAfterLoad,
    rows::kExUpdate,
    rows::kExProcess,
    rows::kOrder,
    rows::kExVarRS,
    rows::kTag,
    rows::kNotSave,
    rows::kExMouseIn,
    rows::kExMouseOut,
    rows::kExMouseDown,
};
static_assert(std::size(kRows) == 25, "an image list lists 25 values");

}  // namespace

// Image lists start with NoMsDURA set, unlike the base default.
TLUImList::TLUImList(TLUElement* parent) : TLUElement(parent) { NoMsDURA = true; }

const PropertyTable& TLUImList::propertyTable() {
  static const PropertyTable table("TLUImList", kRows);
  return table;
}

void TLUImList::SetSizeX(int32_t size) {
  SizeX = size;
  recomputeCellSize();
}

void TLUImList::SetSizeY(int32_t size) {
  SizeY = size;
  recomputeCellSize();
}

// Example: SizeX 100, ColCount 3, Space 5 gives (100 - 2*5) / 3 = 30. Division truncates, so SizeX
// 101 also gives 30. SizeX 4 gives (4 - 10) / 3 = -2, which is clamped to 0.
void TLUImList::recomputeCellSize() {
  ElWidth = 0;
  ElHeight = 0;
  // A zero count would divide by zero, so both cell sizes stay 0 until both counts are set.
  if (ColCount != 0 && RowCount != 0) {
    // In 64 bits: a damaged file may hold counts and sizes whose products overflow 32 bits.
    const int64_t width = (int64_t{SizeX} - (int64_t{ColCount} - 1) * Space) / ColCount;
    const int64_t height = (int64_t{SizeY} - (int64_t{RowCount} - 1) * Space) / RowCount;
    ElWidth = static_cast<int32_t>(std::clamp<int64_t>(width, 0, INT32_MAX));
    ElHeight = static_cast<int32_t>(std::clamp<int64_t>(height, 0, INT32_MAX));
  }
  // Writes the scroll position again so the virtual setter can re-check it against the new cell
  // size.
  SetScrollPos(ScrollPos);
}

}  // namespace lu
