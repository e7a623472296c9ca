// Rendering the lufont preview picture through the headless device.
#include "font_preview.h"

#include "base/text_encoding.h"
#include "media/archive/resource_archive.h"
#include "media/fonts/font_store.h"
#include "media/render/gl/create_device.h"

namespace lu {

// Opens a headless device, loads every font from the archive into a FontStore bound to that
// device, and looks up the key. It then draws the text six times inside one render pass (plain,
// shadow, bold, italic, emboss, then double size) and saves the frame as PNG. Every failure
// returns false and puts the reason in *error when error is non-null.
bool renderFontPreview(const std::string& pngPath, const std::string& archivePath, const std::string& key,
                       const std::string& utf8Text, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  std::string deviceError;
  std::unique_ptr<HeadlessCanvas> headless = createHeadlessCanvas(&deviceError);
  if (!headless) return fail("no headless rendering device: " + deviceError);
  ResourceArchive archive;
  if (!archive.openReadOnly(archivePath)) return fail("cannot open the archive \"" + archivePath + "\"");
  FontStore fonts(headless->device.get(), headless->canvas.get());
  fonts.loadAllFonts(archive);
  BitmapFont* font = fonts.FindFont(key);
  if (!font) return fail("no font \"" + key + "\" in \"" + archivePath + "\"");

  const std::string text = utf8ToCp1251(utf8Text);
  struct Line {
    uint32_t style;
    double scale;
  };
  const Line lines[] = {{0, 1.0},           {kFontShadow, 1.0}, {kFontBold, 1.0},
                        {kFontItalic, 1.0}, {kFontEmboss, 1.0}, {0, 2.0}};
  const uint32_t grey = 0xFF808080u;
  const uint32_t top = 0xFFFFFFFFu;
  const uint32_t bottom = 0x00FFFFFFu;
  headless->device->render(
      [&] {
        headless->canvas->SetAntialias(true);
        float y = 10.0f;
        for (const Line& line : lines) {
          // Style and scale are set on the shared font object itself, so it keeps the last line's
          // settings after rendering.
          font->style = line.style;
          font->scale = line.scale;
          font->TextOut(text, 10.0f, y, top, bottom, 1284);
          // Each row moves down by the font's visible height times that row's scale, plus an
          // 8-pixel gap, so the doubled last row still fits below the others.
          y += static_cast<float>(font->image()->visibleHeight() * line.scale) + 8.0f;
        }
      },
      &grey);
  if (!headless->device->savePng(pngPath)) return fail("cannot write \"" + pngPath + "\"");
  return true;
}

}  // namespace lu
