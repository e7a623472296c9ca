// Registration of the general script built-ins: strings, Format, dates and times, mathematics, Random,
// Decode, Min/Max, Inc/Dec. Every interpreter of the pool receives them at start-up, before the game
// built-ins and the level routines. Relies on functions.h (TFuncList).
#pragma once

#include "script/functions.h"

namespace lu {

// Registers every general built-in into the table (an existing entry of the same name is replaced).
void registerGeneralBuiltins(TFuncList& functions);

}  // namespace lu
