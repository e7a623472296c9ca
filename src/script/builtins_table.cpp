// Registration of built-in rows with the one argument-count check every routine shares: a refused count
// fails the call before the routine runs, so routines may index their arguments freely.
#include "script/builtins_table.h"

#include <cmath>

#include "script/scriptor.h"

namespace lu {

int64_t truncateToWide(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is the first double outside the signed 64-bit range.
  if (value >= 9223372036854775808.0) return INT64_MAX;
  if (value <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(std::trunc(value));
}

int64_t BuiltinCall::truncated(int index) const { return truncateToWide(number(index)); }

void registerBuiltinRows(TFuncList& functions, std::span<const BuiltinRow> rows) {
  for (const BuiltinRow& row : rows) {
    functions.RegisterFunction(row.name, [row](TScriptor& scriptor, TVarList& args, VarRecord& result) {
      const int count = args.Count();
      if (count < row.minArgs || (row.maxArgs != kAnyCount && count > row.maxArgs)) return false;
      BuiltinCall call(scriptor, args, result);
      return row.routine(call);
    });
  }
}

}  // namespace lu
