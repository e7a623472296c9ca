// TLUAnim, TLUAnKey and TLUExAnim fields and property lists.
#include "gamedb/anim.h"

#include "gamedb/common_rows.h"

namespace lu {
namespace {

using rows::field;
using PT = PropertyType;
// Kept as a named array with static storage so that it can serve as a template argument of
// mediaName; a string literal cannot.
constexpr char kImBack[] = "ImBack";

// The rows follow the order in which an animation's values are listed. The static_assert after the
// table pins their number, so adding or removing a row means changing it too.
constexpr PropertyDef kAnimRows[] = {
    rows::kKey,
    rows::kId,
    rows::kX,
    rows::kY,
    rows::kVis,
    rows::mediaName<&TLUAnim::ImBack, kImBack>(),
    rows::sizeX<&TLUAnim::SizeX>(),
    rows::sizeY<&TLUAnim::SizeY>(),
    field<&TLUAnim::hxDrawFx>("hxDrawFx", PT::Cardinal),
    field<&TLUAnim::Agro>("Agro", PT::Integer),
    field<&TLUAnim::Modal>("Modal", PT::Boolean),
    rows::fieldWithSetter<&TLUAnim::Pos>("Pos", PT::Integer,
                                         [](TLUElement& e, const PropertyValue& v) {
                                           // Pos is written through the virtual SetFramePos, so a
                                           // behaviour subclass can take over the write; the model
                                           // only stores the value.
                                           static_cast<TLUAnim&>(e).SetFramePos(rows::lowInt32(v));
                                         }),
    rows::fieldWithSetter<&TLUAnim::Morph>("Morph", PT::Boolean,
                                           [](TLUElement& e, const PropertyValue& v) {
                                             auto& anim = static_cast<TLUAnim&>(e);
                                             // Morph is stored before the rebuild so that
                                             // RebuildFrames sees the new value.
                                             rows::assignField(anim.Morph, v);
                                             anim.RebuildFrames();
                                           }),
    field<&TLUAnim::Rep>("Rep", PT::Boolean),
    field<&TLUAnim::ShowAn>("ShowAn", PT::Boolean),
    field<&TLUAnim::Active>("Active", PT::Boolean),
    field<&TLUAnim::exStop>("exStop", PT::String),
    field<&TLUAnim::exStart>("exStart", PT::String),
    field<&TLUAnim::exAnim>("exAnim", PT::String),
    rows::kExInit,
    rows::kExUpdate,
    rows::kOrder,
    field<&TLUAnim::Angle>("Angle", PT::Extended),
    rows::kExVarRS,
    field<&TLUAnim::Interpol>("Interpol", PT::Boolean),
    rows::kTag,
    rows::kNotSave,
    rows::kExProcess,
};
static_assert(std::size(kAnimRows) == 28, "an animation lists 28 values");

// Besides the rows every element shares, a key has only Count and Morph.
constexpr PropertyDef kAnKeyRows[] = {
    rows::kKey,
    rows::kId,
    rows::kX,
    rows::kY,
    rows::kVis,
    rows::fieldWithSetter<&TLUAnKey::Count>("Count", PT::Word,
                                            [](TLUElement& e, const PropertyValue& v) {
                                              auto& key = static_cast<TLUAnKey&>(e);
                                              rows::assignField(key.Count, v);
                                              // Count sets how long the key lasts, so the
                                              // animation's frames are rebuilt. A key whose parent
                                              // is not an animation only stores the value.
                                              if (TLUAnim* anim = key.animation()) anim->RebuildFrames();
                                            }),
    field<&TLUAnKey::Morph>("Morph", PT::Boolean),
    rows::kNotSave,
};
static_assert(std::size(kAnKeyRows) == 8, "an animation key lists 8 values");

constexpr PropertyDef kExAnimRows[] = {
    rows::kKey,
    rows::kId,
    rows::kX,
    rows::kY,
    rows::kVis,
    field<&TLUExAnim::PosHor>("PosHor", PT::TLUPosHor),
    field<&TLUExAnim::PosVert>("PosVert", PT::TLUPosVert),
    rows::fieldWithSetter<&TLUExAnim::obAnim>("obAnim", PT::Integer,
                                              [](TLUElement& e, const PropertyValue& v) {
                                                // obAnim, like Pos below, goes through a virtual
                                                // setter rather than a plain field write.
                                                static_cast<TLUExAnim&>(e).SetObAnim(rows::lowInt32(v));
                                              }),
    rows::fieldWithSetter<&TLUExAnim::Pos>("Pos", PT::Integer,
                                           [](TLUElement& e, const PropertyValue& v) {
                                             static_cast<TLUExAnim&>(e).SetFramePos(rows::lowInt32(v));
                                           }),
    field<&TLUExAnim::Rep>("Rep", PT::Boolean),
    field<&TLUExAnim::Active>("Active", PT::Boolean),
    rows::kExVarRS,
    rows::kTag,
    rows::kNotSave,
};
static_assert(std::size(kExAnimRows) == 14, "an embedded animation lists 14 values");

}  // namespace

// Every animation starts with MousedNotVis set; the other fields keep the defaults from their
// declarations.
TLUAnim::TLUAnim(TLUElement* parent) : TLUElement(parent) { MousedNotVis = true; }

// Built once on the first call from the rows above and shared by every animation.
const PropertyTable& TLUAnim::propertyTable() {
  static const PropertyTable table("TLUAnim", kAnimRows);
  return table;
}

const PropertyTable& TLUAnKey::propertyTable() {
  static const PropertyTable table("TLUAnKey", kAnKeyRows);
  return table;
}

// The parent cast to TLUAnim; null when the key has no parent or its parent is of another class.
TLUAnim* TLUAnKey::animation() const { return dynamic_cast<TLUAnim*>(parent()); }

// A key reports its animation's size, and 0 when it has no animation.
int32_t TLUAnKey::GetSizeX() const {
  const TLUAnim* anim = animation();
  return anim != nullptr ? anim->GetSizeX() : 0;
}

int32_t TLUAnKey::GetSizeY() const {
  const TLUAnim* anim = animation();
  return anim != nullptr ? anim->GetSizeY() : 0;
}

// The element reads the record first, so Count and Morph are set before the animation rebuilds its
// frames.
void TLUAnKey::loadRecord(std::string_view data, bool keepKeys, GameFileContext& context) {
  TLUElement::loadRecord(data, keepKeys, context);
  if (TLUAnim* anim = animation()) anim->RebuildFrames();
}

const PropertyTable& TLUExAnim::propertyTable() {
  static const PropertyTable table("TLUExAnim", kExAnimRows);
  return table;
}

}  // namespace lu
