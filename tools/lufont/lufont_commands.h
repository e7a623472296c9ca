// The commands of lufont, the bitmap font maker: add a TrueType font to an archive as a font record, or
// preview a font of an archive as a PNG picture. Kept apart from main() so that tests can run them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lu {

// Runs lufont with the arguments after the program name; 0 on success, 1 (with a message on `err`) on error.
int runLufont(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Renders `fontFile` at `pixelSize` and stores it in `archivePath` under `key` (kind 3), keeping the other
// records; the archive is created when missing and a record with the same key is replaced.
bool addFontToArchive(const std::string& archivePath, const std::string& key, const std::string& fontFile,
                      int pixelSize, std::string* error);

}  // namespace lu
