// The canvas's drawing operations: image quads with pattern selection, rotation and scaling, filled and
// framed rectangles and quads, lines and triangles. Each asks the batch for room and appends vertices.
// Quads and triangles are stored moved by -0.5 pixel so that texel centres fall on pixel centres; lines
// are stored as given, through pixel centres, so that a line covers the pixels from its start up to (not
// including) its end.
#include <algorithm>
#include <cmath>

#include "base/rounding.h"
#include "media/render/canvas2d.h"
#include "media/render/texture_image.h"

namespace lu {

namespace {

constexpr float kTexelOffset = -0.5f;

// Vertex colours always modulate the texture. Modulating by opaque white leaves every texel as it is, so
// this draws exactly what "the texture alone" would for white corners, and a white draw next to a tinted
// one (shadowed white text alternates them at every glyph) no longer changes the code and ends the batch.
uint32_t withModulation(uint32_t code) { return code | kDrawFxModulate; }

}  // namespace

void Canvas2D::addQuad(const PointQuad& quad, const ColorQuad& colors, const PointF* uv) {
  const int base = vertexCount_;
  for (size_t i = 0; i < 4; ++i) {
    Vertex& v = vertices_[static_cast<size_t>(base) + i];
    v.x = quad[i].x + kTexelOffset;
    v.y = quad[i].y + kTexelOffset;
    v.z = 0.0f;
    v.rhw = 1.0f;
    v.diffuse = swapRedBlue(colors[i]);
    v.u = uv ? uv[i].x : 0.0f;
    v.v = uv ? uv[i].y : 0.0f;
  }
  uint16_t* index = &indices_[static_cast<size_t>(indexCount_)];
  const auto b = static_cast<uint16_t>(base);
  index[0] = b;
  index[1] = static_cast<uint16_t>(b + 1);
  index[2] = static_cast<uint16_t>(b + 3);
  index[3] = static_cast<uint16_t>(b + 1);
  index[4] = static_cast<uint16_t>(b + 2);
  index[5] = static_cast<uint16_t>(b + 3);
  vertexCount_ += 4;
  indexCount_ += 6;
  primitiveCount_ += 2;
}

void Canvas2D::addLine(PointF a, PointF b, uint32_t colorA, uint32_t colorB) {
  onlyQuads_ = false;
  const int base = vertexCount_;
  const PointF ends[2] = {a, b};
  const uint32_t colors[2] = {colorA, colorB};
  for (size_t i = 0; i < 2; ++i) {
    Vertex& v = vertices_[static_cast<size_t>(base) + i];
    v = Vertex{};
    v.x = ends[i].x;
    v.y = ends[i].y;
    v.diffuse = swapRedBlue(colors[i]);
    indices_[static_cast<size_t>(indexCount_) + i] = static_cast<uint16_t>(base + static_cast<int>(i));
  }
  vertexCount_ += 2;
  indexCount_ += 2;
  primitiveCount_ += 1;
}

void Canvas2D::DrawImage(TextureImage* image, float x, float y, int pattern, uint32_t color, uint32_t code) {
  if (!image) return;
  PatternSelection selection;
  selection.pattern = pattern;
  DrawImageQuad(image,
                rectQuad(x, y, x + static_cast<float>(image->visibleWidth()),
                         y + static_cast<float>(image->visibleHeight())),
                selection, colorQuad(color), code);
}

void Canvas2D::DrawImageScaled(TextureImage* image, float x, float y, float scale, int pattern,
                               uint32_t color, uint32_t code) {
  if (!image) return;
  // Halves round to even: a 5-pixel picture at scale 0.5 is 2 pixels wide.
  const auto width = static_cast<float>(roundHalfEven(image->visibleWidth() * static_cast<double>(scale)));
  const auto height = static_cast<float>(roundHalfEven(image->visibleHeight() * static_cast<double>(scale)));
  PatternSelection selection;
  selection.pattern = pattern;
  DrawImageQuad(image, rectQuad(x, y, x + width, y + height), selection, colorQuad(color), code);
}

void Canvas2D::DrawImageRotated(TextureImage* image, float x, float y, float angle, float scale, int pattern,
                                uint32_t color, uint32_t code) {
  if (!image) return;
  const float halfW = static_cast<float>(image->visibleWidth()) / 2.0f;
  const float halfH = static_cast<float>(image->visibleHeight()) / 2.0f;
  const PointF corners[4] = {{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}};
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  PointQuad quad;
  for (size_t i = 0; i < 4; ++i) {
    const float cx = corners[i].x * scale;
    const float cy = corners[i].y * scale;
    quad[i] = PointF{cx * c - cy * s + x, cy * c + cx * s + y};
  }
  PatternSelection selection;
  selection.pattern = pattern;
  DrawImageQuad(image, quad, selection, colorQuad(color), code);
}

void Canvas2D::DrawImageQuad(TextureImage* image, const PointQuad& quad, const PatternSelection& selection,
                             const ColorQuad& colors, uint32_t code) {
  if (!image || !image->ready() || image->textureCount() <= 0 || image->patternCount() <= 0 ||
      image->patternsPerTexture() <= 0) {
    return;
  }
  const int pattern = std::clamp(selection.pattern, 0, image->patternCount() - 1);
  const int textureIndex = pattern / image->patternsPerTexture();
  if (textureIndex >= image->textureCount()) return;  // more patterns declared than the textures hold
  // A texture the device does not have (refused, or gone with an earlier device) draws nothing, not a
  // blank quad.
  if (image->deviceTexture(textureIndex, device()) == 0) return;
  const int p = pattern % image->patternsPerTexture();
  const int column = p % image->patternsPerRow();
  const int row = (p / image->patternsPerRow()) % image->patternsPerColumn();
  const int x0 =
      column * image->patternWidth() + (image->patternWidth() - image->visibleWidth()) / 2 + selection.srcX;
  const int y0 =
      row * image->patternHeight() + (image->patternHeight() - image->visibleHeight()) / 2 + selection.srcY;
  const int width = selection.srcWidth < 1 ? image->visibleWidth() : selection.srcWidth;
  const int height = selection.srcHeight < 1 ? image->visibleHeight() : selection.srcHeight;
  const auto textureW = static_cast<float>(image->textureWidth());
  const auto textureH = static_cast<float>(image->textureHeight());
  float uL = static_cast<float>(x0) / textureW;
  float uR = static_cast<float>(x0 + width) / textureW;
  float vT = static_cast<float>(y0) / textureH;
  float vB = static_cast<float>(y0 + height) / textureH;
  if (selection.mirror) std::swap(uL, uR);
  if (selection.flip) std::swap(vT, vB);
  const PointF uv[4] = {{uL, vT}, {uR, vT}, {uR, vB}, {uL, vB}};
  if (!requestRoom(PrimitiveKind::Triangles, 4, 6, withModulation(code), image, textureIndex)) return;
  addQuad(quad, colors, uv);
}

void Canvas2D::FillQuad(const PointQuad& quad, const ColorQuad& colors, uint32_t code) {
  if (!requestRoom(PrimitiveKind::Triangles, 4, 6, withModulation(code), nullptr, -1)) return;
  addQuad(quad, colors, nullptr);
}

void Canvas2D::FillRect(float x, float y, int width, int height, uint32_t color, uint32_t code) {
  FillQuad(rectQuad(x, y, x + static_cast<float>(width), y + static_cast<float>(height)), colorQuad(color),
           code);
}

void Canvas2D::FrameQuad(const PointQuad& quad, const ColorQuad& colors, uint32_t code) {
  PointQuad q = quad;
  const bool axisAligned = q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x;
  if (axisAligned) {
    // Right and bottom edges move in by one so the outline stays inside Left..Right-1, Top..Bottom-1.
    q[1].x -= 1.0f;
    q[2].x -= 1.0f;
    q[2].y -= 1.0f;
    q[3].y -= 1.0f;
  }
  for (size_t i = 0; i < 4; ++i) {
    const size_t next = (i + 1) % 4;
    DrawLine(q[i], q[next], colors[i], colors[next], code);
  }
}

void Canvas2D::FrameRect(float x, float y, int width, int height, uint32_t color, uint32_t code) {
  FrameQuad(rectQuad(x, y, x + static_cast<float>(width), y + static_cast<float>(height)), colorQuad(color),
            code);
}

void Canvas2D::FillFrameRect(float x, float y, int width, int height, uint32_t fillColor,
                             uint32_t outlineColor, uint32_t code) {
  FillRect(x, y, width, height, fillColor, code);
  FrameRect(x, y, width, height, outlineColor, code);
}

void Canvas2D::DrawLine(PointF a, PointF b, uint32_t colorA, uint32_t colorB, uint32_t code) {
  if (!requestRoom(PrimitiveKind::Lines, 2, 2, withModulation(code), nullptr, -1)) return;
  addLine(a, b, colorA, colorB);
}

void Canvas2D::FillTriangle(PointF a, PointF b, PointF c, uint32_t color, uint32_t code) {
  if (!requestRoom(PrimitiveKind::Triangles, 3, 3, withModulation(code), nullptr, -1)) return;
  onlyQuads_ = false;
  const int base = vertexCount_;
  const PointF corners[3] = {a, b, c};
  for (size_t i = 0; i < 3; ++i) {
    Vertex& v = vertices_[static_cast<size_t>(base) + i];
    v = Vertex{};
    v.x = corners[i].x + kTexelOffset;
    v.y = corners[i].y + kTexelOffset;
    v.diffuse = swapRedBlue(color);
    indices_[static_cast<size_t>(indexCount_) + i] = static_cast<uint16_t>(base + static_cast<int>(i));
  }
  vertexCount_ += 3;
  indexCount_ += 3;
  primitiveCount_ += 1;
}

}  // namespace lu
