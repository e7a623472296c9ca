// Text and sound ids: "Section.Key", or "Key" alone for section "Default", both parts trimmed of spaces.
// Shared by the language lookup and the sound table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lu {

struct TextId {
  std::string section;
  std::string key;
};

// Splits at the first '.'; nullopt when the section or the key is empty after trimming.
std::optional<TextId> splitTextId(std::string_view id);

}  // namespace lu
