// The bundled sample game as bytes, packed from its JSON source with the project's own writer, for tests
// that need a realistic game file.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "gamedb/luf_json.h"

namespace lu::testing {

inline LufJson sampleGameJson() {
  std::ifstream in(LU_SOURCE_DIR "/games/sample/sample.json", std::ios::binary);
  EXPECT_TRUE(in.good()) << "the sample game source is missing";
  return LufJson::parse(in, nullptr, false);
}

inline std::string sampleGameBytes() {
  std::string bytes;
  std::string error;
  EXPECT_TRUE(jsonToGameFile(sampleGameJson(), bytes, error)) << error;
  return bytes;
}

}  // namespace lu::testing
