// Loading every font record of the archive into the store, and finding fonts by name.
#include "media/fonts/font_store.h"

#include "base/log.h"
#include "base/text_encoding.h"
#include "media/archive/resource_archive.h"

namespace lu {

FontStore::FontStore(RenderDevice* device, Canvas2D* canvas) : DeviceListener(device), canvas_(canvas) {}

FontStore::~FontStore() = default;

BitmapFont* FontStore::at(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return fonts_[static_cast<size_t>(index)].get();
}

void FontStore::clear() { fonts_.clear(); }

BitmapFont* FontStore::FindFont(std::string_view name) const {
  for (const auto& font : fonts_) {
    if (cp1251EqualNoCase(font->name, name)) return font.get();
  }
  return nullptr;
}

BitmapFont* FontStore::addFontFromRecord(std::string_view record, std::string_view name) {
  auto font = std::make_unique<BitmapFont>(this);
  font->name = strFormat("Font%02d", nextNumber_++);
  if (!font->loadFromRecord(record, name, device())) return nullptr;
  font->name = std::string(name);
  fonts_.push_back(std::move(font));
  return fonts_.back().get();
}

int FontStore::loadAllFonts(ResourceArchive& archive) {
  if (!archive.ensureOpen()) return 0;
  int loaded = 0;
  for (int i = 0; i < archive.count(); ++i) {
    if (archive.kind(i) != kArchiveKindFont) continue;
    const std::string key = archive.name(i);
    // Records are read by position, so that fonts sharing a key each load.
    std::optional<std::string> record = archive.readAt(i);
    if (record && addFontFromRecord(*record, key)) {
      ++loaded;
      continue;
    }
    if (!record) ++nextNumber_;  // the number belongs to the record even when it cannot be read
    logWarning(strFormat("Font store: font record \"%s\" of \"%s\" is skipped", key.c_str(),
                         archive.fileName().c_str()));
  }
  return loaded;
}

}  // namespace lu
