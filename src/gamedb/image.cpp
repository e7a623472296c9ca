// TLUImage fields and property list.
#include "gamedb/image.h"

#include "gamedb/common_rows.h"

namespace lu {
namespace {

using rows::field;
using PT = PropertyType;
// A named array, because mediaName takes the property name as a template argument and a string
// literal cannot be one.
constexpr char kImImage[] = "imImage";

// A real property kept as a whole number of thousandths.
template <int32_t TLUImage::*Member>
constexpr PropertyDef thousandths(const char* name) {
  // Reading divides the stored whole number by 1000. Writing multiplies by 1000 and rounds half to
  // even; for example, Angle 90.25 is stored as 90250 and read back as 90.25.
  return PropertyDef{
      name, PT::Extended,
      [](const TLUElement& e) -> PropertyValue { return static_cast<const TLUImage&>(e).*Member / 1000.0; },
      [](TLUElement& e, const PropertyValue& v) {
        static_cast<TLUImage&>(e).*Member = roundHalfEven(valueToFloat(v) * 1000.0);
      }};
}

// The order is the record order: the reader hands the n-th value of a record to the n-th row.
// Inserting, removing or moving a row therefore changes how every image record is read. The JSON
// packer also checks names in this order.
constexpr PropertyDef kRows[] = {
    rows::kKey,
    rows::kId,
    rows::kX,
    rows::kY,
    rows::kVis,
    rows::mediaName<&TLUImage::imImage, kImImage>(),
    field<&TLUImage::hxDrawFx>("hxDrawFx", PT::Cardinal),
    field<&TLUImage::PosHor>("PosHor", PT::TLUPosHor),
    field<&TLUImage::PosVert>("PosVert", PT::TLUPosVert),
    thousandths<&TLUImage::scaleMilli>("Scale"),
    thousandths<&TLUImage::angleMilli>("Angle"),
    rows::colourPart<&TLUImage::colour>("hxColor"),
    rows::alphaPart<&TLUImage::colour>("hxTrans"),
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
    field<&TLUImage::Anim>("Anim", PT::Integer),
    rows::kNoMsDURA,
    rows::kOrder,
    rows::kRX,
    rows::kRY,
    field<&TLUImage::ScaleX>("ScaleX", PT::Extended),
    field<&TLUImage::ScaleY>("ScaleY", PT::Extended),
    field<&TLUImage::Interpol>("Interpol", PT::Boolean),
    field<&TLUImage::InterpolSc>("InterpolSc", PT::Boolean),
    rows::kMsKeep,
    rows::kTag,
    field<&TLUImage::TextId>("TextId", PT::String),
    rows::kNotSave,
};
// Keeps the number of values an image record is read with from changing unnoticed.
static_assert(std::size(kRows) == 38, "an image lists 38 values");

}  // namespace

// The qualified call runs the base setter, so every image starts visible.
TLUImage::TLUImage(TLUElement* parent) : TLUElement(parent) { TLUElement::SetVis(true); }

const PropertyTable& TLUImage::propertyTable() {
  static const PropertyTable table("TLUImage", kRows);
  return table;
}

}  // namespace lu
