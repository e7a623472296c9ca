// The OpenGL 3.3 core device (see gl_device.h). It only executes what the canvas decided: every batch
// arrives with its full state, which is applied where it differs from the last one.
#include "media/render/gl/gl_device.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/log.h"
#include "media/render/letterbox.h"

namespace lu {

namespace {

// ORDER: BlendFactor.
constexpr std::array<GLenum, kBlendFactorCount> kGlBlendFactors = {
    GL_ZERO,
    GL_ONE,
    GL_SRC_COLOR,
    GL_ONE_MINUS_SRC_COLOR,
    GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_ALPHA,
    GL_DST_ALPHA,
    GL_ONE_MINUS_DST_ALPHA,
    GL_DST_COLOR,
    GL_ONE_MINUS_DST_COLOR,
    GL_SRC_ALPHA_SATURATE,
};
// ORDER: BlendOp. Reverse subtract is destination minus source, subtract source minus destination.
constexpr std::array<GLenum, kBlendOpCount> kGlBlendOps = {GL_FUNC_ADD, GL_FUNC_REVERSE_SUBTRACT,
                                                           GL_FUNC_SUBTRACT, GL_MIN, GL_MAX};

// Ring sizes: two of the largest batches the canvas makes (65536 vertices and indices) fit in each, so
// orphaning happens at most every other large batch and rarely for small ones.
constexpr size_t kVertexRingBytes = size_t{2} * 65536 * sizeof(Vertex);
constexpr size_t kIndexRingBytes = size_t{2} * 65536 * sizeof(uint16_t);
// The fixed quad pattern covers the largest batch: 65536 vertices make 16384 quads.
constexpr size_t kMaxQuads = 65536 / 4;

constexpr float kLineBias = 1.0f / 64.0f;
// One step of the rasteriser's 8-bit sub-pixel grid: the smallest move that decides a tie.
constexpr float kTriangleBias = 1.0f / 256.0f;

GLenum glPrimitive(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::Points:
      return GL_POINTS;
    case PrimitiveKind::Lines:
      return GL_LINES;
    default:
      return GL_TRIANGLES;
  }
}

ClipRect clampToTarget(const ClipRect& rect) {
  ClipRect r;
  r.Left = std::clamp(rect.Left, 0, kBackBufferWidth);
  r.Top = std::clamp(rect.Top, 0, kBackBufferHeight);
  r.Right = std::clamp(rect.Right, r.Left, kBackBufferWidth);
  r.Bottom = std::clamp(rect.Bottom, r.Top, kBackBufferHeight);
  return r;
}

}  // namespace

GlDevice::GlDevice(std::unique_ptr<GlContextProvider> provider, bool windowed)
    : provider_(std::move(provider)) {
  windowed_ = windowed;
}

GlDevice::~GlDevice() { finalize(); }

bool GlDevice::createContext(std::string& error) {
  if (!provider_ || !provider_->create(error)) return false;
  contextReady_ = true;
  current_ = this;
  if (epoxy_is_desktop_gl() == 0 || epoxy_gl_version() < 33) {
    error = strFormat("OpenGL 3.3 core is not available (version %d.%d)", epoxy_gl_version() / 10,
                      epoxy_gl_version() % 10);
    return false;
  }
  std::string programError;
  if (!buildGlProgram(program_, programError)) {
    error = programError;
    return false;
  }
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);

  glGenRenderbuffers(1, &colorBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  // The back buffer behaves as one without an alpha channel: its alpha is cleared to opaque once and
  // never written again (see below), so blending reads destination alpha as 1 and the picture read back is
  // opaque. RGBA8 rather than RGB8 keeps the read-back a plain copy.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kBackBufferWidth, kBackBufferHeight);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the 1024x768 render target cannot be created";
    return false;
  }

  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  vertexRing_ = RingBuffer{GL_ARRAY_BUFFER, 0, kVertexRingBytes, 0};
  indexRing_ = RingBuffer{GL_ELEMENT_ARRAY_BUFFER, 0, kIndexRingBytes, 0};
  glGenBuffers(1, &vertexRing_.buffer);
  glGenBuffers(1, &indexRing_.buffer);
  glGenBuffers(1, &quadIndexBuffer_);
  std::vector<uint16_t> quadIndices(kMaxQuads * 6);
  for (size_t q = 0; q < kMaxQuads; ++q) {
    const auto b = static_cast<uint16_t>(q * 4);
    const uint16_t corners[6] = {b,
                                 static_cast<uint16_t>(b + 1),
                                 static_cast<uint16_t>(b + 3),
                                 static_cast<uint16_t>(b + 1),
                                 static_cast<uint16_t>(b + 2),
                                 static_cast<uint16_t>(b + 3)};
    std::copy(corners, corners + 6, quadIndices.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint16_t)),
               quadIndices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexRing_.buffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(kIndexRingBytes), nullptr, GL_STREAM_DRAW);
  boundIndexBuffer_ = indexRing_.buffer;
  glBindBuffer(GL_ARRAY_BUFFER, vertexRing_.buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kVertexRingBytes), nullptr, GL_STREAM_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
  // The diffuse colour is stored alpha, red, green, blue from the high byte down: BGRA in memory.
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, diffuse)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));

  glGenSamplers(1, &samplerPoint_);
  glGenSamplers(1, &samplerLinear_);
  for (GLuint sampler : {samplerPoint_, samplerLinear_}) {
    const GLint filter = sampler == samplerLinear_ ? GL_LINEAR : GL_NEAREST;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    // Texture coordinates wrap: a linear sample at a texture's edge takes its other neighbour from the
    // opposite edge, as games made for the original sampler expect.
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }

  glUseProgram(program_.program);
  glUniform2f(program_.targetSize, static_cast<float>(kBackBufferWidth),
              static_cast<float>(kBackBufferHeight));
  glUniform1i(program_.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, kBackBufferWidth, kBackBufferHeight);
  glUniform2f(program_.bias, 0.0f, 0.0f);
  appliedKind_ = PrimitiveKind::None;
  viewport_ = ClipRect{};
  applyScissor();
  appliedState_.reset();

  const GLenum glError = glGetError();
  if (glError != GL_NO_ERROR) {
    error = strFormat("OpenGL error 0x%x while setting up", glError);
    return false;
  }
  return true;
}

void GlDevice::releaseGlObjects() {
  for (GLuint texture : liveTextures_) glDeleteTextures(1, &texture);
  liveTextures_.clear();
  if (samplerPoint_) glDeleteSamplers(1, &samplerPoint_);
  if (samplerLinear_) glDeleteSamplers(1, &samplerLinear_);
  for (GLuint* buffer : {&vertexRing_.buffer, &indexRing_.buffer, &quadIndexBuffer_}) {
    if (*buffer) glDeleteBuffers(1, buffer);
    *buffer = 0;
  }
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (texelReadFramebuffer_) glDeleteFramebuffers(1, &texelReadFramebuffer_);
  texelReadFramebuffer_ = 0;
  if (program_.program) glDeleteProgram(program_.program);
  samplerPoint_ = samplerLinear_ = vertexArray_ = framebuffer_ = colorBuffer_ = 0;
  program_ = GlProgram{};
  vertexRing_ = indexRing_ = RingBuffer{};
  boundIndexBuffer_ = 0;
}

void GlDevice::ensureCurrent() {
  if (current_ != this && provider_ && provider_->makeCurrent()) current_ = this;
}

void GlDevice::destroyContext() {
  if (contextReady_ && provider_ && provider_->makeCurrent()) releaseGlObjects();
  if (current_ == this) current_ = nullptr;
  contextReady_ = false;
  appliedState_.reset();
  if (provider_) provider_->destroy();
}

void GlDevice::applyScissor() {
  // The back buffer's rows run downwards, GL's upwards.
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport_.Left, kBackBufferHeight - viewport_.Bottom, viewport_.width(), viewport_.height());
}

void GlDevice::setViewport(const ClipRect& rect) {
  viewport_ = clampToTarget(rect);
  if (!initialized()) return;
  ensureCurrent();
  applyScissor();
}

void GlDevice::clear(uint32_t color) {
  if (!initialized()) return;
  ensureCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(colorRed(color) / 255.0f, colorGreen(color) / 255.0f, colorBlue(color) / 255.0f,
               colorAlpha(color) / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
}

void GlDevice::applyState(const BatchState& state) {
  const bool first = !appliedState_.has_value();
  const BatchState& last = first ? state : *appliedState_;
  if (first || state.blend != last.blend) {
    if (state.blend)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
  }
  if (first || state.srcFactor != last.srcFactor || state.destFactor != last.destFactor) {
    // The target has no alpha to blend into; colour factors that name destination alpha read it as 1.
    const GLenum src = kGlBlendFactors[static_cast<size_t>(state.srcFactor)];
    const GLenum dest = kGlBlendFactors[static_cast<size_t>(state.destFactor)];
    glBlendFunc(src, dest);
  }
  if (first || state.op != last.op) glBlendEquation(kGlBlendOps[static_cast<size_t>(state.op)]);
  if (first || state.dither != last.dither) {
    if (state.dither)
      glEnable(GL_DITHER);
    else
      glDisable(GL_DITHER);
  }
  const bool textured = state.texture != 0 && liveTextures_.count(state.texture) != 0;
  const GLint mode = textured ? (state.modulate ? 2 : 1) : 0;
  const bool lastTextured = !first && last.texture != 0 && liveTextures_.count(last.texture) != 0;
  const GLint lastMode = lastTextured ? (last.modulate ? 2 : 1) : 0;
  if (first || mode != lastMode) glUniform1i(program_.mode, mode);
  if (first || state.alphaTest != last.alphaTest) glUniform1i(program_.alphaTest, state.alphaTest ? 1 : 0);
  if (first || state.texture != last.texture) glBindTexture(GL_TEXTURE_2D, textured ? state.texture : 0);
  if (first || state.linearFilter != last.linearFilter) {
    glBindSampler(0, state.linearFilter ? samplerLinear_ : samplerPoint_);
  }
  appliedState_ = state;
}

void GlDevice::drawBatch(const BatchState& state, PrimitiveKind kind, std::span<const Vertex> vertices,
                         std::span<const uint16_t> indices, IndexPattern pattern) {
  if (!initialized() || vertices.empty() || indices.empty() || kind == PrimitiveKind::None) return;
  ensureCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  applyState(state);
  if (kind != appliedKind_) {
    // Lines run through pixel centres, exactly where the diamond-exit rule leaves the choice of the first
    // and last pixel to the rasteriser; a small bias off the centre makes every line cover its start pixel
    // and stop before its end pixel, whatever its direction.
    // Triangle edges that pass exactly through pixel centres (a quad at a half-pixel position) must follow
    // the top-left rule of the back buffer: a top or left edge takes the pixels on it, a bottom or right
    // edge leaves them. The y flip into GL makes the rasteriser decide vertical ties the other way; moving
    // triangles up and left by one sub-pixel step puts every tie on the wanted side.
    if (kind == PrimitiveKind::Lines)
      glUniform2f(program_.bias, kLineBias, 2.0f * kLineBias);
    else
      glUniform2f(program_.bias, -kTriangleBias, -kTriangleBias);
    appliedKind_ = kind;
  }
  // Only what the batch uses is uploaded, appended behind the earlier batches of the ring.
  const size_t vertexOffset =
      appendToRing(vertexRing_, vertices.data(), vertices.size_bytes(), sizeof(Vertex));
  const auto baseVertex = static_cast<GLint>(vertexOffset / sizeof(Vertex));
  const bool quads = pattern == IndexPattern::Quads && kind == PrimitiveKind::Triangles &&
                     vertices.size() % 4 == 0 && vertices.size() / 4 <= kMaxQuads &&
                     indices.size() == vertices.size() / 4 * 6;
  size_t indexOffset = 0;
  if (quads) {
    if (boundIndexBuffer_ != quadIndexBuffer_) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    boundIndexBuffer_ = quadIndexBuffer_;
  } else {
    if (boundIndexBuffer_ != indexRing_.buffer) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexRing_.buffer);
    boundIndexBuffer_ = indexRing_.buffer;
    indexOffset = appendToRing(indexRing_, indices.data(), indices.size_bytes(), sizeof(uint16_t));
  }
  glDrawElementsBaseVertex(glPrimitive(kind), static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(indexOffset), baseVertex);
}

size_t GlDevice::appendToRing(RingBuffer& ring, const void* data, size_t bytes, size_t align) {
  glBindBuffer(ring.target, ring.buffer);
  size_t offset = (ring.offset + align - 1) / align * align;
  if (offset + bytes > ring.capacity) {
    // Orphan: the driver keeps the old storage for the draws that still read it and hands out new.
    ring.capacity = std::max(ring.capacity, bytes);
    glBufferData(ring.target, static_cast<GLsizeiptr>(ring.capacity), nullptr, GL_STREAM_DRAW);
    offset = 0;
    ++streamStats_.orphanings;
  }
  // Nothing queued reads this range (it lies behind every earlier append since the last orphaning), so
  // the write need not wait.
  void* target = glMapBufferRange(ring.target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                                  GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
  if (target) {
    std::memcpy(target, data, bytes);
    glUnmapBuffer(ring.target);
  } else {
    glBufferSubData(ring.target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
  }
  ring.offset = offset + bytes;
  (ring.target == GL_ARRAY_BUFFER ? streamStats_.vertexBytes : streamStats_.indexBytes) += bytes;
  return offset;
}

TextureHandle GlDevice::createTexture(int width, int height, bool mipmaps) {
  (void)mipmaps;  // sampling never uses mip levels (no mip filter is set), so one level is made
  if (!initialized() || width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_)
    return 0;
  ensureCurrent();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    texture = 0;
  } else {
    liveTextures_.insert(texture);
  }
  appliedState_.reset();  // the texture binding changed behind the cached state
  return texture;
}

bool GlDevice::uploadTexture(TextureHandle texture, int width, int height, const uint32_t* pixels) {
  if (!initialized() || !pixels || liveTextures_.count(texture) == 0) return false;
  ensureCurrent();
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The system layout (red in the low byte) is RGBA byte order in memory.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  appliedState_.reset();
  return glGetError() == GL_NO_ERROR;
}

void GlDevice::destroyTexture(TextureHandle texture) {
  if (!initialized() || liveTextures_.erase(texture) == 0) return;
  ensureCurrent();
  glDeleteTextures(1, &texture);
  appliedState_.reset();
}

uint32_t GlDevice::readTexel(TextureHandle texture, int x, int y) {
  if (!initialized() || liveTextures_.count(texture) == 0 || x < 0 || y < 0) return 0;
  ensureCurrent();
  if (texelReadFramebuffer_ == 0) glGenFramebuffers(1, &texelReadFramebuffer_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, texelReadFramebuffer_);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  uint32_t texel = 0;
  if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Textures hold their top row first, so texel rows are GL rows as they are.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &texel);
  }
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return glGetError() == GL_NO_ERROR ? texel : 0;
}

Bitmap GlDevice::readPixels() {
  Bitmap picture;
  readPixelsInto(picture);
  return picture;
}

bool GlDevice::readPixelsInto(Bitmap& picture) {
  if (!initialized()) {
    picture = Bitmap{};
    return false;
  }
  ensureCurrent();
  picture.width = kBackBufferWidth;
  picture.height = kBackBufferHeight;
  picture.pixels.resize(static_cast<size_t>(kBackBufferWidth) * kBackBufferHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, kBackBufferWidth, kBackBufferHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
  // GL reads the bottom row first; the bitmap wants the top row first.
  const auto rowPixels = static_cast<std::ptrdiff_t>(kBackBufferWidth);
  auto top = picture.pixels.begin();
  auto bottom = picture.pixels.end() - rowPixels;
  for (; top < bottom; top += rowPixels, bottom -= rowPixels) std::swap_ranges(top, top + rowPixels, bottom);
  return true;
}

bool GlDevice::present() {
  if (!initialized()) return false;
  ensureCurrent();
  if (!provider_->hasWindow()) {
    glFlush();
    return true;
  }
  int width = 0;
  int height = 0;
  provider_->drawableSize(width, height);
  const ClipRect box = letterboxRect(width, height);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glDisable(GL_SCISSOR_TEST);
  // The window's own alpha is written too (opaque bars); the back buffer's stays masked.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  if (box.width() > 0 && box.height() > 0) {
    // Both framebuffers count rows upwards; the letterbox is symmetric, so its GL rows are the same.
    glBlitFramebuffer(0, 0, kBackBufferWidth, kBackBufferHeight, box.Left, height - box.Bottom, box.Right,
                      height - box.Top, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  const bool shown = provider_->swapBuffers();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  applyScissor();
  return shown;
}

bool GlDevice::setWindowed(bool windowed) {
  if (windowed == windowed_) return true;
  windowed_ = windowed;
  if (!initialized()) return true;
  // A mode switch is a device reset to the subscribers: the canvas drops its batch and re-arms its state.
  publishLost();
  const bool switched = provider_->setFullscreen(!windowed);
  publishReset();
  return switched;
}

void GlDevice::setCaption(std::string_view caption) {
  if (provider_) provider_->setCaption(caption);
}

bool GlDevice::windowToTarget(int windowX, int windowY, int& targetX, int& targetY) const {
  if (!provider_ || !provider_->hasWindow())
    return RenderDevice::windowToTarget(windowX, windowY, targetX, targetY);
  int width = 0;
  int height = 0;
  provider_->windowSize(width, height);
  return windowPointToTarget(width, height, windowX, windowY, targetX, targetY);
}

}  // namespace lu
