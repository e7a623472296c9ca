// Drawing, sizing and hit-testing an image element; the geometry itself lives in image_geometry,
// image_draw_plan and image_hit_test.
#include "elements/image_element.h"

#include <cmath>
#include <limits>

#include "base/log.h"
#include "elements/behaviour_table.h"
#include "elements/element_session.h"
#include "elements/image_draw_plan.h"
#include "elements/image_hit_test.h"
#include "media/render/canvas2d.h"

namespace lu {
namespace {

// These casts are unchecked; they are used only in this element's own property callbacks.
ImageElement& image(TLUElement& e) { return static_cast<ImageElement&>(e); }
const ImageElement& image(const TLUElement& e) { return static_cast<const ImageElement&>(e); }

// A real kept in thousandths: a value whose thousandths do not fit 32 bits (or no number at all) is refused
// with a log line and the field keeps its value.
void setThousandths(TLUElement& e, int32_t& field, const char* name, const PropertyValue& v) {
  // NaN fails both comparisons and is refused; for example, 2.5 becomes 2500, while 3000000 would
  // need 3000000000 thousandths and is refused.
  const double milli = std::nearbyint(valueToFloat(v) * 1000.0);
  if (!(milli >= std::numeric_limits<int32_t>::min() && milli <= std::numeric_limits<int32_t>::max())) {
    logWarning(strFormat("image %s: %s %s is out of range; it stays %g", e.Id.c_str(), name,
                         valueToString(v).c_str(), field / 1000.0));
    return;
  }
  // The stored value rounds the same product half to even.
  field = roundHalfEven(valueToFloat(v) * 1000.0);
}

}  // namespace

// The session is looked up once at construction and kept.
ImageElement::ImageElement(TLUElement* parent) : TLUImage(parent), session_(sessionOf(*this)) {}

const PropertyTable& ImageElement::behaviourTable() {
  static const BehaviourTable table(
      TLUImage::propertyTable(),
      {
          {"imImage", [](const TLUElement& e) -> PropertyValue { return image(e).picture_.key(); },
           [](TLUElement& e, const PropertyValue& v) {
             ImageElement& self = image(e);
             self.imImage = valueToString(v);
             self.picture_.assign(self.session_, self.imImage);
           }},
          {"Scale", nullptr,
           [](TLUElement& e, const PropertyValue& v) { setThousandths(e, image(e).scaleMilli, "Scale", v); }},
          {"Angle", nullptr,
           [](TLUElement& e, const PropertyValue& v) { setThousandths(e, image(e).angleMilli, "Angle", v); }},
      });
  return table.table();
}

const PropertyTable& ImageElement::properties() const { return behaviourTable(); }

int32_t ImageElement::GetSizeX() const { return imageSizeX(*this, frame()); }
int32_t ImageElement::GetSizeY() const { return imageSizeY(*this, frame()); }
int32_t ImageElement::AbsX() const { return imageAbsX(*this, frame()); }
int32_t ImageElement::AbsY() const { return imageAbsY(*this, frame()); }

// Without a store nothing happens; otherwise the store's loadImmediately flag is set only for this
// one write and then restored to its earlier value.
void ImageElement::forceLoad() {
  PictureStore* store = picture_.store();
  if (store == nullptr) return;
  const bool wasImmediate = store->loadImmediately;
  store->loadImmediately = true;
  setProperty("imImage", picture_.key());
  store->loadImmediately = wasImmediate;
}

void ImageElement::Render(int32_t layer, uint32_t passedColour, int32_t flag, double originX,
                          double originY) {
  if (!mediaLoaded()) LoadMedia();
  TextureImage* shown = nullptr;
  if (const TLUIm* entry = picture_.entry()) {
    // A load is forced only for an entry that is neither loaded nor failed, so a failed picture is
    // not retried on each frame.
    if (!entry->loaded() && !entry->failed) forceLoad();
    shown = picture_.picture();
  }
  if (shown == nullptr) {
    // Without a picture the children are rendered from the unchanged origin.
    TLUElement::Render(layer, passedColour, flag, originX, originY);
    return;
  }
  const FrameSize size = frameOf(*shown);
  Canvas2D* canvas = session_ != nullptr ? session_->canvas() : nullptr;
  // The picture is drawn only in the pass for the image's own layer and only when a canvas exists;
  // the children are rendered on every pass.
  if (layer == Order && canvas != nullptr) {
    const PictureQuad plan = planImageDraw(*this, size, originX, originY);
    if (plan.visible) {
      // Images are always drawn with linear filtering; asked only on a change, since asking flushes.
      if (!canvas->Antialias()) canvas->SetAntialias(true);
      canvas->DrawImageQuad(shown, plan.quad, plan.selection, plan.colours, plan.drawFx);
    }
  }
  const PointD childOrigin = imageChildOrigin(*this, size, originX, originY);
  // The children get flag 0 and an origin at the drawn picture's top-left corner.
  TLUElement::Render(layer, passedColour, 0, childOrigin.x, childOrigin.y);
}

TLUElement* ImageElement::ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t alphaThreshold,
                                    int32_t margin) {
  // The picture is used only if it is already available; a hit test never loads it.
  TextureImage* shown = picture_.picture();
  const std::optional<FrameSize> size =
      shown != nullptr ? std::optional<FrameSize>(frameOf(*shown)) : std::nullopt;
  const PointI childPoint = imageChildHitPoint(*this, size, x, y);
  // Children are tested first, with the point moved to the image's top-left corner, so a child
  // above the image wins.
  if (TLUElement* hit = TLUElement::ElementAt(layer, childPoint.x, childPoint.y, alphaThreshold, margin))
    return hit;
  // The image's own area counts only on its own layer, only when it accepts the mouse in its
  // current visibility, and only with a picture.
  if (layer != Order || (Vis ? !MousedVis : !MousedNotVis) || shown == nullptr) return nullptr;
  const TextureImageAlpha alpha(*shown);
  return imageAreaHit(*this, &alpha, x, y, margin, alphaThreshold) ? this : nullptr;
}

}  // namespace lu
