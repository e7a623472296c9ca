// Finding, placing, drawing, hit-testing and driving the screen an embedded screen shows.
#include "elements/ex_screen_element.h"

#include <algorithm>
#include <cstdint>

#include "base/log.h"
#include "elements/behaviour_table.h"
#include "elements/image_geometry.h"
#include "elements/screen_element.h"

namespace lu {

// The shown screen starts out unresolved; the first use of ResolveScreen looks it up.
ExScreenElement::ExScreenElement(TLUElement* parent) : TLUExScreen(parent) {}

// The table is built once, on top of TLUExScreen's own entries, and every ExScreenElement shares
// it.
const PropertyTable& ExScreenElement::behaviourTable() {
  static const BehaviourTable table(TLUExScreen::propertyTable(),
                                    {
                                        {"obScreen", nullptr,
                                         [](TLUElement& e, const PropertyValue& v) {
                                           auto& self = static_cast<ExScreenElement&>(e);
                                           self.obScreen = static_cast<int32_t>(valueToInteger(v));
                                           // The cached screen belonged to the old key, so it is
                                           // dropped and the next use searches again with the new
                                           // one.
                                           self.clearShownScreen();
                                         }},
                                    });
  return table.table();
}

const PropertyTable& ExScreenElement::properties() const { return behaviourTable(); }

TLUElement* ExScreenElement::ResolveScreen() const {
  // A cached handle whose element no longer exists is cleared, and the search below runs again in
  // the same call.
  if (shownHandle_ != 0) {
    if (TLUElement* cached = elementFromHandle(shownHandle_)) return cached;
    shownHandle_ = 0;  // the screen went away
  }
  const TLUElement* top = root();
  // Children are scanned in order, so with several matching screens the first wins; the exact
  // class-name test leaves out subclasses of TLUScreen.
  for (TLUElement* candidate : top->children()) {
    if (candidate->Key != obScreen || candidate->className() != "TLUScreen") continue;
    shownHandle_ = candidate->handle();
    // The shown screen draws on its own layers through this element, so the range must cover them; the
    // element's own Order stays as it was.
    auto* self = const_cast<ExScreenElement*>(this);
    // Both SetOrder calls change Order as well, so its value is saved first and written back
    // afterwards; calling with the minimum and then the maximum layer makes the range cover both
    // ends.
    const int32_t ownOrder = Order;
    self->SetOrder(candidate->minLayer());
    self->SetOrder(candidate->maxLayer());
    self->Order = ownOrder;
    return candidate;
  }
  // Nothing is cached here, so every later use searches again until a matching screen appears.
  return nullptr;
}

template <typename Forward>
void ExScreenElement::enterShownScreen(Forward&& forward) {
  TLUElement* shown = ResolveScreen();
  if (shown == nullptr) return;
  // Screens that are not ScreenElement cannot report their call path, so for them only this
  // element's own forwarding_ flag stops a loop.
  const auto* marked = dynamic_cast<const ScreenElement*>(shown);
  if ((marked != nullptr && marked->onCallPath()) || forwarding_) {
    // The warning is logged once per embedded screen; later skips of the same chain stay silent.
    if (!cycleReported_) {
      cycleReported_ = true;
      logWarning(
          strFormat("embedded screen %s (key %d) shows screen %s (key %d), which is already showing it; "
                    "the screen is skipped there",
                    Id.c_str(), Key, shown->Id.c_str(), shown->Key));
    }
    return;
  }
  forwarding_ = true;
  // The destructor clears forwarding_ however `forward` leaves, so a throw cannot leave this
  // element blocked for good.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{forwarding_};
  forward(*shown);
}

int32_t ExScreenElement::GetSizeX() const {
  const TLUElement* shown = ResolveScreen();
  // Without a shown screen the size is 0, so anchoring shifts nothing.
  return shown != nullptr ? shown->GetSizeX() : 0;
}

int32_t ExScreenElement::GetSizeY() const {
  const TLUElement* shown = ResolveScreen();
  return shown != nullptr ? shown->GetSizeY() : 0;
}

// For example, X 100 with a centred anchor and a screen 40 wide gives a left edge of 80.
int32_t ExScreenElement::shownLeft() const { return anchoredStart(X(), GetSizeX(), PosHor); }
int32_t ExScreenElement::shownTop() const { return anchoredStart(Y(), GetSizeY(), PosVert); }

namespace {

// The sum is taken in 64 bits and clamped, so INT32_MAX plus 1 gives INT32_MAX rather than
// wrapping.
int32_t saturatingSum(int64_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

}  // namespace

int32_t ExScreenElement::AbsX() const {
  // An element without a parent counts its parent's position as 0.
  return saturatingSum(shownLeft(), parent() != nullptr ? parent()->AbsX() : 0);
}
int32_t ExScreenElement::AbsY() const {
  return saturatingSum(shownTop(), parent() != nullptr ? parent()->AbsY() : 0);
}

void ExScreenElement::SetVis(bool v) {
  if (v == Vis) return;
  TLUElement::SetVis(v);
  // Only a change from hidden to shown, with a screen found, runs Show.
  if (!v || ResolveScreen() == nullptr) return;  // hiding runs no event
  Show();
  enterShownScreen([](TLUElement& shown) { shown.Show(); });
}

TLUElement* ExScreenElement::ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t alphaThreshold,
                                       int32_t margin) {
  if (!Vis && !MousedNotVis) return nullptr;
  TLUElement* hit = nullptr;
  enterShownScreen([&](TLUElement& shown) {
    // The point is turned into the shown screen's own coordinates: x 150 with a left edge of 100
    // becomes 50, clamped to 32 bits.
    const auto local = [](int32_t at, int32_t start) {
      return static_cast<int32_t>(std::clamp<int64_t>(int64_t{at} - start, INT32_MIN, INT32_MAX));
    };
    hit = shown.ElementAt(layer, local(x, shownLeft()), local(y, shownTop()), alphaThreshold, margin);
  });
  // A modal element with nothing hit inside it takes the press itself on its own layer, so nothing
  // underneath receives it.
  if (hit == nullptr && layer == Order && Modal) return this;
  return hit;
}

void ExScreenElement::Render(int32_t layer, uint32_t colour, int32_t flag, double originX, double originY) {
  if (!mediaLoaded()) LoadMedia();
  // Every layer pass: the shown screen draws only what belongs to the layer.
  enterShownScreen([&](TLUElement& shown) {
    // The shown screen is drawn from this element's anchored top-left corner, with flag 0, on
    // every layer pass.
    shown.Render(layer, colour, 0, originX + shownLeft(), originY + shownTop());
  });
  TLUElement::Render(layer, colour, flag, originX, originY);
}

void ExScreenElement::Process() {
  if (!Vis && !MousedNotVis) return;
  if (Processing) {
    enterShownScreen([](TLUElement& shown) { shown.Process(); });
  } else {
    // While not processing, the screen is still resolved, so the cache and the widened layer range
    // stay current.
    ResolveScreen();
  }
  TLUElement::Process();
}

void ExScreenElement::Show() {
  // The cache is cleared first so that a screen that replaced the old one under the same key is
  // found when showing.
  clearShownScreen();
  enterShownScreen([](TLUElement& shown) { shown.Show(); });
  TLUElement::Show();
}

void ExScreenElement::Update() {
  enterShownScreen([](TLUElement& shown) { shown.Update(); });
  TLUElement::Update();
}

void ExScreenElement::Init() {
  // Once `inited` is set, neither this element nor its shown screen is initialised again.
  if (inited) return;
  enterShownScreen([](TLUElement& shown) { shown.Init(); });
  TLUElement::Init();
}

void ExScreenElement::Reinit() {
  enterShownScreen([](TLUElement& shown) { shown.Reinit(); });
  TLUElement::Reinit();
}

void ExScreenElement::LoadMedia() {
  // This element's own media loads before the shown screen's; the mediaLoaded test stops a second
  // load.
  if (mediaLoaded()) return;
  TLUElement::LoadMedia();
  enterShownScreen([](TLUElement& shown) { shown.LoadMedia(); });
}

void ExScreenElement::ReloadMedia() {
  // Unlike LoadMedia, reloading always runs and always reaches the shown screen.
  TLUElement::ReloadMedia();
  enterShownScreen([](TLUElement& shown) { shown.ReloadMedia(); });
}

}  // namespace lu
