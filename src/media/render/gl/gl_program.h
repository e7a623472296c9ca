// The one shader program of the GL device: places pre-transformed vertices in the 1024x768 target,
// samples the texture, modulates by the vertex colour and tests alpha (core GL has no fixed-function
// alpha test).
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace lu {

struct GlProgram {
  GLuint program = 0;
  GLint targetSize = -1;
  GLint texture = -1;
  GLint mode = -1;       // 0 untextured, 1 texture alone, 2 texture times vertex colour
  GLint alphaTest = -1;  // 1: drop fragments with alpha below 1/255
  GLint bias = -1;       // position bias in back-buffer pixels (tie-breaking, see gl_device.cpp)
};

// Compiles and links; false with `error` set.
bool buildGlProgram(GlProgram& out, std::string& error);

}  // namespace lu
