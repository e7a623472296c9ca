// The game root's star table: up to 5001 moving, turning, shrinking sprites that scripts (AddStar,
// ImStarsR) and level routines add. Each is a pattern of the particle manager's picture, stepped once per
// process step and drawn in the pass of its layer, centred on its position as particles are, additively.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lu {

class Canvas2D;
class GameRandom;
class TextureImage;

// Position, size and turn of a star, and how much each changes per process step. Angles in degrees.
struct StarMotion {
  double angle = 0.0;
  double x = 0.0;
  double y = 0.0;
  double scale = 0.0;
  double angleStep = 0.0;
  double scaleStep = 0.0;
  double xStep = 0.0;
  double yStep = 0.0;
};

struct StarRecord {
  int32_t pattern = 0;
  int32_t layer = 0;
  uint32_t drawFx = 0;  // kept as given; stars always draw additively
  uint32_t colour = 0;  // 24 bits
  bool active = false;
  StarMotion motion;
};

// One star as drawn: centre, turn in radians, scale, pattern, opaque tint and draw effect.
struct StarDraw {
  float x = 0.0f;
  float y = 0.0f;
  float angle = 0.0f;
  float scale = 0.0f;
  int pattern = 0;
  uint32_t colour = 0;
  uint32_t drawFx = 0;
};

class StarTable {
 public:
  static constexpr size_t kCapacity = 5001;
  static constexpr uint32_t kDrawFx = 260;  // additive

  // Fills the first inactive record and marks it active; returns its index, or nullopt when all are active.
  // `colourText` is a decimal colour; nullopt gives a random colour below 16777215; a text that is not a
  // number keeps the record's previous colour.
  std::optional<size_t> AddStar(const StarMotion& motion, int32_t pattern,
                                std::optional<std::string_view> colourText, int32_t layer, uint32_t drawFx,
                                GameRandom& random);
  // One process step of every active star; a star whose scale is no longer above 0 goes out.
  void StarStep();
  void deactivateAll();

  // The stars of `layer` in table order, as DrawStars draws them.
  std::vector<StarDraw> drawList(int32_t layer) const;
  // Draws the stars of `layer` with the particle picture (nothing without canvas or picture).
  void DrawStars(int32_t layer, Canvas2D* canvas, TextureImage* picture) const;

  size_t activeCount() const;
  const StarRecord& at(size_t index) const { return records_[index]; }

 private:
  std::array<StarRecord, kCapacity> records_{};
};

}  // namespace lu
