// The font store: owns the bitmap fonts loaded from the resource archive and finds them by name for the text
// elements. It draws through one canvas and frees every font when the device finalises, since the glyph
// images live on the device. The game root triggers loading when its FileFonts is set.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "media/fonts/bitmap_font.h"
#include "media/render/render_device.h"

namespace lu {

class Canvas2D;
class ResourceArchive;

class FontStore : public DeviceListener {
 public:
  // `device` and `canvas` may be null (tests of parsing and measuring); fonts then cannot draw.
  FontStore(RenderDevice* device, Canvas2D* canvas);
  ~FontStore() override;

  Canvas2D* canvas() const { return canvas_; }
  void setCanvas(Canvas2D* canvas) { canvas_ = canvas; }

  // Loads every font record (kind 3) of `archive`, opening it first when needed; returns how many loaded.
  // Each font is named "Font" plus the store's running number (two digits at least), then, once loaded,
  // the record's key. A damaged record is logged and skipped; the fonts after it still load.
  int loadAllFonts(ResourceArchive& archive);
  // Appends a font built from one font record; null (logged) when the record does not load.
  BitmapFont* addFontFromRecord(std::string_view record, std::string_view name);

  // The first font whose name equals `name` ignoring letter case; null when there is none.
  BitmapFont* FindFont(std::string_view name) const;

  int count() const { return static_cast<int>(fonts_.size()); }
  BitmapFont* at(int index) const;
  void clear();

  void onDeviceFinalize() override { clear(); }

 private:
  std::vector<std::unique_ptr<BitmapFont>> fonts_;
  int nextNumber_ = 0;
  Canvas2D* canvas_;
};

}  // namespace lu
