// Text rendered with a TrueType font into a picture, for text elements on the TrueType path (text being
// typed, and texts marked Uni, in Unicode mode). The font is the game's own file, read directly (nothing
// is installed in the system); a font asked for by family name is found through fontconfig; when neither
// gives a usable font, DejaVu Sans is used and that is logged once per font asked for.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/bitmap.h"

namespace lu {

// Which font to draw with: the file when it loads, otherwise the family.
struct TrueTypeFontChoice {
  std::filesystem::path file;
  std::string family;
};

// The font file fontconfig gives for `family` when its match really is that family (fontconfig always
// offers some font); nullopt otherwise.
std::optional<std::filesystem::path> findFontFamilyFile(std::string_view family);

// Pixel sizes the renderer accepts; sizes outside are clamped.
constexpr int kMinTrueTypePixels = 1;
constexpr int kMaxTrueTypePixels = 256;

class TrueTypeTextRenderer {
 public:
  TrueTypeTextRenderer();
  ~TrueTypeTextRenderer();
  TrueTypeTextRenderer(const TrueTypeTextRenderer&) = delete;
  TrueTypeTextRenderer& operator=(const TrueTypeTextRenderer&) = delete;

  // The renderer text elements share: fonts are opened once, and each fallback is reported once.
  static TrueTypeTextRenderer& shared();

  // `text` in white with the glyphs' coverage as alpha, on transparent black: as wide as the sum of the
  // advances (at most the largest texture side; longer texts are cut, logged) and as tall as the font's
  // line. nullopt (logged) when no font loads; nullopt for a text with nothing to draw.
  std::optional<Bitmap> render(std::u16string_view text, const TrueTypeFontChoice& choice, int pixelSize);

  // The file that `choice` draws with: its file when that opens as a font, else its family's file, else
  // DejaVu Sans; empty when none of them is usable.
  std::filesystem::path resolve(const TrueTypeFontChoice& choice);

 private:
  struct Face;
  // The opened face of `file`, opened once; null (logged once) when it is not a usable font.
  Face* openFace(const std::filesystem::path& file);

  void* library_ = nullptr;  // the FreeType library, kept opaque so that its headers stay in the .cpp
  std::map<std::filesystem::path, std::unique_ptr<Face>> faces_;  // null: the file is no usable font
  std::set<std::string> reported_;                                // fallbacks and bad files already logged
};

}  // namespace lu
