// The date and time built-ins and the calendar model under them: dates around the 30 December 1899 epoch,
// leap years, negative dates, month arithmetic, texts in the player's locale, variable write-back of the
// Decode routines, and the clock routines' consistency with each other.
#include <cmath>

#include "builtins_harness.h"
#include "script/builtins_calendar.h"

namespace lu::testing {
namespace {

// These build the expected results. Each call row pairs a built-in name and its arguments with one
// of these values or with kFails.
ScriptValue str(std::string text) { return ScriptValue::string(std::move(text)); }
ScriptValue num(int32_t value) { return ScriptValue::integer(value); }
ScriptValue date(double days) { return ScriptValue::date(days); }

// Date values count days and hold the time of day as the fraction, so an hour is 1/24.
constexpr double kHour = 1.0 / 24.0;

// Dates count days from 30 December 1899, so 1 January 1900 is day 2 and 1 March 1900 is 2 + 31 +
// 28 = 61. Fractional arguments are truncated. A day outside its month, a month outside 1 to 12, a
// year outside 1 to 9999 or too few arguments make the call fail. EncodeTime gives the fraction of
// a day, 18:00 being 0.75, and fails on any part out of range.
TEST(ScriptBuiltinsDateTime, EncodeDayOfWeekAndYearDays) {
  BuiltinHarness harness;
  // DayOfWeek numbers the days from Sunday 1 to Saturday 7 and ignores the fraction, so day 2.9 is
  // Monday, 2. YearDays gives the length of the year a date falls in. DayOfWeek fails beyond the
  // calendar, and YearDays fails on a text.
  runCallTable(harness,
               {
                   {"EncodeDate", {I(1899), I(12), I(30)}, date(0)},
                   {"EncodeDate", {I(1899), I(12), I(29)}, date(-1)},
                   {"EncodeDate", {I(1900), I(1), I(1)}, date(2)},
                   {"EncodeDate", {I(1900), I(3), I(1)}, date(61)},  // 1900 is no leap year
                   {"EncodeDate", {I(2000), I(2), I(29)}, date(36585)},
                   {"EncodeDate", {I(1), I(1), I(1)}, date(-693593)},
                   {"EncodeDate", {I(9999), I(12), I(31)}, date(2958465)},
                   {"EncodeDate", {F(2000.9), F(2.9), F(29.9)}, date(36585)},  // truncated
                   {"EncodeDate", {I(1900), I(2), I(29)}, kFails},
                   {"EncodeDate", {I(2100), I(2), I(29)}, kFails},
                   {"EncodeDate", {I(2000), I(13), I(1)}, kFails},
                   {"EncodeDate", {I(2000), I(0), I(1)}, kFails},
                   {"EncodeDate", {I(0), I(1), I(1)}, kFails},
                   {"EncodeDate", {I(-1), I(1), I(1)}, kFails},
                   {"EncodeDate", {I(70000), I(1), I(1)}, kFails},
                   {"EncodeDate", {I(2000), I(1)}, kFails},
                   {"EncodeTime", {I(18), I(0), I(0), I(0)}, date(0.75)},
                   {"EncodeTime", {I(0), I(0), I(0), I(0)}, date(0)},
                   {"EncodeTime", {I(23), I(59), I(59), I(999)}, date(86399999.0 / 86400000.0)},
                   {"EncodeTime", {I(24), I(0), I(0), I(0)}, kFails},
                   {"EncodeTime", {I(0), I(60), I(0), I(0)}, kFails},
                   {"EncodeTime", {I(0), I(0), I(60), I(0)}, kFails},
                   {"EncodeTime", {I(0), I(0), I(0), I(1000)}, kFails},
                   {"EncodeTime", {I(-1), I(0), I(0), I(0)}, kFails},
                   // 30 December 1899 was a Saturday, 1 January 1900 a Monday, 29 February 2000 a Tuesday.
                   {"DayOfWeek", {D(0)}, num(7)},
                   {"DayOfWeek", {D(1)}, num(1)},
                   {"DayOfWeek", {D(2.9)}, num(2)},
                   {"DayOfWeek", {D(-1)}, num(6)},
                   {"DayOfWeek", {D(-7)}, num(7)},
                   {"DayOfWeek", {I(36585)}, num(3)},
                   {"DayOfWeek", {F(1e12)}, kFails},
                   {"YearDays", {D(36585)}, num(366)},  // 2000
                   {"YearDays", {D(2)}, num(365)},      // 1900
                   {"YearDays", {D(-1)}, num(365)},     // 1899
                   {"YearDays", {D(45292)}, num(366)},  // 2024-01-01
                   {"YearDays", {S("x")}, kFails},
               });
}

// A day beyond the end of the target month is clipped to that month's last day. The month count is
// truncated, so 1.9 moves one month, and the time of day is carried over. A result outside the
// calendar fails.
TEST(ScriptBuiltinsDateTime, MonthArithmeticClipsTheDay) {
  const double jan31of2000 = *encodeDate(2000, 1, 31);
  BuiltinHarness harness;
  // For the negative date -1.25, the whole part names 29 December 1899 and the 0.25 is its time.
  // One month back is therefore 29 November 1899, written as that day's serial minus 0.25.
  runCallTable(harness,
               {
                   {"IncMonth", {D(jan31of2000), I(1)}, date(*encodeDate(2000, 2, 29))},
                   {"IncMonth", {D(*encodeDate(2001, 1, 31)), I(1)}, date(*encodeDate(2001, 2, 28))},
                   {"IncMonth", {D(*encodeDate(2000, 3, 31)), I(-1)}, date(*encodeDate(2000, 2, 29))},
                   {"IncMonth", {D(*encodeDate(2000, 1, 15)), I(12)}, date(*encodeDate(2001, 1, 15))},
                   {"IncMonth", {D(*encodeDate(2000, 1, 15)), I(-13)}, date(*encodeDate(1998, 12, 15))},
                   {"IncMonth", {D(jan31of2000 + 0.25), F(1.9)}, date(*encodeDate(2000, 2, 29) + 0.25)},
                   {"IncMonth", {D(0.5), I(0)}, date(0.5)},
                   {"IncMonth", {D(-1.25), I(-1)}, date(*encodeDate(1899, 11, 29) - 0.25)},
                   {"IncMonth", {D(*encodeDate(9999, 12, 1)), I(1)}, kFails},
                   {"IncMonth", {D(*encodeDate(1, 1, 1)), I(-1)}, kFails},
                   {"IncMonth", {D(0), F(1e300)}, kFails},
               });
}

// Each year the span touches contributes its own days divided by its own length, and the argument
// order does not matter. For example, 1 July 2023 to 1 July 2024 is 184 days of 2023 over 365 plus
// 182 days of 2024 over 366.
TEST(ScriptBuiltinsDateTime, YearFracSumsEachYearsShare) {
  const double jan1 = *encodeDate(2023, 1, 1), jul1 = *encodeDate(2023, 7, 1);
  const double jul1of2024 = *encodeDate(2024, 7, 1);
  BuiltinHarness harness;
  runCallTable(harness,
               {
                   {"YearFrac", {D(jan1), D(jul1)}, ScriptValue::real(181.0 / 365.0)},
                   {"YearFrac", {D(jul1), D(jan1)}, ScriptValue::real(181.0 / 365.0)},
                   {"YearFrac", {D(jan1), D(jan1)}, ScriptValue::real(0.0)},
                   {"YearFrac", {D(jul1), D(jul1of2024)}, ScriptValue::real(184.0 / 365.0 + 182.0 / 366.0)},
                   {"YearFrac", {D(jan1)}, kFails},
               });
}

// Each argument after the date must be a variable, and each receives one part as a wide integer,
// while the call returns its date argument unchanged. For a negative value the whole part gives
// the date and the size of the fraction gives the time, so -1.25 is 29 December 1899 at 6:00.
TEST(ScriptBuiltinsDateTime, DecodeWritesTheVariables) {
  struct DecodeCase {
    std::string name;
    double value;
    std::vector<int64_t> parts;
  };
  const DecodeCase table[] = {
      {"DecodeDate", 0.0, {1899, 12, 30}},
      {"DecodeDate", 0.999, {1899, 12, 30}},
      {"DecodeDate", -1.25, {1899, 12, 29}},  // the whole part names the day before the epoch too
      {"DecodeDate", 36585.75, {2000, 2, 29}},
      {"DecodeDate", -693593.0, {1, 1, 1}},
      {"DecodeTime", 0.75, {18, 0, 0, 0}},
      {"DecodeTime", -1.25, {6, 0, 0, 0}},
      {"DecodeTime", 36585.5 + 1.5 / 86400.0, {12, 0, 1, 500}},
      {"DecodeTime", 1.0 - 1e-12, {23, 59, 59, 999}},  // never rounds up to 24:00
  };
  BuiltinHarness harness;
  for (const DecodeCase& c : table) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.value));
    std::vector<Arg> args = {D(c.value)};
    // Each part starts as a variable holding -1, so a part that was never written would show.
    for (size_t i = 0; i < c.parts.size(); ++i) args.push_back(Var(I(-1)));
    const Outcome outcome = harness.call(c.name, args);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_TRUE(outcome.result.sameAs(ScriptValue::date(c.value)));
    for (size_t i = 0; i < c.parts.size(); ++i)
      EXPECT_TRUE(outcome.args[static_cast<int>(i) + 1].value.sameAs(ScriptValue::wideInteger(c.parts[i])))
          << "part " << i << ": " << describe(outcome.args[static_cast<int>(i) + 1].value);
  }
}

// A plain value where a variable is needed, one variable too few, or a date outside the calendar
// makes the call fail. -693594 is the day before 1 January of year 1, which is -693593.
TEST(ScriptBuiltinsDateTime, DecodeRefusesValuesAndDatelessValues) {
  BuiltinHarness harness;
  runCallTable(harness, {
                            {"DecodeDate", {D(0), Var(I(0)), Var(I(0)), I(0)}, kFails},
                            {"DecodeDate", {D(0), I(0), Var(I(0)), Var(I(0))}, kFails},
                            {"DecodeDate", {D(0), Var(I(0)), Var(I(0))}, kFails},
                            {"DecodeDate", {F(1e12), Var(I(0)), Var(I(0)), Var(I(0))}, kFails},
                            {"DecodeDate", {F(-693594), Var(I(0)), Var(I(0)), Var(I(0))}, kFails},
                            {"DecodeTime", {D(0), Var(I(0)), Var(I(0)), Var(I(0)), I(0)}, kFails},
                            {"DecodeTime", {D(0), Var(I(0)), Var(I(0)), Var(I(0))}, kFails},
                        });
}

// Texts come out as day.month.year with dots, and the hour has no leading zero. A negative date's
// whole part decides the day, so -1.5 is 29 December 1899. StrToDate trims spaces, accepts /, - or
// . as separators, reads the two-digit year 99 as 1999 and 49 as 2049, and rejects impossible
// days. StrToTime takes AM or PM in either case, with or without a space; 12am is midnight, while
// 13 PM and a lone hour fail.
TEST(ScriptBuiltinsDateTime, TextsInThePlayersLocale) {
  const double leapDay = 36585;
  BuiltinHarness harness;
  runCallTable(harness, {
                            {"DateToStr", {D(leapDay + 0.75)}, str("29.02.2000")},
                            {"DateToStr", {D(-1.5)}, str("29.12.1899")},
                            {"DateToStr", {F(1e12)}, kFails},
                            {"TimeToStr", {D(0.75)}, str("18:00:00")},
                            {"TimeToStr", {D(0)}, str("0:00:00")},
                            {"TimeToStr", {D(leapDay + 1.0 / 86400.0 * 3725)}, str("1:02:05")},
                            {"StrToDate", {S("29.02.2000")}, date(leapDay)},
                            {"StrToDate", {S(" 1/3/2000 ")}, date(*encodeDate(2000, 3, 1))},
                            {"StrToDate", {S("1-2-99")}, date(*encodeDate(1999, 2, 1))},
                            {"StrToDate", {S("1.2.49")}, date(*encodeDate(2049, 2, 1))},
                            {"StrToDate", {S("31.02.2000")}, kFails},
                            {"StrToDate", {S("29.02.1900")}, kFails},
                            {"StrToDate", {S("abc")}, kFails},
                            {"StrToDate", {S("1..2000")}, kFails},
                            {"StrToDate", {S("")}, kFails},
                            {"StrToTime", {S("18:00")}, date(0.75)},
                            {"StrToTime", {S("6:30 PM")}, date(*encodeTime(18, 30, 0, 0))},
                            {"StrToTime", {S("12:00am")}, date(0)},
                            {"StrToTime", {S("1:02:03.5")}, date(*encodeTime(1, 2, 3, 500))},
                            {"StrToTime", {S("25:00")}, kFails},
                            {"StrToTime", {S("13:00 PM")}, kFails},
                            {"StrToTime", {S("12")}, kFails},
                            {"StrToTime", {S("x:y")}, kFails},
                        });
  // The failure message quotes the rejected text.
  const Outcome bad = harness.call("StrToDate", {S("abc")});
  EXPECT_EQ(bad.message, "'abc' is not a valid date");
}

// In a picture, m means minutes right after an h, so h:mm gives 6:05. The am/pm and A/P markers
// keep their written case, quoted text is copied as it is, and / becomes the dot separator. c
// leaves out a zero time, ddddd is the short date, and t is the time without seconds.
TEST(ScriptBuiltinsDateTime, FormatDateTimePictures) {
  // This is 18 hours plus 5 minutes, a minute being 1/1440 of a day.
  const double leapEvening = 36585 + 18.0 * kHour + 5.0 / 1440.0;  // 29.02.2000 18:05
  BuiltinHarness harness;
  runCallTable(harness,
               {
                   {"FormatDateTime", {S("yyyy-mm-dd hh:nn:ss"), D(leapEvening)}, str("2000-02-29 18:05:00")},
                   {"FormatDateTime", {S("dddd d mmmm yy"), D(leapEvening)}, str("Tuesday 29 February 00")},
                   {"FormatDateTime", {S("ddd d mmm"), D(leapEvening)}, str("Tue 29 Feb")},
                   {"FormatDateTime", {S("h:mm am/pm"), D(leapEvening)}, str("6:05 pm")},
                   {"FormatDateTime", {S("hh:mm A/P"), D(36585 + 9 * kHour)}, str("09:00 A")},
                   {"FormatDateTime", {S("\"Year\" yyyy 'of' m"), D(leapEvening)}, str("Year 2000 of 2")},
                   {"FormatDateTime", {S("dd/mm"), D(leapEvening)}, str("29.02")},
                   {"FormatDateTime", {S("c"), D(leapEvening)}, str("29.02.2000 18:05:00")},
                   {"FormatDateTime", {S("c"), D(36585)}, str("29.02.2000")},
                   {"FormatDateTime", {S("ddddd t"), D(leapEvening)}, str("29.02.2000 18:05")},
                   {"FormatDateTime", {S("hh:nn:ss.zzz"), D(0.5 + 0.25 / 86400.0)}, str("12:00:00.250")},
                   {"FormatDateTime", {S("yyyy"), F(1e12)}, kFails},
                   {"FormatDateTime", {S("yyyy")}, kFails},
               });
}

// Now, Date and Time are read one after another, and all three must return dates. Now and Date
// refuse arguments.
TEST(ScriptBuiltinsDateTime, ClockRoutinesAgree) {
  BuiltinHarness harness;
  const Outcome now = harness.call("Now", {});
  const Outcome today = harness.call("Date", {});
  const Outcome time = harness.call("Time", {});
  ASSERT_TRUE(now.ok && today.ok && time.ok);
  ASSERT_EQ(now.result.kind(), ValueKind::Date);
  ASSERT_EQ(today.result.kind(), ValueKind::Date);
  ASSERT_EQ(time.result.kind(), ValueKind::Date);
  // Date carries no time of day, so it equals its own floor.
  EXPECT_EQ(today.result.floatValue(), std::floor(today.result.floatValue()));
  // The three calls may straddle midnight, so the day may differ by one.
  EXPECT_LE(std::fabs(today.result.floatValue() - std::floor(now.result.floatValue())), 1.0);
  // Time carries only the time of day, a fraction in [0, 1).
  EXPECT_GE(time.result.floatValue(), 0.0);
  EXPECT_LT(time.result.floatValue(), 1.0);
  EXPECT_GT(now.result.floatValue(), *encodeDate(2020, 1, 1));
  EXPECT_FALSE(harness.call("Now", {I(1)}).ok);
  EXPECT_FALSE(harness.call("Date", {I(1)}).ok);
}

// Every day of the calendar decodes to the date it was encoded from, and consecutive days step the weekday.
TEST(ScriptBuiltinsDateTime, CalendarRoundTripsEveryDay) {
  // The seed is one below the weekday of 1 January of year 1, so the first check, previousWeekday
  // % 7 + 1, expects exactly that weekday.
  int previousWeekday = *dayOfWeek(-693594.0 + 1.0) - 1;
  // This walks every day from kMinYear to kMaxYear, some 3.65 million of them, and each ASSERT
  // stops the test at the first mismatch.
  for (int year = kMinYear; year <= kMaxYear; ++year)
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= daysInMonth(year, month); ++day) {
        const auto serial = encodeDate(year, month, day);
        ASSERT_TRUE(serial) << year << "-" << month << "-" << day;
        const auto back = decodeDate(*serial);
        ASSERT_TRUE(back);
        ASSERT_TRUE(back->year == year && back->month == month && back->day == day) << *serial;
        const int weekday = *dayOfWeek(*serial);
        // Weekdays step from 1 to 7 and wrap from 7 back to 1.
        ASSERT_EQ(weekday, previousWeekday % 7 + 1) << *serial;
        previousWeekday = weekday;
      }
}

}  // namespace
}  // namespace lu::testing
