// The main() of every test program: sets the headless defaults (no display, no audio device) unless the
// caller's environment already names them, then runs GoogleTest. Setting them here rather than through
// CTest keeps a test binary run by hand identical to the same binary run by CTest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#ifndef LU_TEST_ENV
#define LU_TEST_ENV ""
#endif

namespace {

void setDefault(const std::string& assignment) {
  const size_t eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) return;
  setenv(assignment.substr(0, eq).c_str(), assignment.substr(eq + 1).c_str(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  // Extra assignments of this test program (from lu_add_gtest's ENV) come first, so they win over the
  // shared defaults; the caller's own environment wins over both.
  std::string extra = LU_TEST_ENV;
  size_t start = 0;
  while (start <= extra.size()) {
    size_t end = extra.find('\x1f', start);
    if (end == std::string::npos) end = extra.size();
    setDefault(extra.substr(start, end - start));
    start = end + 1;
  }
  setDefault("EGL_PLATFORM=surfaceless");
  setDefault("ALSOFT_DRIVERS=null");
  setDefault("SDL_AUDIODRIVER=dummy");
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
