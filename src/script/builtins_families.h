// The rows of each family of general built-ins, gathered by registerGeneralBuiltins. Private to the
// builtins_*.cpp files.
#pragma once

#include <span>

#include "script/builtins_table.h"

namespace lu {

std::span<const BuiltinRow> stringBuiltinRows();    // builtins_string.cpp
std::span<const BuiltinRow> formatBuiltinRows();    // builtins_format.cpp
std::span<const BuiltinRow> dateTimeBuiltinRows();  // builtins_datetime.cpp
std::span<const BuiltinRow> mathBuiltinRows();      // builtins_math.cpp
std::span<const BuiltinRow> valueBuiltinRows();     // builtins_values.cpp

}  // namespace lu
