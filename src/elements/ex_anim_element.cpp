// The embedded animation's behaviour. The cached animation is held by handle, so an animation that went
// away is simply not found again.
#include "elements/ex_anim_element.h"

#include <limits>

#include "elements/anim_element.h"
#include "elements/image_geometry.h"

namespace lu {

// The cached handle is tried first; if its element is gone or no longer a TLUAnim, the cache is
// cleared and only the root's direct children are searched for the first one whose Key equals
// obAnim.
TLUAnim* ExAnimElement::resolve() const {
  if (shown_ != 0) {
    if (auto* anim = dynamic_cast<TLUAnim*>(elementFromHandle(shown_))) return anim;
    shown_ = 0;
  }
  const TLUElement* top = root();
  if (top == nullptr) return nullptr;
  for (TLUElement* child : top->children()) {
    // The static_cast below relies on this exact class name check.
    if (child->Key == obAnim && child->className() == "TLUAnim") {
      shown_ = child->handle();
      return static_cast<TLUAnim*>(child);
    }
  }
  return nullptr;
}

TLUAnim* ExAnimElement::shownAnimation() { return resolve(); }

void ExAnimElement::SetObAnim(int32_t key) {
  obAnim = key;
  // Clearing the cache makes the next resolve search for the new key.
  shown_ = 0;
}

void ExAnimElement::SetFramePos(int32_t n) {
  // Pos keeps n unchanged when no AnimElement is found.
  Pos = n;
  const TLUAnim* anim = resolve();
  const auto* shown = dynamic_cast<const AnimElement*>(anim);
  // With a 10-frame animation and Rep off, n = 15 gives 9; with Rep on it gives 0.
  if (shown != nullptr) Pos = clampFramePos(n, shown->frameCount(), Rep);
}

int32_t ExAnimElement::GetSizeX() const {
  const TLUAnim* anim = resolve();
  return anim != nullptr ? anim->SizeX : 0;
}

int32_t ExAnimElement::GetSizeY() const {
  const TLUAnim* anim = resolve();
  return anim != nullptr ? anim->SizeY : 0;
}

// With no animation found the size is 0, so the anchor works on an empty box.
int32_t ExAnimElement::left() const { return anchoredStart(X(), GetSizeX(), PosHor); }
int32_t ExAnimElement::top() const { return anchoredStart(Y(), GetSizeY(), PosVert); }

int32_t ExAnimElement::AbsX() const {
  // Adding in 64 bits and clamping stops wrap-around: left INT32_MAX plus a parent at 10 stays
  // INT32_MAX.
  const int64_t x = int64_t{left()} + (parent() != nullptr ? parent()->AbsX() : 0);
  return static_cast<int32_t>(
      std::clamp<int64_t>(x, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t ExAnimElement::AbsY() const {
  const int64_t y = int64_t{top()} + (parent() != nullptr ? parent()->AbsY() : 0);
  return static_cast<int32_t>(
      std::clamp<int64_t>(y, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void ExAnimElement::Render(int32_t layer, uint32_t colour, int32_t, double originX, double originY) {
  // Media is loaded lazily, on the first render.
  if (!mediaLoaded()) LoadMedia();
  auto* shown = dynamic_cast<AnimElement*>(resolve());
  if (shown == nullptr || layer != Order) return;
  // The shown animation draws its frame offset by this element's own anchored position, not its
  // own.
  shown->DrawFrame(Pos, colour, originX + left(), originY + top());
}

void ExAnimElement::Process() {
  // Resolving every step keeps the cached handle current even while the animation is not active.
  resolve();
  // Stepping stops at INT32_MAX instead of overflowing; SetFramePos then wraps or holds the last
  // frame.
  if (Active && Pos >= 0) SetFramePos(Pos < std::numeric_limits<int32_t>::max() ? Pos + 1 : Pos);
  TLUElement::Process();
}

void ExAnimElement::LoadMedia() {
  if (mediaLoaded()) return;
  TLUElement::LoadMedia();
  resolve();
}

void ExAnimElement::ReloadMedia() {
  TLUElement::ReloadMedia();
  resolve();
}

}  // namespace lu
