// How luscript prints a variable: NAME, a tab, the kind, a tab and the value. Floats and dates in the
// shortest form that reads back to the same double, references as the element's Key, texts as their own bytes
// with
// "\", TAB, LF and CR escaped and other control bytes as \xHH.
#pragma once

#include <string>

#include "script/script_host.h"
#include "script/variables.h"

namespace lu {

std::string escapeScriptText(std::string_view text);
std::string formatVariableLine(const VarRecord& record, const ScriptHost& host);

}  // namespace lu
