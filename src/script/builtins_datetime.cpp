// The date and time built-ins over the days-since-30-December-1899 model: the clock (Now, Date, Time),
// texts (DateToStr, TimeToStr, StrToDate, StrToTime, FormatDateTime) and calendar arithmetic (DayOfWeek,
// IncMonth, DecodeDate, DecodeTime, EncodeDate, EncodeTime, YearDays, YearFrac).
// Decoded parts are wide integers, the kind the date routines' unsigned 16-bit values behave as.
#include <cmath>

#include "base/log.h"
#include "script/builtins_calendar.h"
#include "script/builtins_datetext.h"
#include "script/builtins_families.h"
#include "script/builtins_messages.h"
#include "script/builtins_table.h"

namespace lu {
namespace {

namespace msg = builtin_messages;

// Turns a value without a calendar date into the script error used throughout these built-ins.
CivilDate requireDate(double value) {
  const auto date = decodeDate(value);
  if (!date) throw ScriptError(msg::kNoCalendarDate);
  return *date;
}

// An argument of EncodeDate or EncodeTime: truncated and required to lie from 0 to 65535.
std::optional<int> encodePart(BuiltinCall& call, int index) {
  const int64_t part = call.truncated(index);
  // Values outside 0..65535 fail before encodeDate or encodeTime see them; encodeDate still
  // refuses year 0 or month 13 on its own.
  if (part < 0 || part > 65535) return std::nullopt;
  return static_cast<int>(part);
}

bool builtinNow(BuiltinCall& call) {
  // The local date and time, fraction included.
  call.setResult(ScriptValue::date(currentDateTime()));
  return true;
}

bool builtinDate(BuiltinCall& call) {
  // floor drops the time of day, leaving today at midnight.
  call.setResult(ScriptValue::date(std::floor(currentDateTime())));
  return true;
}

bool builtinTime(BuiltinCall& call) {
  call.setResult(ScriptValue::date(timeOfDay(currentDateTime())));
  return true;
}

bool builtinDateToStr(BuiltinCall& call) {
  const double value = call.number(0);
  // Called only for its error: shortDateText alone would give an empty text for such a value.
  requireDate(value);
  call.setResult(ScriptValue::string(shortDateText(value)));
  return true;
}

bool builtinTimeToStr(BuiltinCall& call) {
  // No date check: decodeTime reads only the fraction, and a value that is not finite gives
  // "0:00:00".
  call.setResult(ScriptValue::string(longTimeText(call.number(0))));
  return true;
}

bool builtinStrToDate(BuiltinCall& call) {
  const std::string text = call.text(0);
  const auto value = parseDateText(text);
  // The message repeats the text that failed.
  if (!value) throw ScriptError(strFormat(msg::kInvalidDateText, text.c_str()));
  call.setResult(ScriptValue::date(*value));
  return true;
}

bool builtinStrToTime(BuiltinCall& call) {
  const std::string text = call.text(0);
  const auto value = parseTimeText(text);
  if (!value) throw ScriptError(strFormat(msg::kInvalidTimeText, text.c_str()));
  call.setResult(ScriptValue::date(*value));
  return true;
}

// FormatDateTime(Fmt, D)
bool builtinFormatDateTime(BuiltinCall& call) {
  // The picture comes first, then the value; a non-finite value and a date part of a dateless
  // value end in the same error.
  auto text = formatDateTimePicture(call.text(0), call.number(1));
  if (!text) throw ScriptError(msg::kNoCalendarDate);
  call.setResult(ScriptValue::string(std::move(*text)));
  return true;
}

bool builtinDayOfWeek(BuiltinCall& call) {
  const auto weekday = dayOfWeek(call.number(0));
  if (!weekday) throw ScriptError(msg::kNoCalendarDate);
  call.setResult(ScriptValue::integer(*weekday));
  return true;
}

// IncMonth(D, N)
bool builtinIncMonth(BuiltinCall& call) {
  // The month count is truncated; a shift leaving years 1 to 9999 is reported as no calendar date.
  const auto moved = incMonth(call.number(0), call.truncated(1));
  if (!moved) throw ScriptError(msg::kNoCalendarDate);
  call.setResult(ScriptValue::date(*moved));
  return true;
}

// DecodeDate(D, var Y, var M, var Day)
bool builtinDecodeDate(BuiltinCall& call) {
  // All out arguments are checked before any is written, so a call with a non-variable returns
  // false without setting any of them.
  if (!call.isVariable(1) || !call.isVariable(2) || !call.isVariable(3)) return false;
  const CivilDate date = requireDate(call.number(0));
  call.setArgument(1, ScriptValue::wideInteger(date.year));
  call.setArgument(2, ScriptValue::wideInteger(date.month));
  call.setArgument(3, ScriptValue::wideInteger(date.day));
  // The result is the first argument's value unchanged.
  call.setResult(call.value(0));
  return true;
}

// DecodeTime(T, var H, var M, var S, var Ms)
bool builtinDecodeTime(BuiltinCall& call) {
  for (int index = 1; index <= 4; ++index)
    if (!call.isVariable(index)) return false;
  // Unlike DecodeDate there is no date check, since only the fraction is used.
  const ClockTime time = decodeTime(call.number(0));
  call.setArgument(1, ScriptValue::wideInteger(time.hour));
  call.setArgument(2, ScriptValue::wideInteger(time.minute));
  call.setArgument(3, ScriptValue::wideInteger(time.second));
  call.setArgument(4, ScriptValue::wideInteger(time.millisecond));
  call.setResult(call.value(0));
  return true;
}

// EncodeDate(Y, M, D)
bool builtinEncodeDate(BuiltinCall& call) {
  const auto year = encodePart(call, 0), month = encodePart(call, 1), day = encodePart(call, 2);
  // EncodeDate(2024, 2, 30) passes encodePart and fails in encodeDate, while EncodeDate(-1, 1, 1)
  // fails in encodePart; both give the same error.
  const auto value = year && month && day ? encodeDate(*year, *month, *day) : std::nullopt;
  if (!value) throw ScriptError(msg::kInvalidDateEncode);
  call.setResult(ScriptValue::date(*value));
  return true;
}

// EncodeTime(H, M, S, Ms)
bool builtinEncodeTime(BuiltinCall& call) {
  const auto hour = encodePart(call, 0), minute = encodePart(call, 1), second = encodePart(call, 2),
             millisecond = encodePart(call, 3);
  const auto value = hour && minute && second && millisecond
                         ? encodeTime(*hour, *minute, *second, *millisecond)
                         : std::nullopt;
  if (!value) throw ScriptError(msg::kInvalidTimeEncode);
  call.setResult(ScriptValue::date(*value));
  return true;
}

bool builtinYearDays(BuiltinCall& call) {
  // Example: any date in 2024 gives 366.
  call.setResult(ScriptValue::integer(daysInYear(requireDate(call.number(0)).year)));
  return true;
}

// YearFrac(D1, D2)
bool builtinYearFrac(BuiltinCall& call) {
  // The order of the two dates does not matter; yearFrac sorts them.
  const auto fraction = yearFrac(call.number(0), call.number(1));
  if (!fraction) throw ScriptError(msg::kNoCalendarDate);
  call.setResult(ScriptValue::real(*fraction));
  return true;
}

// In each row both numbers equal the count of arguments its function reads: DecodeTime reads the
// value and four variables, so 5.
constexpr BuiltinRow kDateTimeRows[] = {
    {"Now", builtinNow, 0, 0},
    {"Date", builtinDate, 0, 0},
    {"Time", builtinTime, 0, 0},
    {"DateToStr", builtinDateToStr, 1, 1},
    {"TimeToStr", builtinTimeToStr, 1, 1},
    {"StrToDate", builtinStrToDate, 1, 1},
    {"StrToTime", builtinStrToTime, 1, 1},
    {"FormatDateTime", builtinFormatDateTime, 2, 2},
    {"DayOfWeek", builtinDayOfWeek, 1, 1},
    {"IncMonth", builtinIncMonth, 2, 2},
    {"DecodeDate", builtinDecodeDate, 4, 4},
    {"DecodeTime", builtinDecodeTime, 5, 5},
    {"EncodeDate", builtinEncodeDate, 3, 3},
    {"EncodeTime", builtinEncodeTime, 4, 4},
    {"YearDays", builtinYearDays, 1, 1},
    {"YearFrac", builtinYearFrac, 2, 2},
};

}  // namespace

// The span views the static table, so it stays valid for the program's whole run.
std::span<const BuiltinRow> dateTimeBuiltinRows() { return kDateTimeRows; }

}  // namespace lu
