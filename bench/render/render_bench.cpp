// CPU time per frame of drawing N alpha-blended 64x64 sprites (every fourth rotated, all tinted by their
// vertex colour) into the headless target through Canvas2D, against a plain OpenGL 3.3 loop that streams
// the same quads through one dynamic vertex buffer with one draw call. Both read the frame back every
// iteration, so no queued work escapes the measurement. Counter "batches": canvas batches per frame.
// A second canvas case alternates two pictures, so every sprite is a batch of its own (4 vertices): the
// cost of uploading many small batches.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <vector>

#include "media/render/gl/create_device.h"

namespace {

// One sprite: top-left position in pixels, turn in radians (exactly 0 means it is drawn unturned),
// and a packed tint whose top byte is the alpha.
struct Sprite {
  float x, y, angle;
  uint32_t color;
};

// Fixed seed, so every call yields the same list and the canvas cases and the reference loop draw
// identical scenes. The lambda is a linear congruential step; shifting right by 8 drops the low
// bits, which cycle fastest in such a generator.
std::vector<Sprite> makeSprites(int count) {
  std::vector<Sprite> sprites(static_cast<size_t>(count));
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int i = 0; i < count; ++i) {
    Sprite& s = sprites[static_cast<size_t>(i)];
    // x stays in 0..959 and y in 0..703, so a 64-pixel sprite ends at most at 1023 and 767, inside
    // the 1024x768 target.
    s.x = static_cast<float>(next() % 960);
    s.y = static_cast<float>(next() % 704);
    // Only every fourth sprite draws a turn, from 0 to 6.27 radians (next()%628 of 314 gives
    // 3.14). A draw of 0 leaves that sprite unturned. Unturned sprites skip this call, so later
    // values shift with the index.
    s.angle = (i % 4 == 0) ? static_cast<float>(next() % 628) / 100.0f : 0.0f;
    // Alpha is always 0x80, and each colour byte is at least 0x40: random bytes 0x001020 give
    // 0x80405060.
    s.color = 0x80000000u | (next() & 0x00FFFFFFu) | 0x00404040u;
  }
  return sprites;
}

// Soft disc: alpha falls linearly from the centre (31.5, 31.5) to 0 at radius 32, so the corners
// are fully clear. At (31,31), d is about 0.022 and alpha is 249. Two channels ramp with x and y,
// up to 252 at 63.
lu::Bitmap spritePicture() {
  lu::Bitmap picture(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32.0f;
      const auto alpha = static_cast<uint8_t>(d >= 1.0f ? 0 : (1.0f - d) * 255.0f);
      picture.at(x, y) = lu::makeColor(255, static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), alpha);
    }
  }
  return picture;
}

// Turned sprites are drawn about their centre (x+32, y+32), which is the rotation the reference
// loop applies to its quads.
void BM_Canvas2DSprites(benchmark::State& state) {
  std::string error;
  auto ctx = lu::createHeadlessCanvas(&error);
  if (!ctx) {
    state.SkipWithError(error.c_str());
    return;
  }
  lu::TextureImage* image = ctx->images->add();
  image->setTextureSize(64, 64);
  image->loadFromBitmap(spritePicture());
  const auto sprites = makeSprites(static_cast<int>(state.range(0)));
  const uint32_t background = 0xFF202020u;
  int batches = 0;
  lu::Bitmap readBack;  // reused, as the reference loop reuses its buffer
  for (auto _ : state) {
    ctx->device->render(
        [&] {
          for (const Sprite& s : sprites) {
            if (s.angle != 0.0f) {
              ctx->canvas->DrawImageRotated(image, s.x + 32, s.y + 32, s.angle, 1.0f, 0, s.color,
                                            lu::kDrawFxAlphaBlend);
            } else {
              ctx->canvas->DrawImage(image, s.x, s.y, 0, s.color, lu::kDrawFxAlphaBlend);
            }
          }
        },
        &background);
    ctx->device->readPixelsInto(readBack);
    benchmark::DoNotOptimize(readBack.pixels.data());
    // Overwritten every pass, so the counter reports the last frame's batch count.
    batches = ctx->canvas->frameStats().batches;
  }
  state.counters["batches"] = batches;
}

// Both textures get identical pixels, so only the texture switch between neighbouring sprites
// differs from the single-picture case. No sprite is turned here.
void BM_Canvas2DAlternatingPictures(benchmark::State& state) {
  std::string error;
  auto ctx = lu::createHeadlessCanvas(&error);
  if (!ctx) {
    state.SkipWithError(error.c_str());
    return;
  }
  lu::TextureImage* images[2] = {ctx->images->add(), ctx->images->add()};
  for (lu::TextureImage* image : images) {
    image->setTextureSize(64, 64);
    image->loadFromBitmap(spritePicture());
  }
  const auto sprites = makeSprites(static_cast<int>(state.range(0)));
  const uint32_t background = 0xFF202020u;
  int batches = 0;
  lu::Bitmap readBack;
  for (auto _ : state) {
    ctx->device->render(
        [&] {
          for (size_t i = 0; i < sprites.size(); ++i) {
            const Sprite& s = sprites[i];
            ctx->canvas->DrawImage(images[i % 2], s.x, s.y, 0, s.color, lu::kDrawFxAlphaBlend);
          }
        },
        &background);
    ctx->device->readPixelsInto(readBack);
    benchmark::DoNotOptimize(readBack.pixels.data());
    batches = ctx->canvas->frameStats().batches;
  }
  state.counters["batches"] = batches;
}

// The reference: one interleaved vertex buffer refilled every frame, one indexed draw of all quads.
struct ReferenceVertex {
  float x, y;
  uint32_t color;
  float u, v;
};

// Maps pixel coordinates of the 1024x768 target to clip space with y pointing down: x=512 gives 0,
// y=0 gives +1.
constexpr const char* kRefVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
out vec4 vColor;
out vec2 vUV;
void main() {
  gl_Position = vec4(aPos.x / 512.0 - 1.0, 1.0 - aPos.y / 384.0, 0.0, 1.0);
  vColor = aColor;
  vUV = aUV;
}
)";
// Texel times vertex colour applies the sprite's tint and its 0x80 alpha in one multiply.
constexpr const char* kRefFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUV) * vColor; }
)";

GLuint compileShader(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

void BM_PlainGlStreamingSprites(benchmark::State& state) {
  std::string error;
  auto device = lu::createHeadlessDevice(&error);  // only for its current OpenGL context
  if (!device) {
    state.SkipWithError(error.c_str());
    return;
  }
  const GLuint program = glCreateProgram();
  const GLuint vs = compileShader(GL_VERTEX_SHADER, kRefVertex);
  const GLuint fs = compileShader(GL_FRAGMENT_SHADER, kRefFragment);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glUseProgram(program);

  GLuint fbo = 0, rbo = 0, tex = 0, vao = 0, vbo = 0, ibo = 0;
  // The reference draws into its own 1024x768 RGBA8 renderbuffer, so its target matches the canvas
  // frame regardless of the device's default framebuffer.
  glGenRenderbuffers(1, &rbo);
  glBindRenderbuffer(GL_RENDERBUFFER, rbo);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1024, 768);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbo);
  glViewport(0, 0, 1024, 768);

  const lu::Bitmap picture = spritePicture();
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());

  const auto sprites = makeSprites(static_cast<int>(state.range(0)));
  const size_t quadCount = sprites.size();
  std::vector<ReferenceVertex> vertices(quadCount * 4);
  std::vector<uint32_t> indices(quadCount * 6);
  // Indices never change, so they are built and uploaded once. Corners run top-left, top-right,
  // bottom-right, bottom-left; for q=2, b=8 gives 8,9,11 and 9,10,11.
  for (size_t q = 0; q < quadCount; ++q) {
    const auto b = static_cast<uint32_t>(q * 4);
    const uint32_t quad[6] = {b, b + 1, b + 3, b + 1, b + 2, b + 3};
    std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const auto stride = static_cast<GLsizei>(sizeof(ReferenceVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  // The packed colour is read as four normalized bytes in memory order.
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(12));
  // Straight alpha blending, as the canvas's alpha-blend effect is asked for in the other cases.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  std::vector<uint32_t> readBack(1024 * 768);
  // Corner offsets relative to the sprite centre; they are turned, then moved by x+32, y+32.
  const float cornerX[4] = {-32, 32, 32, -32}, cornerY[4] = {-32, -32, 32, 32};
  const float cornerU[4] = {0, 1, 1, 0}, cornerV[4] = {0, 0, 1, 1};
  for (auto _ : state) {
    for (size_t q = 0; q < quadCount; ++q) {
      const Sprite& s = sprites[q];
      // Sine and cosine run for every sprite, even at angle 0 (cos 1, sin 0, an axis-aligned
      // quad), so the per-frame CPU work includes them.
      const float c = std::cos(s.angle), sn = std::sin(s.angle);
      for (int k = 0; k < 4; ++k) {
        ReferenceVertex& v = vertices[q * 4 + static_cast<size_t>(k)];
        v.x = s.x + 32 + cornerX[k] * c - cornerY[k] * sn;
        v.y = s.y + 32 + cornerY[k] * c + cornerX[k] * sn;
        v.color = s.color;
        v.u = cornerU[k];
        v.v = cornerV[k];
      }
    }
    // 0.125 is about 0x20/255, the same grey as the canvas cases' 0xFF202020 background.
    glClearColor(0.125f, 0.125f, 0.125f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(ReferenceVertex));
    // Reallocating the store with no data before the upload lets the driver give fresh memory
    // instead of waiting for the previous frame's draw to finish reading it.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    // The readback waits for the GPU to finish the frame, so the draw's cost lands in this
    // iteration as in the canvas cases.
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data());
    benchmark::DoNotOptimize(readBack.data());
  }
  // Deleted here while the device's context is still current; the device itself is released when
  // it leaves scope after this.
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ibo);
  glDeleteVertexArrays(1, &vao);
  glDeleteTextures(1, &tex);
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(1, &rbo);
  glDeleteShader(vs);
  glDeleteShader(fs);
  glDeleteProgram(program);
}

// Each case runs at every listed sprite count; the alternating case stops at 5000.
BENCHMARK(BM_Canvas2DSprites)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Canvas2DAlternatingPictures)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGlStreamingSprites)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
