// Gathers the rows of every general built-in family into one interpreter's function table. Called once
// per interpreter at start-up; the families live in the other builtins_*.cpp files.
#include "script/builtins_general.h"

#include "script/builtins_families.h"

namespace lu {

void registerGeneralBuiltins(TFuncList& functions) {
  for (const auto rows : {stringBuiltinRows(), formatBuiltinRows(), dateTimeBuiltinRows(), mathBuiltinRows(),
                          valueBuiltinRows()})
    registerBuiltinRows(functions, rows);
}

}  // namespace lu
