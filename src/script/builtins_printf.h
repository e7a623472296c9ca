// One printf-style conversion of the `Format` built-in: "%" [-] [width] [. precision] letter, the letter one
// of d u x e f g n m s p (either case). Used by builtins_format.cpp, which walks the format text and picks
// the arguments; independent of script values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lu {

// An argument as a conversion may see it: its text (for "s"), and its integer or float value when it has one.
struct FormatArgument {
  bool isText = false;
  std::string text;
  std::optional<int64_t> integer;
  std::optional<double> number;
};

// Widths and precisions above this are clamped, so a damaged format cannot ask for a huge text.
constexpr int kMaxFormatWidth = 1024;

// The text of one completed conversion spec for one argument; none when the spec is malformed or its letter
// does not take this argument (d, u, x, p need an integer; e, f, g, n, m a number). A spec that starts with
// "%%" writes "%" and the rest of the spec as it stands.
std::optional<std::string> formatConversion(std::string_view spec, const FormatArgument& argument);

}  // namespace lu
