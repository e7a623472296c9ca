// luimage: shows a game author what the player makes of a picture. It loads the picture exactly as the
// media store does (game-relative name with any letter case and '\' separators, the archive fallback, the
// ".an" frame description, companion alpha, a leading "*" for alpha as grey), prints its size and frames,
// and can write the decoded result as PNG. Needs no graphics device.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "base/bitmap.h"
#include "media/archive/resource_archive.h"
#include "media/render/render_device.h"
#include "media/store/frame_layout.h"
#include "media/store/picture_loader.h"

namespace {

void printUsage() {
  std::fprintf(stderr,
               "usage: luimage FILE [--out OUT.png] [--archive ARCHIVE.pak]\n"
               "  FILE is named as a game names it, relative to the current folder (the game folder);\n"
               "  a leading '*' shows a bitmap's alpha as grey, as the player does.\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string file, out, archivePath;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--out" || arg == "--archive") && i + 1 < argc) {
      (arg == "--out" ? out : archivePath) = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      printUsage();
      return 0;
    } else if (file.empty() && !arg.starts_with("--")) {
      file = arg;
    } else {
      printUsage();
      return 2;
    }
  }
  if (file.empty()) {
    printUsage();
    return 2;
  }

  lu::ResourceArchive archive;
  if (!archivePath.empty() && !archive.openReadOnly(archivePath)) {
    std::fprintf(stderr, "luimage: cannot open the archive %s\n", archivePath.c_str());
    return 1;
  }
  const bool alphaToGrey = file.front() == '*';
  const std::string name = alphaToGrey ? file.substr(1) : file;
  lu::LoadedPicture picture = lu::loadPicture(name, alphaToGrey, archivePath.empty() ? nullptr : &archive);
  if (!picture.ok()) {
    std::fprintf(stderr, "luimage: %s: %s\n", name.c_str(), picture.error.c_str());
    return 1;
  }

  const lu::FrameLayout layout =
      lu::computeFrameLayout(picture.bitmap.width, picture.bitmap.height, picture.grid, name);
  std::printf("file: %s%s\n", name.c_str(), picture.fromArchive ? " (from the archive)" : "");
  std::printf("width: %d\nheight: %d\n", picture.bitmap.width, picture.bitmap.height);
  std::printf("columns: %d\nrows: %d\nframes: %d\n", layout.columns, layout.rows, layout.frameCount());
  std::printf("frame size: %dx%d\ntexture size: %dx%d\n", layout.patternWidth, layout.patternHeight,
              layout.textureWidth, layout.textureHeight);

  if (!out.empty()) {
    if (!lu::writePng(picture.bitmap, out)) {
      std::fprintf(stderr, "luimage: cannot write %s\n", out.c_str());
      return 1;
    }
    std::printf("written: %s\n", out.c_str());
  }
  return 0;
}
