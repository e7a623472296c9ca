// The names a runtime element class adds to the script binding beyond those every element has (the root's
// VOLMUZ, an animation's or image list's own names, a text's TEXTSZ). The binding asks an element that
// implements this after the common names, for reads and for writes.
#pragma once

#include <string_view>

#include "script/value.h"

namespace lu {

class ScriptNames {
 public:
  virtual ~ScriptNames() = default;
  // The value of an upper-cased name this class adds; false when it adds no such name.
  virtual bool getScriptName(std::string_view name, ScriptValue& value) = 0;
  // An assignment to such a name; false when the class does not handle it.
  virtual bool setScriptName(std::string_view name, const ScriptValue& value) = 0;
};

}  // namespace lu
