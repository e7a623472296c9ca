// The canvas's batching: room requests, the state reset at the first draw of a scene, applying draw effect
// codes, choosing textures, flushing to the device, and the settings that flush. The drawing operations
// that fill the batch are in canvas_draw.cpp.
#include "media/render/canvas2d.h"

#include <algorithm>

#include "base/log.h"
#include "media/render/draw_fx.h"
#include "media/render/texture_image.h"

namespace lu {

Canvas2D::Canvas2D(RenderDevice* device) : DeviceListener(device) {
  if (device && device->initialized()) onDeviceInitialize();
}

Canvas2D::~Canvas2D() = default;

bool Canvas2D::SetVertexCache(int vertices) {
  if (initialized_) return false;
  if (vertices % 4 != 0) vertices += 4 - ((vertices % 4) + 4) % 4;
  vertexCache_ = std::clamp(vertices, 512, 65536);
  return true;
}

bool Canvas2D::SetAlphaTesting(bool value) {
  if (initialized_) return false;
  alphaTesting_ = value;
  return true;
}

// Elements set the filter before every draw, mostly to the value it already has: only a real change may
// end the batch.
void Canvas2D::SetAntialias(bool value) {
  if (value == antialias_) return;
  Flush();
  antialias_ = value;
  batchState_.linearFilter = value;
}

void Canvas2D::SetDithering(bool value) {
  if (value == dithering_) return;
  Flush();
  dithering_ = value;
  batchState_.dither = value;
}

ClipRect Canvas2D::GetClipRect() const { return device() ? device()->viewport() : ClipRect{}; }

void Canvas2D::SetClipRect(const ClipRect& rect) {
  Flush();
  if (device()) device()->setViewport(rect);
}

bool Canvas2D::onDeviceInitialize() {
  vertices_.assign(static_cast<size_t>(vertexCache_), Vertex{});
  indices_.assign(static_cast<size_t>(vertexCache_), 0);
  initialized_ = true;
  deviceLost_ = false;
  sceneBegun_ = true;
  return true;
}

void Canvas2D::onDeviceBeginScene() { sceneBegun_ = true; }

void Canvas2D::onDeviceEndScene() {
  Flush();
  sceneBegun_ = true;
}

void Canvas2D::onDeviceLost() { deviceLost_ = true; }

void Canvas2D::onDeviceReset() {
  deviceLost_ = false;
  sceneBegun_ = true;
}

void Canvas2D::onDeviceFinalize() {
  vertices_.clear();
  vertices_.shrink_to_fit();
  indices_.clear();
  indices_.shrink_to_fit();
  vertexCount_ = indexCount_ = primitiveCount_ = 0;
  kind_ = PrimitiveKind::None;
  image_ = nullptr;
  initialized_ = false;
}

void Canvas2D::resetStates() {
  vertexCount_ = indexCount_ = primitiveCount_ = 0;
  onlyQuads_ = true;
  kind_ = PrimitiveKind::None;
  image_ = nullptr;
  textureIndex_ = -2;
  code_ = -1;
  batchState_ = BatchState{};
  batchState_.dither = dithering_;
  batchState_.linearFilter = antialias_;
  sceneBegun_ = false;
  stats_ = CanvasFrameStats{};
}

void Canvas2D::applyDrawFx(uint32_t code) {
  const DrawFx fx = decodeDrawFx(code);
  if (!fx.valid && reportedCodes_.size() < 64 &&
      std::find(reportedCodes_.begin(), reportedCodes_.end(), code) == reportedCodes_.end()) {
    reportedCodes_.push_back(code);
    logWarning(
        strFormat("Draw effect code %u names no blend factor or operation; using one/zero/add there", code));
  }
  batchState_.blend = fx.blend;
  // Alpha testing follows blending, and only when the canvas tests alpha at all.
  batchState_.alphaTest = fx.blend && alphaTesting_;
  batchState_.srcFactor = fx.srcFactor;
  batchState_.destFactor = fx.destFactor;
  batchState_.op = fx.op;
  batchState_.modulate = fx.modulate;
}

bool Canvas2D::requestRoom(PrimitiveKind kind, int vertexCount, int indexCount, uint32_t code,
                           TextureImage* image, int textureIndex) {
  if (!initialized_) return false;
  if (sceneBegun_) resetStates();
  if (vertexCount_ + vertexCount > vertexCache_) {
    Flush();
  } else if (indexCount_ + indexCount > vertexCache_ || (kind_ != PrimitiveKind::None && kind != kind_)) {
    Flush();
  }
  if (code_ == -1 || static_cast<int64_t>(code) != code_) {
    Flush();
    applyDrawFx(code);
    code_ = code;
  }
  // The handle is compared too: an image freed and another made at the same address must not share it.
  const TextureHandle handle =
      (image && textureIndex >= 0) ? image->deviceTexture(textureIndex, device()) : 0;
  if (textureIndex_ == -2 || image != image_ || textureIndex != textureIndex_ ||
      handle != batchState_.texture) {
    Flush();
    batchState_.texture = handle;
    image_ = image;
    textureIndex_ = textureIndex;
  }
  kind_ = kind;
  return true;
}

void Canvas2D::Flush() {
  RenderDevice* target = device();
  if (vertexCount_ > 0 && primitiveCount_ > 0 && !deviceLost_ && target) {
    target->drawBatch(batchState_, kind_,
                      std::span<const Vertex>(vertices_.data(), static_cast<size_t>(vertexCount_)),
                      std::span<const uint16_t>(indices_.data(), static_cast<size_t>(indexCount_)),
                      onlyQuads_ ? IndexPattern::Quads : IndexPattern::Listed);
    ++stats_.batches;
    stats_.vertices += vertexCount_;
    stats_.primitives += primitiveCount_;
  }
  vertexCount_ = indexCount_ = primitiveCount_ = 0;
  kind_ = PrimitiveKind::None;
  onlyQuads_ = true;
}

}  // namespace lu
