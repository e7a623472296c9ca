// TLUText: a caption or paragraph drawn with a bitmap font in a two-colour gradient. Here: fields, defaults
// and property list; line breaking, language lookup and drawing come with the text behaviour.
#pragma once

#include "gamedb/element.h"
#include "gamedb/element_enums.h"

namespace lu {

class TLUText : public TLUElement {
 public:
  explicit TLUText(TLUElement* parent) : TLUElement(parent) {}
  static const PropertyTable& propertyTable();
  std::string_view className() const override { return "TLUText"; }
  const PropertyTable& properties() const override { return propertyTable(); }

  void SetSizeX(int32_t size) override { SizeX = size; }
  void SetSizeY(int32_t size) override { SizeY = size; }
  int32_t GetSizeX() const override { return SizeX; }
  int32_t GetSizeY() const override { return SizeY; }

  uint32_t hxDrawFx = 1284;
  uint32_t colour1 = 0xFFFFFFFFu;  // top of the gradient: `hxColor1` and `hxTrans1`
  uint32_t colour2 = 0;            // bottom of the gradient: `hxColor2` and `hxTrans2`
  int32_t SizeX = 100;
  int32_t SizeY = 100;
  std::string Font;  // font name; the font store resolves it through the media-name hook
  TLUPosHor PosHor = TLUPosHor::phLeft;
  TLUPosVert PosVert = TLUPosVert::pvTop;
  std::string TextId;
  bool AutoEnter = false;
  bool EnEnter = false;
  bool AutoScale = false;
  double Interval = 0.0;
  std::string Text;
  double Scale = 1.0;
  uint32_t hxShadColor = 0;
  bool Emboss = false;
  bool Shadow = false;
  bool Uni = false;
};

}  // namespace lu
