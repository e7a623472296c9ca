// TrueType text pictures with FreeType; font families through fontconfig.
#include "elements/truetype_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

#include "base/log.h"
#include "media/render/texture_image.h"

namespace lu {
namespace {

// This family is looked up through fontconfig first. The fixed file path below is used only when
// that look-up finds nothing, or when the file it finds does not open.
constexpr const char* kFallbackFamily = "DejaVu Sans";
// Where Debian's fonts-dejavu-core puts it, for a system whose fontconfig cannot find it.
constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Compares byte by byte through std::tolower. Strings of different lengths never match, so
// "dejavu" is not the same as "DejaVu Sans".
bool sameFamily(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The fontconfig configuration family look-ups use: loaded on first use and released at exit, rather than
// fontconfig's implicit global one, which is never freed.
FcConfig* fontConfig() {
  // When loading the configuration fails, the pointer is null and findFontFamilyFile returns
  // nullopt for every family.
  struct Holder {
    FcConfig* config = FcInitLoadConfigAndFonts();
    ~Holder() {
      if (config != nullptr) FcConfigDestroy(config);
    }
  };
  static Holder holder;
  return holder.config;
}

// 26.6 fixed point to whole pixels, rounded up.
int ceilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

}  // namespace

// Owns one FreeType face and releases it when destroyed. The faces_ map holds these, so each face
// lives until that map is cleared.
struct TrueTypeTextRenderer::Face {
  FT_Face face = nullptr;
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

std::optional<std::filesystem::path> findFontFamilyFile(std::string_view family) {
  FcConfig* config = fontConfig();
  // An empty family, or a configuration that failed to load, finds nothing without asking
  // fontconfig.
  if (family.empty() || config == nullptr) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return std::nullopt;
  const std::string name(family);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  // Substitution fills in the defaults before matching. FcFontMatch then returns its best font,
  // which may belong to a different family.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  // The query pattern is not needed once the match exists. The match itself is destroyed just
  // before returning.
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<std::filesystem::path> found;
  bool isFamily = false;
  FcChar8* value = nullptr;
  // A match can list several family names. The file is accepted only if one of them equals the
  // requested family, ignoring letter case.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (sameFamily(reinterpret_cast<const char*>(value), family)) isFamily = true;
  }
  if (isFamily && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
    found = std::filesystem::path(reinterpret_cast<const char*>(value));
  FcPatternDestroy(match);
  return found;
}

TrueTypeTextRenderer::TrueTypeTextRenderer() {
  FT_Library library = nullptr;
  // On failure library_ stays null. openFace then returns null for every file, and render logs
  // that no font can be opened.
  if (FT_Init_FreeType(&library) != 0) {
    logError("TrueType text: FreeType does not start; TrueType texts are not drawn");
    library = nullptr;
  }
  library_ = library;
}

TrueTypeTextRenderer::~TrueTypeTextRenderer() {
  faces_.clear();  // before the library they belong to
  if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// A function-local static: it is created on the first call and destroyed at program exit.
TrueTypeTextRenderer& TrueTypeTextRenderer::shared() {
  static TrueTypeTextRenderer renderer;
  return renderer;
}

TrueTypeTextRenderer::Face* TrueTypeTextRenderer::openFace(const std::filesystem::path& file) {
  // The cache is checked first, and it also answers for files already found to be unusable.
  if (library_ == nullptr || file.empty()) return nullptr;
  auto found = faces_.find(file);
  if (found != faces_.end()) return found->second.get();
  auto face = std::make_unique<Face>();
  const FT_Error error = FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &face->face);
  // A face that fails to open or is not scalable is reset to null but still stored under its file.
  // Later calls then get null from the cache without opening the file or warning again.
  if (error != 0 || !FT_IS_SCALABLE(face->face)) {
    logWarning("TrueType text: \"" + file.string() + "\" is not a usable TrueType font");
    face.reset();
  }
  Face* result = face.get();
  faces_.emplace(file, std::move(face));
  return result;
}

std::filesystem::path TrueTypeTextRenderer::resolve(const TrueTypeFontChoice& choice) {
  // The file is tried only when it exists as a regular file, so a missing path never reaches
  // FreeType.
  if (!choice.file.empty() && std::filesystem::is_regular_file(choice.file) && openFace(choice.file))
    return choice.file;
  if (std::optional<std::filesystem::path> file = findFontFamilyFile(choice.family); file && openFace(*file))
    return *file;
  // The fallback is fontconfig's DejaVu Sans file, or the fixed path when fontconfig finds none.
  // If the fontconfig file does not open, the fixed path is used instead.
  std::filesystem::path fallback = findFontFamilyFile(kFallbackFamily).value_or(kFallbackFile);
  if (!openFace(fallback)) fallback = kFallbackFile;
  // The key joins file and family, so each distinct choice logs its fallback once. For example, an
  // empty file with the family "Arial" gives the key "|Arial".
  const std::string asked = choice.file.string() + "|" + choice.family;
  if (reported_.insert(asked).second) {
    const std::string what = !choice.file.empty()     ? "\"" + choice.file.string() + "\""
                             : !choice.family.empty() ? "the family \"" + choice.family + "\""
                                                      : "no font";
    logWarning("TrueType text: " + what + " gives no usable font; drawing with " + kFallbackFamily);
  }
  // The result is empty when even the fixed path does not open; render then reports that no font
  // at all can be opened.
  return openFace(fallback) ? fallback : std::filesystem::path();
}

std::optional<Bitmap> TrueTypeTextRenderer::render(std::u16string_view text, const TrueTypeFontChoice& choice,
                                                   int pixelSize) {
  const std::filesystem::path file = resolve(choice);
  // resolve has already opened this file, so this call is answered from the cache.
  Face* face = file.empty() ? nullptr : openFace(file);
  if (face == nullptr) {
    if (reported_.insert("no font at all").second)
      logError("TrueType text: no TrueType font can be opened; TrueType texts are not drawn");
    return std::nullopt;
  }
  FT_Face f = face->face;
  // The size is clamped before FreeType sees it: 0 becomes 1 and 1000 becomes 256. A width of 0
  // makes FreeType use the height.
  if (FT_Set_Pixel_Sizes(
          f, 0, static_cast<FT_UInt>(std::clamp(pixelSize, kMinTrueTypePixels, kMaxTrueTypePixels))) != 0) {
    return std::nullopt;
  }
  // The metrics are 26.6 fixed point, and the descender is negative, so negating it adds the depth
  // below the baseline. For example, ascender 768 and descender -256 give an ascent of 12 and a
  // height of 16.
  const int ascent = ceilPixels(f->size->metrics.ascender);
  const int height = std::max(1, ascent + ceilPixels(-f->size->metrics.descender));

  // First the advances, to size the picture; characters below the space are not drawn.
  std::u16string drawn;
  int width = 0;
  for (char16_t c : text) {
    if (c < 32) continue;
    // Characters FreeType cannot load take no width and are left out of the drawn text.
    if (FT_Load_Char(f, c, FT_LOAD_DEFAULT) != 0) continue;
    const int advance = ceilPixels(f->glyph->advance.x);
    // Stops at the first character whose advance would pass kMaxTextureSide. The characters before
    // it are kept and the rest are dropped.
    if (width + advance > kMaxTextureSide) {
      if (reported_.insert("too wide").second)
        logWarning("TrueType text: a text wider than the largest picture is cut off");
      break;
    }
    width += advance;
    drawn.push_back(c);
  }
  // A text made only of control characters or unloadable glyphs has width 0 and gives no picture.
  if (width <= 0) return std::nullopt;

  Bitmap picture(width, height, 0);
  int pen = 0;
  for (char16_t c : drawn) {
    // The pen moves by the same rounded advance as in the measuring pass, so the glyphs fit the
    // width measured there.
    if (FT_Load_Char(f, c, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& glyph = slot->bitmap;
    const bool mono = glyph.pixel_mode == FT_PIXEL_MODE_MONO;
    // Only 8-bit grey and 1-bit mono bitmaps are copied. Other pixel modes leave the glyph blank
    // but still move the pen.
    if (glyph.pixel_mode == FT_PIXEL_MODE_GRAY || mono) {
      for (int row = 0; row < static_cast<int>(glyph.rows); ++row) {
        // The baseline sits at row `ascent` and bitmap_top is the glyph's height above it. Rows
        // and columns that fall outside the picture are skipped.
        const int y = ascent - slot->bitmap_top + row;
        if (y < 0 || y >= height) continue;
        const unsigned char* source = glyph.buffer + static_cast<ptrdiff_t>(row) * glyph.pitch;
        for (int col = 0; col < static_cast<int>(glyph.width); ++col) {
          const int x = pen + slot->bitmap_left + col;
          if (x < 0 || x >= width) continue;
          // In a mono bitmap, column col is bit 7 - col%8 of byte col/8, scaled to 0 or 255. For
          // example, column 10 reads bit 5 of byte 1.
          const unsigned coverage = mono ? ((source[col >> 3] >> (7 - (col & 7))) & 1u) * 255u : source[col];
          uint32_t& pixel = picture.at(x, y);
          // Overlapping glyphs keep the stronger coverage.
          if (coverage > colorAlpha(pixel)) pixel = makeColor(255, 255, 255, static_cast<uint8_t>(coverage));
        }
      }
    }
    pen += ceilPixels(slot->advance.x);
  }
  return picture;
}

}  // namespace lu
