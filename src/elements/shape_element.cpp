// Drawing a shape (box or pie), its crop of the children, and its hit test.
#include "elements/shape_element.h"

#include <algorithm>
#include <cmath>

#include "elements/element_session.h"
#include "elements/pie_sector.h"
#include "media/render/canvas2d.h"
#include "media/render/image_store.h"
#include "media/render/texture_image.h"

namespace lu {
namespace {

// Equal values, or both no number at all (a pie of NaN angles is not made again every frame).
bool sameAngle(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

ShapeElement::ShapeElement(TLUElement* parent) : TLUShape(parent), session_(sessionOf(*this)) {}

ShapeElement::~ShapeElement() {
  if (pie_ != nullptr && session_ != nullptr) session_->images().remove(pie_);
}

bool ShapeElement::inBox(int32_t x, int32_t y) const {
  const int64_t left = X(), top = Y();
  return left <= x && x <= left + SizeX && top <= y && y <= top + SizeY;
}

TLUElement* ShapeElement::ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t alphaThreshold,
                                    int32_t margin) {
  // The base test hides the children of a shape the mouse may not find.
  if (TLUElement* hit = TLUElement::ElementAt(layer, x, y, alphaThreshold, margin)) {
    if (!Crop || inBox(x, y)) return hit;
  }
  if (Vis ? !MousedVis : !MousedNotVis) return nullptr;
  return layer == Order && inBox(x, y) ? this : nullptr;
}

TextureImage* ShapeElement::piePicture() {
  ImageStore& store = session_->images();
  const bool held = pie_ != nullptr && store.indexOf(pie_) >= 0;
  if (held && pieWidth_ == SizeX && pieHeight_ == SizeY && sameAngle(pieFrom_, Par1) &&
      sameAngle(pieTo_, Par2))
    return pie_;
  if (held) store.remove(pie_);
  pie_ = nullptr;
  const Bitmap sector = rasterizePie(SizeX, SizeY, Par1, Par2);
  if (sector.empty()) return nullptr;
  TextureImage* image = store.add();
  image->setName("pie of shape " + Id);
  image->setQuality(2);
  image->setAlphaLevel(2);
  image->setTextureSize(sector.width, sector.height);
  image->setPatternSize(sector.width, sector.height);
  image->setVisibleSize(sector.width, sector.height);
  image->setPatternCount(1);
  image->setTextureCount(1);
  // The rasteriser leaves everything outside the sector transparent black, as the colour key would.
  if (!image->loadFromBitmap(sector)) {
    store.remove(image);
    return nullptr;
  }
  pie_ = image;
  pieWidth_ = SizeX;
  pieHeight_ = SizeY;
  pieFrom_ = Par1;
  pieTo_ = Par2;
  return pie_;
}

void ShapeElement::drawSelf(double left, double top) {
  Canvas2D& canvas = *session_->canvas();
  const auto x = static_cast<float>(left), y = static_cast<float>(top);
  if (ShapeType == TLUShapeType::stCircle) {
    // Par3 scales the pie picture; zero, negative or no number at all draws nothing.
    if (!(Par3 > 0 && std::isfinite(Par3))) return;
    if (TextureImage* pie = piePicture())
      canvas.DrawImageScaled(pie, x, y, static_cast<float>(Par3), 0, colour, kDrawFxAlphaBlend);
    return;
  }
  if (SizeX > 0 && SizeY > 0) canvas.FillRect(x, y, SizeX, SizeY, colour, hxDrawFx);
}

void ShapeElement::Render(int32_t layer, uint32_t passedColour, int32_t, double originX, double originY) {
  if (!mediaLoaded()) LoadMedia();
  if (layer < minLayer() || layer > maxLayer()) return;
  Canvas2D* canvas = session_ != nullptr ? session_->canvas() : nullptr;
  const double left = roundHalfEven(originX + rX), top = roundHalfEven(originY + rY);
  const bool crop = Crop && canvas != nullptr;
  ClipRect kept;
  if (crop) {
    kept = canvas->GetClipRect();
    ClipRect box{roundHalfEven(originX + rX), roundHalfEven(originY + rY),
                 roundHalfEven(originX + rX + SizeX), roundHalfEven(originY + rY + SizeY)};
    box.Left = std::max(box.Left, kept.Left);
    box.Top = std::max(box.Top, kept.Top);
    box.Right = std::max(box.Left, std::min(box.Right, kept.Right));
    box.Bottom = std::max(box.Top, std::min(box.Bottom, kept.Bottom));
    canvas->SetClipRect(box);
  }
  if (layer == Order && canvas != nullptr) drawSelf(left, top);
  TLUElement::Render(layer, passedColour, 0, originX, originY);
  if (crop) canvas->SetClipRect(kept);
}

}  // namespace lu
