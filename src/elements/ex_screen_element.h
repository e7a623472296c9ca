// ExScreenElement: the behaviour of TLUExScreen, an element that shows a top-level screen (found by its
// `Key`) at its own place: it draws it, hit-tests it and passes its events on to it. A screen already on
// the current call path is not entered again (a screen that would show itself, directly or through a chain
// of embedded screens); the chain is reported once per embedded screen that closes it.
#pragma once

#include "gamedb/screen.h"

namespace lu {

class ExScreenElement : public TLUExScreen {
 public:
  explicit ExScreenElement(TLUElement* parent);
  const PropertyTable& properties() const override;

  void SetVis(bool v) override;
  int32_t GetSizeX() const override;
  int32_t GetSizeY() const override;
  int32_t AbsX() const override;
  int32_t AbsY() const override;
  TLUElement* ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t alphaThreshold, int32_t margin) override;
  void Render(int32_t layer, uint32_t colour, int32_t flag, double originX, double originY) override;
  void Process() override;
  void Show() override;
  void Update() override;
  void Init() override;
  void Reinit() override;
  void LoadMedia() override;
  void ReloadMedia() override;

  // The shown screen: the cached one, else the first child of the root that is exactly a TLUScreen with
  // the `Key` `obScreen` (found once per Show or `obScreen` change; each use tries again while none is).
  // Finding one widens this element's layer range to cover the screen's.
  TLUElement* ResolveScreen() const;
  // Forgets the shown screen; the next use looks it up again.
  void clearShownScreen() const { shownHandle_ = 0; }

 private:
  static const PropertyTable& behaviourTable();
  // Where the shown screen's top-left corner lies relative to this element's parent.
  int32_t shownLeft() const;
  int32_t shownTop() const;
  // Runs `forward` on the shown screen unless there is none or it is already on the current call path.
  template <typename Forward>
  void enterShownScreen(Forward&& forward);

  mutable uint32_t shownHandle_ = 0;  // handle of the cached shown screen; 0 when none
  bool forwarding_ = false;           // backstop for screens that do not mark their call path
  bool cycleReported_ = false;
};

}  // namespace lu
