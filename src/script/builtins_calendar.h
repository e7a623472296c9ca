// The date and time model of the script built-ins: a date is a float counting days since 30 December 1899,
// its fraction is the time of day. Used by the date built-ins and by date texts; depends on nothing else.
// Before the epoch the whole part still names the day and the time of day is the fraction's absolute
// value: -1.25 is 29 December 1899, 6:00 (the platform's convention, kept so that game data reads alike).
#pragma once

#include <cstdint>
#include <optional>

namespace lu {

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

struct ClockTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;

bool isLeapYear(int year);
int daysInMonth(int year, int month);  // 0 for a month outside 1..12
int daysInYear(int year);

// The serial day of a calendar date; none unless 1 <= year <= 9999 and the month and day exist.
std::optional<double> encodeDate(int year, int month, int day);
// The fraction of a day; none unless hour < 24, minute < 60, second < 60 and millisecond < 1000.
std::optional<double> encodeTime(int hour, int minute, int second, int millisecond);

// The calendar date of a value; none for values outside years 1 to 9999 (or not finite).
std::optional<CivilDate> decodeDate(double value);
// The time of day of a value, rounded to the millisecond (never 24:00:00.000).
ClockTime decodeTime(double value);

// The time of day part of a value, in [0, 1): the absolute value of its fraction.
double timeOfDay(double value);

// 1 for Sunday to 7 for Saturday; none when the value has no calendar date.
std::optional<int> dayOfWeek(double value);

// The value moved by a number of months, the day clipped to the target month; the time of day is kept.
std::optional<double> incMonth(double value, int64_t months);

// The sum over the calendar years touched by [min, max] of each year's share of the interval.
std::optional<double> yearFrac(double first, double second);

// The local date and time now.
double currentDateTime();

}  // namespace lu
