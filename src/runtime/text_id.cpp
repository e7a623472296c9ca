// Splitting text and sound ids into section and key.
#include "runtime/text_id.h"

namespace lu {
namespace {

// Strips only the space character from both ends; tabs and other blanks stay part of the text.
std::string_view trimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

// Only the first '.' splits, so "Menu.Items.Save" gives section "Menu" and key "Items.Save".
std::optional<TextId> splitTextId(std::string_view id) {
  const size_t dot = id.find('.');
  TextId result;
  if (dot == std::string_view::npos) {
    result.section = "Default";
    result.key = trimSpaces(id);
  } else {
    result.section = trimSpaces(id.substr(0, dot));
    result.key = trimSpaces(id.substr(dot + 1));
  }
  if (result.section.empty() || result.key.empty()) return std::nullopt;
  return result;
}

}  // namespace lu
