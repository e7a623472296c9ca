// Adding, stepping and drawing the root's stars.
#include "runtime/star_table.h"

#include <charconv>

#include "base/random.h"
#include "media/render/canvas2d.h"

namespace lu {
namespace {

// π/180, to turn the stored degrees into the radians passed to DrawImageRotated.
constexpr double kRadiansPerDegree = 0.017453292519943295;

// A decimal integer with an optional sign, surrounding spaces allowed; nullopt otherwise.
std::optional<int64_t> parseDecimal(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole trimmed text must be the number, so "12px" or "" give nullopt; a leading '-' is
  // handled by from_chars.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<size_t> StarTable::AddStar(const StarMotion& motion, int32_t pattern,
                                         std::optional<std::string_view> colourText, int32_t layer,
                                         uint32_t drawFx, GameRandom& random) {
  // First fit in index order, so freed records are reused lowest index first.
  for (size_t i = 0; i < kCapacity; ++i) {
    StarRecord& star = records_[i];
    if (star.active) continue;
    star.pattern = pattern;
    star.layer = layer;
    star.drawFx = drawFx;
    if (!colourText) {
      star.colour = static_cast<uint32_t>(random.nextBelow(16777215));
    } else if (std::optional<int64_t> colour = parseDecimal(*colourText)) {
      // Only the low 24 bits are kept: "-1" gives 0xFFFFFF and "16777216" gives 0.
      star.colour = static_cast<uint32_t>(*colour) & 0xFFFFFFu;
    }
    star.motion = motion;
    star.active = true;
    return i;
  }
  return std::nullopt;
}

void StarTable::StarStep() {
  for (StarRecord& star : records_) {
    if (!star.active) continue;
    StarMotion& m = star.motion;
    m.angle += m.angleStep;
    m.x += m.xStep;
    m.y += m.yStep;
    m.scale += m.scaleStep;
    // The negated test also retires a star whose scale became NaN. Example: scale 1.0 with
    // scaleStep -0.25 goes out after the fourth step.
    if (!(m.scale > 0.0)) star.active = false;
  }
}

void StarTable::deactivateAll() {
  // Only the flags are cleared; the other fields stay until AddStar overwrites them.
  for (StarRecord& star : records_) star.active = false;
}

std::vector<StarDraw> StarTable::drawList(int32_t layer) const {
  std::vector<StarDraw> draws;
  for (const StarRecord& star : records_) {
    if (!star.active || star.layer != layer) continue;
    const StarMotion& m = star.motion;
    // The record's drawFx is replaced by kDrawFx, and alpha is forced to 0xFF so the 24-bit colour
    // draws opaque; 90 degrees becomes about 1.5708 radians.
    draws.push_back(StarDraw{static_cast<float>(m.x), static_cast<float>(m.y),
                             static_cast<float>(m.angle * kRadiansPerDegree), static_cast<float>(m.scale),
                             star.pattern, 0xFF000000u | star.colour, kDrawFx});
  }
  return draws;
}

void StarTable::DrawStars(int32_t layer, Canvas2D* canvas, TextureImage* picture) const {
  if (canvas == nullptr || picture == nullptr) return;
  for (const StarDraw& d : drawList(layer))
    canvas->DrawImageRotated(picture, d.x, d.y, d.angle, d.scale, d.pattern, d.colour, d.drawFx);
}

size_t StarTable::activeCount() const {
  size_t count = 0;
  for (const StarRecord& star : records_) count += star.active ? 1 : 0;
  return count;
}

}  // namespace lu
