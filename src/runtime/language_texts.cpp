// Text lookup in the language file and the Unicode texts.
#include "runtime/language_texts.h"

#include "base/game_folders.h"
#include "base/text_encoding.h"
#include "runtime/text_id.h"
#include "runtime/unicode_byte_string.h"

namespace lu {

std::string pickLanguageFile(std::string_view lang, const std::function<bool(std::string_view)>& exists) {
  // An empty lang goes straight to the fallbacks; for example, with "fra.lng" and "eng.lng"
  // missing but "rus.lng" present, the result is "rus.lng".
  if (!lang.empty() && exists(lang)) return std::string(lang);
  for (const char* fallback : kFallbackLanguageFiles) {
    if (exists(fallback)) return fallback;
  }
  return {};
}

std::string pickLanguageFile(std::string_view lang, const GameFolders& folders) {
  return pickLanguageFile(lang,
                          [&](std::string_view name) { return folders.findGameFile(name).has_value(); });
}

void LanguageTexts::setLanguageFile(std::optional<IniFile> file) {
  language_ = std::move(file);
  converted_.clear();
}

void LanguageTexts::setUnicodeTexts(std::optional<IniFile> texts) { unicodeTexts_ = std::move(texts); }

std::string LanguageTexts::LookupText(std::string_view id) {
  std::optional<TextId> split = splitTextId(id);
  // A malformed id or a missing language file gives "" even in Unicode mode, though the Unicode
  // texts might hold the key.
  if (!split || !language_) return {};
  if (!unicodeMode_) return language_->valueOr(split->section, split->key, "");

  if (unicodeTexts_) {
    if (unicodeTexts_->form() == IniTextForm::Utf16) {
      // A UTF-16 Unicode text is converted on every lookup; other forms return the stored bytes,
      // and a key missing there falls through to the language file.
      if (std::optional<std::u16string> wide = unicodeTexts_->wideValue(split->section, split->key)) {
        return toUnicodeByteString(*wide);
      }
    } else if (std::optional<std::string> bytes = unicodeTexts_->value(split->section, split->key)) {
      return *bytes;
    }
  }
  // The cache key is lower-cased, so "Menu.Start" and "menu.start" share one entry; a key absent
  // from the language file is converted from empty text and cached too.
  const std::string cacheKey = cp1251LowerCase(split->section) + '\n' + cp1251LowerCase(split->key);
  if (auto found = converted_.find(cacheKey); found != converted_.end()) return found->second;
  std::u16string wide = language_->wideValue(split->section, split->key).value_or(std::u16string());
  // Longer texts are cut to 2000 16-bit units before conversion.
  if (wide.size() > kMaxUnicodeTextChars) wide.resize(kMaxUnicodeTextChars);
  return converted_.emplace(cacheKey, toUnicodeByteString(wide)).first->second;
}

}  // namespace lu
