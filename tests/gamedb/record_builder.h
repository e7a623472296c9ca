// Tiny helpers for tests that write element records byte by byte, including damaged ones that the JSON form
// would not produce on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_reader.h"

namespace lu::testing {

inline std::string i32(int32_t value) {
  ByteWriter writer;
  writer.writeInt32(value);
  return writer.take();
}

inline std::string f64(double value) {
  ByteWriter writer;
  writer.writeDouble(value);
  return writer.take();
}

inline std::string str(std::string_view bytes) {
  ByteWriter writer;
  writer.writeLengthPrefixed(bytes);
  return writer.take();
}

// class name, V, the encoded values, then each child record as a length-prefixed string.
inline std::string record(std::string_view className, int32_t count, const std::string& values,
                          const std::vector<std::string>& children = {}) {
  std::string out = str(className) + i32(count) + values;
  for (const std::string& child : children) out += str(child);
  return out;
}

// The five base values: Key, Id, X, Y, Vis.
inline std::string base(int32_t key, std::string_view id, int32_t x = 0, int32_t y = 0, bool vis = true) {
  return i32(key) + str(id) + i32(x) + i32(y) + i32(vis ? 1 : 0);
}

}  // namespace lu::testing
