// The embedded animation's behaviour: shows the frame table of a top-level animation (found by `obAnim`
// among the root's children) at its own place with its own frame counter, so one authored animation plays
// in many places at once. No scripts of its own run while it steps.
#pragma once

#include "gamedb/anim.h"

namespace lu {

class AnimElement;

class ExAnimElement : public TLUExAnim {
 public:
  explicit ExAnimElement(TLUElement* parent) : TLUExAnim(parent) {}

  // `Pos` := n; when an animation is shown and n is at or past its end: 0 with this element's `Rep`, else
  // its last frame.
  void SetFramePos(int32_t n) override;
  // Stores the key and forgets the animation found for the old one.
  void SetObAnim(int32_t key) override;
  // The shown animation: the first child of the root whose Key is `obAnim` and whose class is exactly
  // TLUAnim, found once and kept; null when there is none.
  TLUAnim* shownAnimation();

  int32_t GetSizeX() const override;
  int32_t GetSizeY() const override;
  int32_t AbsX() const override;
  int32_t AbsY() const override;
  void Render(int32_t layer, uint32_t colour, int32_t flag, double originX, double originY) override;
  void Process() override;
  void LoadMedia() override;
  void ReloadMedia() override;

 private:
  TLUAnim* resolve() const;
  // The left (top) edge relative to the parent: X, less half or all of the size by the anchor.
  int32_t left() const;
  int32_t top() const;

  mutable uint32_t shown_ = 0;  // handle of the cached animation; 0 while none is cached
};

}  // namespace lu
