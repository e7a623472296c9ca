// The INI layer: the file is decoded to 16-bit text, cleaned of what would stop the parser, and parsed by
// SimpleIni with a Windows-1251 case-insensitive name order; saving goes back to the file's own form.
#include "base/ini_file.h"

// The INI layer converts text itself; SimpleIni's own converters need a header Debian does not ship.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION  // the template bodies, for our own character type
#include <SimpleIni.h>

#include <cstring>

#include "base/game_path.h"
#include "base/log.h"
#include "base/safe_file.h"
#include "base/utf16_text.h"

namespace lu {
namespace {

// Orders names the way the original platform matches them: letter case ignored under Windows-1251 rules.
struct NoCaseLess16 {
  bool operator()(const char16_t* a, const char16_t* b) const {
    for (;; ++a, ++b) {
      const char16_t x = lowerCaseUtf16(*a);
      const char16_t y = lowerCaseUtf16(*b);
      if (x != y) return x < y;
      if (x == 0) return false;
    }
  }
};

size_t length16(const char16_t* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// SimpleIni's storage form is UTF-8 (its writer adds plain ASCII line breaks between our strings); the
// in-memory form is UTF-16.
class Utf8Store {
 public:
  explicit Utf8Store(bool) {}
  size_t SizeFromStore(const char* data, size_t size) {
    return utf8ToUtf16(std::string_view(data, size)).size();
  }
  bool ConvertFromStore(const char* data, size_t size, char16_t* out, size_t outSize) {
    const std::u16string text = utf8ToUtf16(std::string_view(data, size));
    if (text.size() > outSize) return false;
    std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
    return true;
  }
  size_t SizeToStore(const char16_t* text) {
    return utf16ToUtf8(std::u16string_view(text, length16(text))).size() + 1;
  }
  bool ConvertToStore(const char16_t* text, char* out, size_t outSize) {
    const std::string bytes = utf16ToUtf8(std::u16string_view(text, length16(text)));
    if (bytes.size() + 1 > outSize) return false;
    std::memcpy(out, bytes.c_str(), bytes.size() + 1);
    return true;
  }
};

using SimpleIni16 = CSimpleIniTempl<char16_t, NoCaseLess16, Utf8Store>;

std::string_view shown(std::string_view name) { return name.empty() ? std::string_view("INI data") : name; }

// Decodes the file's bytes and removes what the parser cannot take: NUL characters end a line, over-long
// lines are cut. Every repair is reported once.
std::u16string decodeFile(std::string_view bytes, std::string_view name, IniTextForm& form, bool& crlf) {
  if (bytes.size() > kMaxIniFileBytes) {
    logWarning(strFormat("%.*s: file of %zu bytes is too large; only the first %zu bytes are read",
                         static_cast<int>(shown(name).size()), shown(name).data(), bytes.size(),
                         kMaxIniFileBytes));
    bytes = bytes.substr(0, kMaxIniFileBytes);
  }
  std::u16string text;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    form = IniTextForm::Utf16;
    bytes.remove_prefix(2);
    if (bytes.size() % 2 != 0) {
      logWarning(strFormat("%.*s: UTF-16 file ends in half a character; the last byte is ignored",
                           static_cast<int>(shown(name).size()), shown(name).data()));
      bytes.remove_suffix(1);
    }
    text.resize(bytes.size() / 2);
    for (size_t i = 0; i < text.size(); ++i) {
      text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                      (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
  } else {
    form = IniTextForm::Cp1251;
    text = cp1251ToUtf16(bytes);
  }
  const size_t firstBreak = text.find(u'\n');
  crlf = firstBreak == std::u16string::npos || (firstBreak > 0 && text[firstBreak - 1] == u'\r');

  bool hadNul = false;
  bool hadLongLine = false;
  std::u16string clean;
  clean.reserve(text.size());
  size_t lineLength = 0;
  for (char16_t c : text) {
    if (c == 0) {
      hadNul = true;
      c = u'\n';
    }
    if (c == u'\n' || c == u'\r') {
      lineLength = 0;
    } else if (++lineLength > kMaxIniLineChars) {
      hadLongLine = true;
      continue;
    }
    clean.push_back(c);
  }
  if (hadNul) {
    logWarning(strFormat("%.*s: NUL characters in the file are read as line ends",
                         static_cast<int>(shown(name).size()), shown(name).data()));
  }
  if (hadLongLine) {
    logWarning(strFormat("%.*s: lines longer than %zu characters are cut",
                         static_cast<int>(shown(name).size()), shown(name).data(), kMaxIniLineChars));
  }
  return clean;
}

// One pair of matching quotes around a value is dropped, as the original platform's reader does.
std::u16string withoutQuotes(std::u16string value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Section and key names as given are trimmed the way the parser trims what it reads.
std::u16string nameKey(std::string_view cp1251Name) {
  std::u16string name = cp1251ToUtf16(cp1251Name);
  const size_t first = name.find_first_not_of(u" \t");
  if (first == std::u16string::npos) return {};
  const size_t last = name.find_last_not_of(u" \t");
  return name.substr(first, last - first + 1);
}

}  // namespace

struct IniFile::Impl {
  SimpleIni16 ini;
  IniTextForm form = IniTextForm::Cp1251;
  bool crlf = true;

  Impl() {
    ini.SetMultiKey(true);
    ini.SetMultiLine(false);
    ini.SetQuotes(false);
    ini.SetSpaces(false);
  }
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

IniFile IniFile::parse(std::string_view bytes, std::string_view nameForLog) {
  IniFile file;
  const std::u16string text = decodeFile(bytes, nameForLog, file.impl_->form, file.impl_->crlf);
  const std::string utf8 = utf16ToUtf8(text);
  if (file.impl_->ini.LoadData(utf8.data(), utf8.size()) < 0) {
    logWarning(strFormat("%.*s: could not be parsed", static_cast<int>(shown(nameForLog).size()),
                         shown(nameForLog).data()));
  }
  return file;
}

IniTextForm IniFile::form() const { return impl_->form; }

std::optional<std::u16string> IniFile::wideValue(std::string_view section, std::string_view key) const {
  const std::u16string sectionName = nameKey(section);
  const std::u16string keyName = nameKey(key);
  const char16_t* found = impl_->ini.GetValue(sectionName.c_str(), keyName.c_str(), nullptr);
  if (found == nullptr) return std::nullopt;
  return withoutQuotes(std::u16string(found));
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
  std::optional<std::u16string> wide = wideValue(section, key);
  if (!wide) return std::nullopt;
  return utf16ToCp1251(*wide);
}

std::string IniFile::valueOr(std::string_view section, std::string_view key,
                             std::string_view fallback) const {
  std::optional<std::string> found = value(section, key);
  return found ? *found : std::string(fallback);
}

void IniFile::setWideValue(std::string_view section, std::string_view key, std::u16string_view value) {
  const std::u16string sectionName = nameKey(section);
  std::u16string keyName = nameKey(key);
  // An existing key keeps its spelling, as the original platform's writer does.
  if (const SimpleIni16::TKeyVal* keys = impl_->ini.GetSection(sectionName.c_str())) {
    auto found = keys->find(SimpleIni16::Entry(keyName.c_str()));
    if (found != keys->end()) keyName = found->first.pItem;
  }
  // A line break inside a value would make a second line the next read sees as another key.
  std::u16string text(value);
  for (char16_t& c : text) {
    if (c == u'\n' || c == u'\r' || c == 0) c = u' ';
  }
  impl_->ini.SetValue(sectionName.c_str(), keyName.c_str(), text.c_str(), nullptr, true);
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view cp1251Value) {
  setWideValue(section, key, cp1251ToUtf16(cp1251Value));
}

std::string IniFile::serialize() const {
  std::string utf8;
  impl_->ini.Save(utf8, false);
  std::u16string text = utf8ToUtf16(utf8);
  if (impl_->crlf) {
    std::u16string withCr;
    withCr.reserve(text.size() + text.size() / 16);
    for (char16_t c : text) {
      if (c == u'\n') withCr.push_back(u'\r');
      withCr.push_back(c);
    }
    text = std::move(withCr);
  }
  if (impl_->form == IniTextForm::Cp1251) return utf16ToCp1251(text);
  std::string bytes = "\xFF\xFE";
  bytes.reserve(2 + text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

std::optional<IniFile> readIniFile(std::string_view gamePath, const std::filesystem::path& base) {
  std::optional<std::filesystem::path> file = resolveGamePath(gamePath, base);
  if (!file) return std::nullopt;
  std::optional<std::string> bytes = readFileIfPresent(*file);
  if (!bytes) return std::nullopt;
  return IniFile::parse(*bytes, file->string());
}

std::optional<IniFile> readIniFileAt(const std::filesystem::path& file) {
  std::optional<std::string> bytes = readFileWithBackup(file);
  if (!bytes) return std::nullopt;
  return IniFile::parse(*bytes, file.string());
}

bool saveIniFile(const IniFile& ini, const std::filesystem::path& file) {
  return writeFileSafely(file, ini.serialize());
}

bool writeIniWideValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                       std::u16string_view value) {
  std::optional<IniFile> ini = readIniFileAt(file);
  if (!ini) ini.emplace();
  ini->setWideValue(section, key, value);
  return saveIniFile(*ini, file);
}

bool writeIniValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   std::string_view cp1251Value) {
  return writeIniWideValue(file, section, key, cp1251ToUtf16(cp1251Value));
}

}  // namespace lu
