// The animation's behaviour: its keys compiled once per change into a frame table, a frame counter stepped
// once per process step with the "anAnim" and "anStop" scripts, the drawing of the current frame (or of the
// keys themselves in the authoring view), and the names it adds for scripts (KEYX, KEYY, KEYANG, KEYSCALE,
// KEYAN, KEYX[i], KEYY[i], COUNT). The game built-ins start and resume animations through it.
#pragma once

#include <string_view>

#include "elements/anim_frame_table.h"
#include "gamedb/anim.h"
#include "runtime/script_names.h"

namespace lu {

struct TLUIm;

class AnimElement : public TLUAnim, public ScriptNames {
 public:
  explicit AnimElement(TLUElement* parent) : TLUAnim(parent) {}

  // Rebuilds the frame table from the keys as they are now, then pulls `Pos` back into it. Does nothing
  // while the game file or a saved state is read: the root's later passes rebuild.
  void RebuildFrames() override;
  // `Pos` := n; past the end 0 with `Rep`, else the last frame (-1 for an empty table); negatives stay.
  void SetFramePos(int32_t n) override;

  // --- what the game built-ins call
  // Frame 0, playing, visible, then the start script under the event name current now.
  void startAnimation();
  // Playing and visible; back to frame 0 when at or past the last frame. No script runs.
  void resumeAnimation();

  // Draws frame `p` with the animation's origin at (originX, originY); nothing for a frame outside the
  // table. `colour` modulates the background.
  void DrawFrame(int32_t p, uint32_t colour, double originX, double originY);

  const AnimFrameTable& frameTable() const { return table_; }
  int32_t frameCount() const { return table_.frameCount(); }
  // How often the table was built (rebuilds skipped while the tree is read do not count).
  int rebuildCount() const { return rebuilds_; }
  // The background picture entry acquired for `ImBack` (null when none).
  TLUIm* background() const { return background_; }

  // --- element operations
  TLUElement* ElementAt(int32_t layer, int32_t x, int32_t y, uint8_t alphaThreshold, int32_t margin) override;
  void Render(int32_t layer, uint32_t colour, int32_t flag, double originX, double originY) override;
  void Process() override;
  void Update() override;
  void Init() override;
  void Reinit() override;
  void LoadMedia() override;
  void ReloadMedia() override;

  bool getScriptName(std::string_view name, ScriptValue& value) override;
  bool setScriptName(std::string_view name, const ScriptValue& value) override;

 private:
  // Acquires the background named by `ImBack` (and takes its frame size) and the pictures of the key images.
  void acquirePictures();
  // The background again when a script renamed it since it was acquired.
  void refreshBackground();
  const AnimSprite* spriteOfCurrentFrame(size_t index) const;

  AnimFrameTable table_;
  TLUIm* background_ = nullptr;
  std::string backgroundName_;
  int rebuilds_ = 0;
};

}  // namespace lu
