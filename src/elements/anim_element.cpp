// The animation's behaviour. The frame table comes from buildAnimFrames; what is left here is when to
// rebuild, the counter and its scripts, and handing the current frame to the flat frame draw.
#include "elements/anim_element.h"

#include <charconv>
#include <limits>

#include "elements/anim_frame_draw.h"
#include "elements/anim_media.h"
#include "media/render/canvas2d.h"
#include "media/render/texture_image.h"
#include "runtime/game_session.h"

namespace lu {

namespace {

// The sprite index of a bracketed name ("KEYX[3]" gives 3); 0 when the text between the brackets is not a
// positive decimal integer.
size_t bracketIndex(std::string_view name) {
  // "KEYX[" plus a closing character is at least six characters; the digits lie between the
  // five-character prefix and the last character, so "KEYX[12]" gives "12".
  if (name.size() < 6) return 0;
  const std::string_view digits = name.substr(5, name.size() - 6);
  if (digits.empty()) return 0;
  size_t index = 0;
  // from_chars takes no sign or spaces and fails on overflow, and every character must be
  // consumed. So "KEYX[]", "KEYX[-1]" and "KEYX[3a]" give 0, and so does "KEYX[0]".
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (error != std::errc() || end != digits.data() + digits.size()) return 0;
  return index;
}

}  // namespace

void AnimElement::RebuildFrames() {
  if (treeIsBeingRead(*this)) return;
  table_.clear();
  if (GameSession* session = sessionOf(*this)) {
    table_ = buildAnimFrames(*this, StoreKeyImagePictures(session->pictures()));
  } else {
    // Without a session the table is still built, from a picture source that reports no picture
    // for any image.
    struct NoPictures final : KeyImagePictures {
      std::optional<KeyImagePicture> picture(const TLUImage&) const override { return std::nullopt; }
    };
    table_ = buildAnimFrames(*this, NoPictures());
  }
  ++rebuilds_;
  // The frame count may have shrunk, so Pos is pulled back into the new table.
  SetFramePos(Pos);
}

void AnimElement::SetFramePos(int32_t n) { Pos = clampFramePos(n, frameCount(), Rep); }

void AnimElement::startAnimation() {
  // The counter and flags are set before the script runs, so the start script sees frame 0 and a
  // playing, visible animation.
  SetFramePos(0);
  Active = true;
  SetVis(true);
  if (GameSession* session = sessionOf(*this)) {
    ScriptRunner& runner = session->runner();
    const std::string eventName = runner.eventName();
    runner.RunScript(this, eventName, exStart, nullptr);
  }
}

void AnimElement::resumeAnimation() {
  Active = true;
  if (Pos >= frameCount() - 1) SetFramePos(0);
  SetVis(true);
}

void AnimElement::DrawFrame(int32_t p, uint32_t colour, double originX, double originY) {
  GameSession* session = sessionOf(*this);
  if (session == nullptr || session->canvas() == nullptr) return;
  // A background renamed by a script is picked up before the lookup; when GetImage gives null, the
  // background is simply left out.
  refreshBackground();
  AnimFrameDraw draw;
  draw.table = &table_;
  draw.frame = p;
  draw.background = session->pictures().GetImage(background_);
  draw.backgroundFx = hxDrawFx;
  draw.animAngle = Angle;
  draw.colour = colour;
  draw.originX = originX;
  draw.originY = originY;
  drawAnimFrame(*session->canvas(), session->pictures(), draw);
}

TLUElement* AnimElement::ElementAt(int32_t, int32_t, int32_t, uint8_t, int32_t) { return nullptr; }

void AnimElement::Render(int32_t layer, uint32_t colour, int32_t, double originX, double originY) {
  // Media are loaded on the first render if nothing loaded them earlier.
  if (!mediaLoaded()) LoadMedia();
  if (ShowAn) {
    // In play, the whole frame is drawn only on the animation's own layer, shifted by rX and rY;
    // the keys are not rendered one by one.
    if (layer == Order) DrawFrame(Pos, colour, originX + rX, originY + rY);
    return;
  }
  // The authoring view: the background, then the keys as they are, the first key on top.
  GameSession* session = sessionOf(*this);
  if (session != nullptr && session->canvas() != nullptr && layer == Order) {
    refreshBackground();
    if (TextureImage* picture = session->pictures().GetImage(background_)) {
      session->canvas()->DrawImage(picture, static_cast<float>(originX), static_cast<float>(originY), 0,
                                   colour, hxDrawFx);
    }
  }
  // Counting down draws the last key first, so the first key ends up on top.
  for (size_t i = children().size(); i-- > 0;) {
    if (i >= children().size()) continue;  // a key's drawing removed children
    TLUElement* key = children()[i];
    if (key->Vis) key->Render(layer, colour, 0, originX + rX, originY + rY);
  }
}

void AnimElement::Process() {
  if (!Vis) return;
  if (Active) {
    // A repeating animation steps past the last frame and SetFramePos wraps it to 0: with 3
    // frames, Pos 2 steps to 3 and becomes 0. The guard keeps Pos + 1 from overflowing.
    if (Pos < frameCount() - 1 || Rep) {
      SetFramePos(Pos < std::numeric_limits<int32_t>::max() ? Pos + 1 : Pos);
      runEvent("anAnim", exAnim, false);
    } else {
      // Clearing Active makes "anStop" run once; later steps skip this block until the animation
      // is started or resumed.
      Active = false;
      runEvent("anStop", exStop, false);
    }
  }
  TLUElement::Process();
}

void AnimElement::Update() {
  TLUElement::Update();
  RebuildFrames();
}

void AnimElement::Init() {
  if (inited) return;
  RebuildFrames();
  TLUElement::Init();
}

void AnimElement::Reinit() {
  RebuildFrames();
  TLUElement::Reinit();
}

void AnimElement::LoadMedia() {
  if (mediaLoaded()) return;
  TLUElement::LoadMedia();
  // Pictures are acquired before the rebuild so the new table can use them; ReloadMedia does the
  // same without the loaded check.
  acquirePictures();
  RebuildFrames();
}

void AnimElement::ReloadMedia() {
  TLUElement::ReloadMedia();
  acquirePictures();
  RebuildFrames();
}

void AnimElement::acquirePictures() {
  GameSession* session = sessionOf(*this);
  if (session == nullptr) return;
  PictureStore& pictures = session->pictures();
  // Storing the name here keeps refreshBackground from acquiring the same picture again.
  backgroundName_ = ImBack;
  background_ = ImBack.empty() ? nullptr : pictures.AcquireImage(ImBack, false);
  // The size comes only from a loaded picture; otherwise SizeX and SizeY keep their values.
  if (const TextureImage* picture = loadedPicture(background_)) {
    SizeX = picture->visibleWidth();
    SizeY = picture->visibleHeight();
  }
  // Only images that are direct children of keys are acquired; other children and deeper
  // descendants are skipped.
  for (const TLUElement* key : children()) {
    if (dynamic_cast<const TLUAnKey*>(key) == nullptr) continue;
    for (const TLUElement* child : key->children()) {
      if (const auto* image = dynamic_cast<const TLUImage*>(child)) acquireImagePicture(pictures, *image);
    }
  }
}

void AnimElement::refreshBackground() {
  if (ImBack == backgroundName_) return;
  GameSession* session = sessionOf(*this);
  // Without a session the stored name stays as it was, so the next call tries again.
  if (session == nullptr) return;
  backgroundName_ = ImBack;
  background_ = ImBack.empty() ? nullptr : session->pictures().AcquireImage(ImBack, false);
  if (const TextureImage* picture = loadedPicture(background_)) {
    SizeX = picture->visibleWidth();
    SizeY = picture->visibleHeight();
  }
}

const AnimSprite* AnimElement::spriteOfCurrentFrame(size_t index) const {
  const auto sprites = table_.frame(Pos);
  return index < sprites.size() ? &sprites[index] : nullptr;
}

bool AnimElement::getScriptName(std::string_view name, ScriptValue& value) {
  const bool known = name == "COUNT" || name == "KEYX" || name == "KEYY" || name == "KEYANG" ||
                     name == "KEYSCALE" || name == "KEYAN" || name.starts_with("KEYX[") ||
                     name.starts_with("KEYY[");
  if (!known) return false;
  // Each known name first gets 0, so an index of 0 or a missing sprite still answers 0 and returns
  // true.
  value = ScriptValue::integer(0);
  if (name == "COUNT") {
    value = ScriptValue::integer(frameCount());
  } else if (name == "KEYX" || name == "KEYY" || name.starts_with("KEYX[") || name.starts_with("KEYY[")) {
    const bool isX = name[3] == 'X';
    // Indices start at 1: plain "KEYX" means the first sprite, the same as "KEYX[1]".
    const size_t index = name.size() == 4 ? 1 : bracketIndex(name);
    if (index == 0) return true;
    if (const AnimSprite* sprite = spriteOfCurrentFrame(index - 1)) {
      // A sprite's position is relative to the animation, so the animation's absolute position is
      // added.
      value = ScriptValue::real(isX ? AbsX() + sprite->x : AbsY() + sprite->y);
    }
  } else {
    // The angle, scale and frame names read only the first sprite of the current frame.
    if (const AnimSprite* sprite = spriteOfCurrentFrame(0)) {
      if (name == "KEYANG") value = ScriptValue::real(sprite->angle);
      if (name == "KEYSCALE") value = ScriptValue::real(sprite->scale);
      if (name == "KEYAN") value = ScriptValue::integer(sprite->frame);
    }
  }
  return true;
}

bool AnimElement::setScriptName(std::string_view, const ScriptValue&) { return false; }

}  // namespace lu
