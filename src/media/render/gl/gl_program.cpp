// Shader sources and building of the GL device's program (see gl_program.h).
#include "media/render/gl/gl_program.h"

#include <vector>

namespace lu {

namespace {

// Vertices arrive in the back buffer's convention, where (0, 0) is the centre of the top-left pixel; GL
// puts pixel centres at half-integers, so positions move by +0.5 here. Y points down in the back buffer.
// uBias nudges primitives off exact pixel-centre ties (see gl_device.cpp); the fragment shader takes the
// nudge back out of the texture coordinates, so only which pixels are covered changes, not what they show.
constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord;
uniform vec2 uTargetSize;
uniform vec2 uBias;
out vec4 vColor;
out vec2 vTexCoord;
void main() {
  vec2 p = aPosition.xy + vec2(0.5) + uBias;
  gl_Position = vec4(p.x / uTargetSize.x * 2.0 - 1.0, 1.0 - p.y / uTargetSize.y * 2.0, 0.0, 1.0);
  vColor = aColor;
  vTexCoord = aTexCoord;
}
)";

// Untextured primitives take the vertex colour: with the texture read as opaque white this is what both
// "texture alone" (all-white quads) and "texture times colour" give.
constexpr const char* kFragmentSource = R"(#version 330 core
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
uniform int uMode;
uniform int uAlphaTest;
uniform vec2 uBias;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uMode != 0) {
    // The vertices moved by uBias (back-buffer pixels, y down; window y runs up): undo it here, exactly,
    // since texture coordinates are affine across a primitive.
    vec2 uv = vTexCoord + dFdx(vTexCoord) * uBias.x - dFdy(vTexCoord) * uBias.y;
    vec4 t = texture(uTexture, uv);
    c = (uMode == 2) ? t * vColor : t;
  }
  // Reference 1 with greater-or-equal: a fragment passes when its alpha byte is at least 1.
  if (uAlphaTest != 0 && c.a < 0.5 / 255.0) discard;
  fragColor = c;
}
)";

GLuint compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string("shader does not compile: ") + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool buildGlProgram(GlProgram& out, std::string& error) {
  const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexSource, error);
  if (!vertex) return false;
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentSource, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "shader program does not link";
    glDeleteProgram(program);
    return false;
  }
  out.program = program;
  out.targetSize = glGetUniformLocation(program, "uTargetSize");
  out.texture = glGetUniformLocation(program, "uTexture");
  out.mode = glGetUniformLocation(program, "uMode");
  out.alphaTest = glGetUniformLocation(program, "uAlphaTest");
  out.bias = glGetUniformLocation(program, "uBias");
  return true;
}

}  // namespace lu
