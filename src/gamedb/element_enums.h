// The enumeration types of element properties. Each is one byte; a game file may hold an ordinal outside the
// named values, which is kept as it is and treated by the drawing code like the first value.
#pragma once

#include <cstdint>

namespace lu {

enum class TLUPosHor : uint8_t { phLeft, phCenter, phRight };
enum class TLUPosVert : uint8_t { pvTop, pvCenter, pvBottom };
enum class TLUShapeType : uint8_t { stBox, stCircle };

}  // namespace lu
