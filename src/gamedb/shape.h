// TLUShape: a filled box or pie sector in one colour that can clip its children to its box. Here: fields,
// defaults and property list; drawing and the cropped hit test come with the rendering layer.
#pragma once

#include "gamedb/element.h"
#include "gamedb/element_enums.h"

namespace lu {

class TLUShape : public TLUElement {
 public:
  explicit TLUShape(TLUElement* parent) : TLUElement(parent) {}
  static const PropertyTable& propertyTable();
  std::string_view className() const override { return "TLUShape"; }
  const PropertyTable& properties() const override { return propertyTable(); }

  void SetSizeX(int32_t size) override { SizeX = size; }
  void SetSizeY(int32_t size) override { SizeY = size; }
  int32_t GetSizeX() const override { return SizeX; }
  int32_t GetSizeY() const override { return SizeY; }

  uint32_t hxDrawFx = 1284;
  uint32_t colour = 0xFFFFFFFFu;  // `hxColor` in the low 24 bits, `hxTrans` in the top byte
  int32_t SizeX = 100;
  int32_t SizeY = 100;
  bool Crop = false;
  TLUShapeType ShapeType = TLUShapeType::stBox;
  double Par1 = 0.0;
  double Par2 = 0.0;
  double Par3 = 0.0;
};

}  // namespace lu
