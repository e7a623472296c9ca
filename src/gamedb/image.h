// TLUImage: a picture from the media store, placed by an anchor point, scaled, turned, tinted. Here: its
// fields, defaults and property list, including the accessors that keep scale and angle in thousandths and
// colour and alpha in one 32-bit value. Drawing and the alpha hit test come with the rendering layer.
#pragma once

#include "gamedb/element.h"
#include "gamedb/element_enums.h"

namespace lu {

class TLUImage : public TLUElement {
 public:
  explicit TLUImage(TLUElement* parent);
  static const PropertyTable& propertyTable();
  std::string_view className() const override { return "TLUImage"; }
  const PropertyTable& properties() const override { return propertyTable(); }

  std::string imImage;  // picture name; the media store resolves it through the media-name hook
  uint32_t hxDrawFx = 1284;
  TLUPosHor PosHor = TLUPosHor::phLeft;
  TLUPosVert PosVert = TLUPosVert::pvTop;
  int32_t scaleMilli = 1000;  // `Scale` in thousandths
  int32_t angleMilli = 0;     // `Angle` in thousandths of a degree
  int32_t Anim = 0;
  double ScaleX = 1.0;
  double ScaleY = 1.0;
  bool Interpol = true;
  bool InterpolSc = true;
  std::string TextId;
  uint32_t colour = 0xFFFFFFFFu;  // `hxColor` in the low 24 bits, `hxTrans` in the top byte
};

}  // namespace lu
