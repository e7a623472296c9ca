// A screen's background, its "Render" script, and its hit test with `Agro` and `Modal`.
#include "elements/screen_element.h"

#include "elements/behaviour_table.h"
#include "elements/element_session.h"
#include "media/render/canvas2d.h"
#include "media/render/texture_image.h"

namespace lu {
namespace {

ScreenElement& screen(TLUElement& e) { return static_cast<ScreenElement&>(e); }

}  // namespace

ScreenElement::ScreenElement(TLUElement* parent) : TLUScreen(parent), session_(sessionOf(*this)) {}

const PropertyTable& ScreenElement::behaviourTable() {
  static const BehaviourTable table(TLUScreen::propertyTable(),
                                    {
                                        {"ImBack",
                                         [](const TLUElement& e) -> PropertyValue {
                                           return static_cast<const ScreenElement&>(e).background_.key();
                                         },
                                         [](TLUElement& e, const PropertyValue& v) {
                                           ScreenElement& self = screen(e);
                                           self.ImBack = valueToString(v);
                                           self.background_.assign(self.session_, self.ImBack);
                                           // The size follows a picture that is there now; one still to be
                                           // loaded leaves it as it was.
                                           const TLUIm* entry = self.background_.entry();
                                           if (entry != nullptr && entry->loaded() && entry->image->ready()) {
                                             const FrameSize frame = frameOf(*entry->image);
                                             self.SizeX = frame.width;
                                             self.SizeY = frame.height;
                                           }
                                         }},
                                    });
  return table.table();
}

const PropertyTable& ScreenElement::properties() const { return behaviourTable(); }

void ScreenElement::Render(int32_t layer, uint32_t colour, int32_t, double originX, double originY) {
  PathMark mark(*this);
  if (!mediaLoaded()) LoadMedia();
  if (layer == Order) {
    Canvas2D* canvas = session_ != nullptr ? session_->canvas() : nullptr;
    TextureImage* picture = background_.picture();
    // At the origin itself: the screen's own X and Y move its children, not its background.
    if (picture != nullptr && canvas != nullptr)
      canvas->DrawImage(picture, static_cast<float>(originX), static_cast<float>(originY), 0, colour,
                        hxDrawFx);
    runEvent("Render", exRender, false);
  }
  TLUElement::Render(layer, colour, 0, originX, originY);
}

TLUElement* ScreenElement::ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t alphaThreshold, int32_t) {
  PathMark mark(*this);
  // The screen's own margin replaces the one it is given, for its whole subtree.
  if (TLUElement* hit = TLUElement::ElementAt(layer, x, y, alphaThreshold, Agro)) return hit;
  // A modal screen covers everything on its layer, whatever its size.
  if (layer == Order && (Vis || MousedNotVis) && Modal) return this;
  return nullptr;
}

void ScreenElement::Process() {
  PathMark mark(*this);
  TLUScreen::Process();
}
void ScreenElement::Show() {
  PathMark mark(*this);
  TLUScreen::Show();
}
void ScreenElement::Update() {
  PathMark mark(*this);
  TLUScreen::Update();
}
void ScreenElement::Init() {
  PathMark mark(*this);
  TLUScreen::Init();
}
void ScreenElement::Reinit() {
  PathMark mark(*this);
  TLUScreen::Reinit();
}
void ScreenElement::LoadMedia() {
  PathMark mark(*this);
  TLUScreen::LoadMedia();
}
void ScreenElement::ReloadMedia() {
  PathMark mark(*this);
  TLUScreen::ReloadMedia();
}

}  // namespace lu
