// TLUScreen (one page of the game) and TLUExScreen (an element that shows another top-level screen inside a
// screen): fields, defaults and property lists. Drawing the background and the embedded screen's placement
// are added with the rendering layer. Relies on TLUElement.
#pragma once

#include "gamedb/element.h"
#include "gamedb/element_enums.h"

namespace lu {

class TLUScreen : public TLUElement {
 public:
  explicit TLUScreen(TLUElement* parent);
  static const PropertyTable& propertyTable();
  std::string_view className() const override { return "TLUScreen"; }
  const PropertyTable& properties() const override { return propertyTable(); }

  void SetSizeX(int32_t size) override { SizeX = size; }
  void SetSizeY(int32_t size) override { SizeY = size; }
  int32_t GetSizeX() const override { return SizeX; }
  int32_t GetSizeY() const override { return SizeY; }

  int32_t SizeX = 0;
  int32_t SizeY = 0;
  uint32_t hxDrawFx = 1;  // the background is copied, not blended
  int32_t Agro = 0;
  bool Modal = false;
  bool AllwaysLoad = false;
  std::string ImBack;  // background picture name; the media store resolves it through the media-name hook
};

class TLUExScreen : public TLUElement {
 public:
  explicit TLUExScreen(TLUElement* parent);
  static const PropertyTable& propertyTable();
  std::string_view className() const override { return "TLUExScreen"; }
  const PropertyTable& properties() const override { return propertyTable(); }

  TLUPosHor PosHor = TLUPosHor::phLeft;
  TLUPosVert PosVert = TLUPosVert::pvTop;
  int32_t obScreen = 0;
  bool Modal = false;
  bool Processing = true;
};

}  // namespace lu
