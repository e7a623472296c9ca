// The Format built-in: conversion specs, widths and precisions, the second try as a truncated integer,
// arguments running out, unfinished specs, and specs that must fail the call.
#include "builtins_harness.h"
#include "script/builtins_printf.h"

namespace lu::testing {
namespace {

ScriptValue str(std::string text) { return ScriptValue::string(std::move(text)); }

TEST(ScriptBuiltinsFormat, Specifiers) {
  BuiltinHarness harness;
  runCallTable(harness, {
                            {"Format", {S("%d of %d"), I(3), I(10)}, str("3 of 10")},
                            {"Format", {S("%5.2f"), F(3.14159)}, str(" 3.14")},
                            {"Format", {S("[%-4d]"), I(7)}, str("[7   ]")},
                            {"Format", {S("[%3d]"), I(-5)}, str("[ -5]")},
                            {"Format", {S("%.3d"), I(7)}, str("007")},
                            {"Format", {S("%D"), W(5000000000)}, str("5000000000")},
                            {"Format", {S("%u"), I(-1)}, str("4294967295")},
                            {"Format", {S("%x"), I(255)}, str("FF")},
                            {"Format", {S("%.4x"), I(255)}, str("00FF")},
                            {"Format", {S("%x"), I(-1)}, str("FFFFFFFF")},
                            {"Format", {S("%p"), I(255)}, str("000000FF")},
                            {"Format", {S("%.2e"), F(1234.5)}, str("1.23e+03")},
                            {"Format", {S("%g"), F(0.5)}, str("0.5")},
                            {"Format", {S("%n"), F(1234567.891)}, str("1,234,567.89")},
                            {"Format", {S("%.0m"), I(-1234)}, str("-1,234")},
                            {"Format", {S("%n|%n"), I(123), F(-100000)}, str("123.00|-100,000.00")},
                            {"Format", {S("%f"), I(2)}, str("2.000000")},
                            {"Format", {S("<%s>"), S("abc")}, str("<abc>")},
                            {"Format", {S("<%6s>"), S("abc")}, str("<   abc>")},
                            {"Format", {S("<%-6s>"), S("abc")}, str("<abc   >")},
                            {"Format", {S("<%.2s>"), S("abcdef")}, str("<ab>")},
                            {"Format", {S("%s"), I(42)}, str("42")},
                            {"Format", {S("%s"), S("\xC0\xE1")}, str("\xC0\xE1")},
                        });
}

TEST(ScriptBuiltinsFormat, WalkOfTheFormatText) {
  BuiltinHarness harness;
  runCallTable(harness, {
                            // A float for an integer spec is formatted again as its truncated integer.
                            {"Format", {S("%d"), F(3.7)}, str("3")},
                            {"Format", {S("%x"), F(-1.9)}, str("FFFFFFFF")},
                            // A completed spec after the last argument is dropped; an unfinished one is kept.
                            {"Format", {S("%s and %s."), I(1)}, str("1 and .")},
                            {"Format", {S("100%"), I(1)}, str("100%")},
                            {"Format", {S("a%5"), I(1)}, str("a%5")},
                            // "%%" writes a percent sign and the rest of its spec, using up an argument.
                            {"Format", {S("%%d=%d"), I(1), I(2)}, str("%d=2")},
                            {"Format", {S("no specs"), I(1)}, str("no specs")},
                            {"Format", {S(""), I(1)}, str("")},
                        });
}

TEST(ScriptBuiltinsFormat, FailingCalls) {
  BuiltinHarness harness;
  runCallTable(harness,
               {
                   {"Format", {S("%d")}, kFails},          // fewer than two arguments
                   {"Format", {S("%d"), S("5")}, kFails},  // a text is not formatted again as a number
                   {"Format", {S("%f"), S("x")}, kFails},
                   {"Format", {S("%q"), I(1)}, kFails},   // not a conversion letter
                   {"Format", {S("%+d"), I(1)}, kFails},  // flags other than "-" are not part of a spec
                   {"Format", {S("%.d"), I(1)}, kFails},  // a point needs a precision
               });
  const Outcome outcome = harness.call("Format", {S("%q"), I(1)});
  EXPECT_NE(outcome.message.find("%q"), std::string::npos) << outcome.message;
}

TEST(ScriptBuiltinsFormat, HugeWidthsAreClamped) {
  BuiltinHarness harness;
  const Outcome outcome =
      harness.call("Format", {S("%999999999d|%99999999999999999999.99999f"), I(1), F(1.0)});
  ASSERT_TRUE(outcome.ok) << outcome.message;
  const std::string text = outcome.result.stringValue();
  const size_t bar = text.find('|');
  ASSERT_NE(bar, std::string::npos);
  EXPECT_EQ(bar, static_cast<size_t>(kMaxFormatWidth));
  EXPECT_LE(text.size(), 4u * kMaxFormatWidth);
}

}  // namespace
}  // namespace lu::testing
