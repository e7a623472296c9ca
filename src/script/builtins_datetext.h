// Texts of dates and times for the script built-ins: the player's fixed locale (short date "dd.mm.yyyy",
// long time "h:nn:ss", English month and day names), the date-time picture of `FormatDateTime`, and the
// parsing of date and time texts. Used by builtins_datetime.cpp; relies on the calendar model.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lu {

// The value's date in the short date format ("dd.mm.yyyy"); empty when the value has no calendar date.
std::string shortDateText(double value);
// The value's time of day in the long time format ("h:nn:ss").
std::string longTimeText(double value);

// The value written with a date-time picture (d, dd, ddd, dddd, ddddd, dddddd, m .. mmmm, yy, yyyy, h, hh,
// n, nn, s, ss, z, zzz, t, tt, c, am/pm, a/p, ampm, "/", ":", quoted literals; letters in any case).
// A picture naming a date part of a value with no calendar date gives none.
std::optional<std::string> formatDateTimePicture(std::string_view picture, double value);

// A date text "d.m.y" or "d.m" (current year); "/" and "-" also separate; a year below 100 means
// 2000 to 2049 or 1950 to 1999. None when the text is not a valid date.
std::optional<double> parseDateText(std::string_view text);
// A time text "h:n", "h:n:s" or "h:n:s.z", optionally followed by "AM" or "PM". None when not valid.
std::optional<double> parseTimeText(std::string_view text);

}  // namespace lu
