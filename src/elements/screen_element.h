// ScreenElement: the behaviour of TLUScreen in a running game: its background picture, its "Render"
// script, its children layer by layer, and how it catches the mouse (the hit margin `Agro` handed to the
// whole subtree, `Modal`). A screen also knows whether it is on the current call path, so that an embedded
// screen never makes a screen show itself inside itself.
#pragma once

#include "elements/picture_ref.h"
#include "gamedb/screen.h"

namespace lu {

class GameSession;

class ScreenElement : public TLUScreen {
 public:
  explicit ScreenElement(TLUElement* parent);
  const PropertyTable& properties() const override;

  TLUElement* ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t alphaThreshold, int32_t margin) override;
  void Render(int32_t layer, uint32_t colour, int32_t flag, double originX, double originY) override;
  // The events behave as the model's; overridden only to mark the screen as being on the call path.
  void Process() override;
  void Show() override;
  void Update() override;
  void Init() override;
  void Reinit() override;
  void LoadMedia() override;
  void ReloadMedia() override;

  const PictureRef& background() const { return background_; }
  // True while one of this screen's operations runs (drawing, hit test, an event, loading media).
  bool onCallPath() const { return pathDepth_ > 0; }

 private:
  static const PropertyTable& behaviourTable();
  // Counts this screen onto the call path for as long as it lives.
  class PathMark {
   public:
    explicit PathMark(ScreenElement& screen) : depth_(screen.pathDepth_) { ++depth_; }
    ~PathMark() { --depth_; }
    PathMark(const PathMark&) = delete;
    PathMark& operator=(const PathMark&) = delete;

   private:
    int& depth_;
  };

  GameSession* session_;  // null outside a running game
  PictureRef background_;
  int pathDepth_ = 0;
};

}  // namespace lu
