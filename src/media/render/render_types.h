// Small value types shared by the canvas, the texture images and the device backends: points, colour and
// point quads, clip rectangles, pattern selections, the 28-byte pre-transformed vertex and the state a batch
// is drawn with. Portable: no graphics-library types appear here.
#pragma once

#include <array>
#include <cstdint>

namespace lu {

// The back buffer every game draws into, whatever the window size.
constexpr int kBackBufferWidth = 1024;
constexpr int kBackBufferHeight = 768;

struct PointF {
  float x = 0;
  float y = 0;
};

// Corner order everywhere: top-left, top-right, bottom-right, bottom-left.
using PointQuad = std::array<PointF, 4>;
using ColorQuad = std::array<uint32_t, 4>;

// One colour on all four corners.
constexpr ColorQuad colorQuad(uint32_t color) { return {color, color, color, color}; }
// Vertical gradient: `top` on the two top corners, `bottom` on the two bottom corners.
constexpr ColorQuad colorQuadGradient(uint32_t top, uint32_t bottom) { return {top, top, bottom, bottom}; }

// The rectangle (Left, Top), (Right, Top), (Right, Bottom), (Left, Bottom) as a point quad.
constexpr PointQuad rectQuad(float left, float top, float right, float bottom) {
  return {PointF{left, top}, PointF{right, top}, PointF{right, bottom}, PointF{left, bottom}};
}

// Screen rectangle in back-buffer pixels; Right and Bottom are exclusive.
struct ClipRect {
  int Left = 0;
  int Top = 0;
  int Right = kBackBufferWidth;
  int Bottom = kBackBufferHeight;

  int width() const { return Right - Left; }
  int height() const { return Bottom - Top; }
  bool operator==(const ClipRect&) const = default;
};

// Chooses the part of an image a draw uses. Width or height below 1 means the image's visible size.
struct PatternSelection {
  int pattern = 0;
  int srcX = 0;
  int srcY = 0;
  int srcWidth = 0;
  int srcHeight = 0;
  bool flip = false;    // upside down
  bool mirror = false;  // left to right
};

// Pre-transformed vertex as the canvas stores it: screen position in the back buffer's pixel convention
// where (0, 0) is the centre of the top-left pixel, z 0, rhw 1, the diffuse colour in device order
// (alpha, red, green, blue from the high byte down), one texture coordinate set.
struct Vertex {
  float x = 0;
  float y = 0;
  float z = 0;
  float rhw = 1.0f;
  uint32_t diffuse = 0;
  float u = 0;
  float v = 0;
};
static_assert(sizeof(Vertex) == 28, "the device vertex is 28 bytes");

enum class PrimitiveKind : uint8_t { None, Points, Lines, Triangles };

// How a batch's indices are made: listed one by one, or the fixed quad pattern (corners base, base+1,
// base+3 and base+1, base+2, base+3 for every four vertices), which a device may draw from its own copy.
enum class IndexPattern : uint8_t { Listed, Quads };

// ORDER: factor indices of the draw effect code (bits 0-7 and 8-15).
enum class BlendFactor : uint8_t {
  Zero,
  One,
  SrcColor,
  InvSrcColor,
  SrcAlpha,
  InvSrcAlpha,
  DestAlpha,
  InvDestAlpha,
  DestColor,
  InvDestColor,
  SrcAlphaSaturate,
};
constexpr int kBlendFactorCount = 11;

// ORDER: operation indices of the draw effect code (bits 16-23).
enum class BlendOp : uint8_t { Add, RevSubtract, Subtract, Min, Max };
constexpr int kBlendOpCount = 5;

// Handle of a device texture; 0 means none.
using TextureHandle = uint32_t;

// Everything a backend needs to draw one batch. The canvas decides it; the backend only applies it.
struct BatchState {
  TextureHandle texture = 0;  // 0: untextured (the texture reads as opaque white)
  bool blend = false;
  BlendFactor srcFactor = BlendFactor::One;
  BlendFactor destFactor = BlendFactor::Zero;
  BlendOp op = BlendOp::Add;
  bool alphaTest = false;     // drop fragments whose alpha is below 1/255
  bool modulate = false;      // texture times vertex colour; otherwise the texture alone
  bool linearFilter = false;  // texture filtering: linear or point
  bool dither = false;
  bool operator==(const BatchState&) const = default;
};

// Colour exchange between the system layout (red in the low byte) and device order (blue in the low byte):
// red and blue swap places, alpha and green stay.
constexpr uint32_t swapRedBlue(uint32_t color) {
  return (color & 0xFF00FF00u) | ((color & 0xFFu) << 16) | ((color >> 16) & 0xFFu);
}

}  // namespace lu
