// The frame table builder. Each key is read once into plain values (positions relative to the animation,
// scales, angle, opacity); tracks collect the key nodes of each image Id for the splines; then every frame
// of every key gets one sprite per shown image, two while a picture cross-fades. Settled choices where the
// rule leaves a gap: two images with one Id in one key give the track only the first one's node (a spline
// needs distinct positions), and a cross-fading key of a single frame shows the new picture fully opaque
// (the old one at alpha 0), the end state of the fade, since its formulas divide by Count / 2.
#include "elements/anim_rebuild.h"

#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/log.h"
#include "base/text_encoding.h"
#include "elements/key_spline.h"

namespace lu {
namespace {

// One image child of a key, as the builder reads it.
struct KeyImage {
  const TLUImage* image = nullptr;
  std::string upperId;
  std::optional<KeyImagePicture> picture;  // absent: not usable
  double relX = 0;                         // left and top edge relative to the animation (whole pixels)
  double relY = 0;
  double scale = 1;
  double angle = 0;
  uint32_t trans = 0;
  uint32_t tint = 0;

  bool usable() const { return picture.has_value(); }
  double width() const { return picture ? picture->frame.width : 0; }
  double height() const { return picture ? picture->frame.height : 0; }
  uint32_t ownColour() const { return (trans << 24) | tint; }
  // The centre this image shows when it stands still.
  double centreX() const { return relX + width() * 0.5 * scale; }
  double centreY() const { return relY + height() * 0.5 * scale; }
};

struct Key {
  int64_t start = 0;  // first frame
  int32_t count = 0;  // the key lasts count + 1 frames
  bool morph = false;
  std::vector<KeyImage> images;
};

enum TrackValue { kTrackX, kTrackY, kTrackScale, kTrackAngle, kTrackScaleX, kTrackScaleY, kTrackValues };

struct Track {
  std::vector<double> positions;
  std::array<std::vector<double>, kTrackValues> values;
  std::array<KeySpline, kTrackValues> splines;
};

// An image shown during one key: e moving toward its partner m (e itself when it stands still).
struct Shown {
  const KeyImage* e = nullptr;
  const KeyImage* m = nullptr;
  bool changesPicture = false;
  bool fades = false;
  const Track* track = nullptr;  // spline track when e follows the curve
};

std::vector<Key> readKeys(const TLUAnim& anim, const KeyImagePictures& pictures) {
  std::vector<Key> keys;
  int64_t start = 0;
  for (const TLUElement* child : anim.children()) {
    const auto* key = dynamic_cast<const TLUAnKey*>(child);
    if (key == nullptr) continue;
    Key& k = keys.emplace_back();
    k.start = start;
    k.count = key->Count;
    k.morph = key->Morph;
    start += int64_t{key->Count} + 1;
    for (const TLUElement* grandchild : key->children()) {
      const auto* image = dynamic_cast<const TLUImage*>(grandchild);
      if (image == nullptr) continue;
      KeyImage& e = k.images.emplace_back();
      e.image = image;
      e.upperId = cp1251UpperCase(image->Id);
      e.picture = pictures.picture(*image);
      if (e.picture && (e.picture->frame.width <= 0 || e.picture->frame.height <= 0)) e.picture.reset();
      // The image's AbsX less the animation's: the key's position plus the image's anchored edge.
      const std::optional<FrameSize> frame =
          e.picture ? std::optional<FrameSize>(e.picture->frame) : std::nullopt;
      e.relX = static_cast<double>(int64_t{key->X()} +
                                   anchoredStart(image->X(), imageSizeX(*image, frame), image->PosHor));
      e.relY = static_cast<double>(int64_t{key->Y()} +
                                   anchoredStart(image->Y(), imageSizeY(*image, frame), image->PosVert));
      e.scale = imageScale(*image);
      e.angle = imageAngle(*image);
      e.trans = image->colour >> 24;
      e.tint = image->colour & 0xFFFFFFu;
    }
  }
  return keys;
}

std::unordered_map<std::string, Track> collectTracks(const std::vector<Key>& keys) {
  std::unordered_map<std::string, Track> tracks;
  for (const Key& k : keys) {
    const double position = static_cast<double>(k.start);
    for (const KeyImage& e : k.images) {
      if (!e.usable() || e.image->Id.empty()) continue;
      Track& t = tracks[e.image->Id];  // ids match exactly here, unlike partners
      if (!t.positions.empty() && t.positions.back() == position) continue;  // a second image, same Id
      t.positions.push_back(position);
      t.values[kTrackX].push_back(e.centreX());
      t.values[kTrackY].push_back(e.centreY());
      t.values[kTrackScale].push_back(e.scale);
      t.values[kTrackAngle].push_back(e.angle);
      t.values[kTrackScaleX].push_back(e.image->ScaleX);
      t.values[kTrackScaleY].push_back(e.image->ScaleY);
    }
  }
  for (auto& [id, t] : tracks) {
    if (t.positions.size() < 2) continue;  // a single node gets no curve
    // A list with a value that is not a finite number gets no curve; that value then moves linearly.
    for (int v = 0; v < kTrackValues; ++v) t.splines[v].build(t.positions, t.values[v]);
  }
  return tracks;
}

// Who is shown during key `index`, and how.
std::vector<Shown> shownImages(const std::vector<Key>& keys, size_t index, bool rep, bool interpolate,
                               const std::unordered_map<std::string, Track>& tracks) {
  const Key& k = keys[index];
  const Key* next = index + 1 < keys.size() ? &keys[index + 1] : (rep ? &keys.front() : nullptr);
  std::vector<Shown> shown;
  for (const KeyImage& e : k.images) {
    const KeyImage* m = nullptr;
    if (next != nullptr && !e.upperId.empty()) {
      for (const KeyImage& candidate : next->images) {
        if (candidate.upperId == e.upperId) {
          m = &candidate;
          break;
        }
      }
    }
    if (!e.usable()) continue;
    if (m == nullptr) {
      if (!e.upperId.empty() && next != nullptr) continue;  // its Id is missing from the next key
      m = &e;
    }
    if (!m->usable()) continue;
    Shown s;
    s.e = &e;
    s.m = m;
    s.changesPicture = m->picture->entry != e.picture->entry || m->image->Anim != e.image->Anim;
    s.fades = s.changesPicture && k.morph;
    if (interpolate && e.image->Interpol && !e.image->Id.empty()) {
      auto found = tracks.find(e.image->Id);
      if (found != tracks.end()) s.track = &found->second;
    }
    shown.push_back(s);
  }
  return shown;
}

// The 16 direction frames: a sprite of frame -1 takes the frame of its total angle and turns only by the
// remainder.
void resolveDirection(AnimSprite& sprite, double animAngle) {
  if (sprite.frame != -1) return;
  double a = std::nearbyint((animAngle + sprite.angle) * 1000) / 1000;
  if (!std::isfinite(a) || a < -100000 || a > 100000) a = 0;
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  int d = static_cast<int>(std::nearbyint(a * 10)) / 225;
  if (d > 15) d = 15;
  sprite.frame = d;
  sprite.angle = a - d * 22.5;
}

// The sprite of `s.e` at step f of its key (frame p); the cross-fade alpha is applied by the caller.
AnimSprite moveSprite(const Shown& s, int32_t f, int32_t count, int64_t p) {
  const KeyImage& e = *s.e;
  const KeyImage& m = *s.m;
  const double steps = count + 1.0;
  auto lerp = [&](double from, double to) { return from + (to - from) / steps * f; };
  AnimSprite out;
  out.picture = e.picture->entry;
  out.frame = e.image->Anim;
  out.code = e.image->hxDrawFx;
  out.scale = lerp(e.scale, m.scale);
  out.scaleX = lerp(e.image->ScaleX, m.image->ScaleX);
  out.scaleY = lerp(e.image->ScaleY, m.image->ScaleY);
  out.angle = lerp(e.angle, m.angle);
  out.x = lerp(e.relX, m.relX) + e.width() * 0.5 * out.scale;
  out.y = lerp(e.relY, m.relY) + e.height() * 0.5 * out.scale;
  if (s.track != nullptr) {
    const double at = static_cast<double>(p);
    auto follow = [&](double& value, TrackValue v) {
      if (s.track->splines[v].valid()) value = s.track->splines[v](at);
    };
    follow(out.x, kTrackX);
    follow(out.y, kTrackY);
    follow(out.angle, kTrackAngle);
    if (e.image->InterpolSc) {
      follow(out.scale, kTrackScale);
      follow(out.scaleX, kTrackScaleX);
      follow(out.scaleY, kTrackScaleY);
    }
  }
  const double alphaStep = (static_cast<double>(m.trans) - static_cast<double>(e.trans)) / steps * f;
  const auto alpha = static_cast<uint32_t>(static_cast<int64_t>(e.trans) + std::llrint(alphaStep));
  out.colour = (alpha << 24) | e.tint;
  if (s.changesPicture) {  // a new picture: no motion, the image as it is in this key
    out.x = e.centreX();
    out.y = e.centreY();
    out.scale = e.scale;
    out.angle = e.angle;
    out.colour = e.ownColour();
  }
  return out;
}

uint32_t fadedColour(uint32_t trans, uint32_t tint, double g) {
  return (static_cast<uint32_t>(std::llrint(trans * g / 255)) << 24) | tint;
}

// The old picture fades to 223/255 over the first half while the new one rises to 223/255, then the old
// one falls to 0 and the new one rises to full.
void addFade(AnimFrameTable& table, AnimSprite old, const KeyImage& e, const KeyImage& m, int32_t f,
             int32_t count, double animAngle) {
  double gOld = 0, gNew = 255;  // a single-frame key shows the end of the fade
  if (count > 0) {
    const double half = count / 2.0;
    if (count / 2 >= f) {
      gOld = 255 - f * 32 / half;
      gNew = f * 223 / half;
    } else {
      gOld = 223 - (f - half) * 223 / half;
      gNew = (f - half) * 32 / half + 223;
    }
  }
  old.colour = fadedColour(e.trans, e.tint, gOld);
  AnimSprite incoming = old;
  incoming.picture = m.picture->entry;
  incoming.frame = m.image->Anim;
  incoming.x = m.centreX();
  incoming.y = m.centreY();
  incoming.scale = m.scale;
  incoming.angle = m.angle;
  incoming.code = m.image->hxDrawFx;
  incoming.colour = fadedColour(m.trans, m.tint, gNew);
  resolveDirection(old, animAngle);
  resolveDirection(incoming, animAngle);
  table.addSprite(old);
  table.addSprite(incoming);
}

}  // namespace

AnimFrameTable buildAnimFrames(const TLUAnim& anim, const KeyImagePictures& pictures) {
  AnimFrameTable table;
  const std::vector<Key> keys = readKeys(anim, pictures);
  if (keys.empty()) return table;
  const int64_t frames = keys.back().start + keys.back().count + 1;
  if (frames > static_cast<int64_t>(kMaxAnimFrames)) {
    logWarning(strFormat("animation %s: %lld frames are more than the player builds; it shows nothing",
                         anim.Id.c_str(), static_cast<long long>(frames)));
    return table;
  }
  std::unordered_map<std::string, Track> tracks;
  if (anim.Interpol) tracks = collectTracks(keys);

  std::vector<std::vector<Shown>> shown(keys.size());
  size_t sprites = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    shown[i] = shownImages(keys, i, anim.Rep, anim.Interpol, tracks);
    size_t perFrame = 0;
    for (const Shown& s : shown[i]) perFrame += s.fades ? 2 : 1;
    sprites += perFrame * (static_cast<size_t>(keys[i].count) + 1);
  }
  if (sprites > kMaxAnimSprites) {
    logWarning(strFormat("animation %s: %zu sprites are more than the player builds; it shows nothing",
                         anim.Id.c_str(), sprites));
    return table;
  }
  table.reserve(static_cast<size_t>(frames), sprites);
  for (size_t i = 0; i < keys.size(); ++i) {
    const Key& k = keys[i];
    for (int32_t f = 0; f <= k.count; ++f) {
      for (const Shown& s : shown[i]) {
        AnimSprite sprite = moveSprite(s, f, k.count, k.start + f);
        if (s.fades) {
          addFade(table, sprite, *s.e, *s.m, f, k.count, anim.Angle);
        } else {
          resolveDirection(sprite, anim.Angle);
          table.addSprite(sprite);
        }
      }
      table.endFrame();
    }
  }
  return table;
}

}  // namespace lu
