// lufont:
//   lufont ARCHIVE KEY FONT.ttf PIXELS                 render the font and add it to ARCHIVE under KEY
//   lufont --preview OUT.png ARCHIVE KEY "text"        draw the text with font KEY and save the picture
#include "lufont_commands.h"

#include <charconv>
#include <filesystem>

#include "font_preview.h"
#include "font_rasterizer.h"
#include "media/archive/archive_writer.h"
#include "media/archive/resource_archive.h"

namespace lu {
namespace {

const char* const kUsage =
    "usage: lufont ARCHIVE KEY FONT.ttf PIXELS\n"
    "       lufont --preview OUT.png ARCHIVE KEY TEXT\n";

}  // namespace

bool addFontToArchive(const std::string& archivePath, const std::string& key, const std::string& fontFile,
                      int pixelSize, std::string* error) {
  // The font is rendered first, so a bad font file or pixel size fails before the archive is
  // opened or written.
  std::optional<RasterizedFont> font = rasterizeFont(fontFile, pixelSize, error);
  if (!font) return false;
  ArchiveWriter writer;
  std::error_code ec;
  // With an error_code, exists returns false instead of throwing when it cannot check, and the
  // archive is then written as a new one.
  if (std::filesystem::exists(archivePath, ec)) {
    ResourceArchive existing;
    if (!existing.openReadOnly(archivePath)) {
      if (error) *error = "the archive \"" + archivePath + "\" exists but cannot be read";
      return false;
    }
    // Copies the existing records into the writer, so rewriting the file keeps them.
    writer.addAllFrom(existing);
  }
  // The font record is stored with compression level 9 and the current time stamp.
  writer.addRecord(key, kArchiveKindFont, font->record, 9, archiveTimeStampNow());
  if (!writer.writeFile(archivePath)) {
    if (error) *error = "cannot write \"" + archivePath + "\"";
    return false;
  }
  return true;
}

int runLufont(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  // The preview runs only with exactly five arguments. A "--preview" with any other count reaches
  // the usage message through the "--" check below.
  if (args.size() == 5 && args[0] == "--preview") {
    if (!renderFontPreview(args[1], args[2], args[3], args[4], &error)) {
      err << "lufont: " << error << "\n";
      return 1;
    }
    out << "wrote " << args[1] << "\n";
    return 0;
  }
  if (args.size() != 4 || args[0].starts_with("--")) {
    err << kUsage;
    return 1;
  }
  int pixels = 0;
  const std::string& size = args[3];
  // from_chars allows no leading '+' or space, and the end check rejects trailing text such as
  // "12px". The range is left to rasterizeFont.
  auto [ptr, ec] = std::from_chars(size.data(), size.data() + size.size(), pixels);
  if (ec != std::errc() || ptr != size.data() + size.size()) {
    err << "lufont: PIXELS must be a number, not \"" << size << "\"\n";
    return 1;
  }
  if (!addFontToArchive(args[0], args[1], args[2], pixels, &error)) {
    err << "lufont: " << error << "\n";
    return 1;
  }
  out << "added font \"" << args[1] << "\" (" << args[2] << ", " << pixels << " px) to " << args[0] << "\n";
  return 0;
}

}  // namespace lu
