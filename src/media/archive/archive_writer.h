// Building resource archives: the tools (lupak, lufont) and the tests write archives with this; the player
// itself only reads them. Records are held in memory, deflated when added, and written as header, records,
// then the table at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "media/archive/resource_archive.h"

namespace lu {

class ArchiveWriter {
 public:
  struct Record {
    std::string name;
    uint16_t kind = 0;
    uint32_t unpackedSize = 0;
    double timeStamp = 0.0;
    std::string stored;  // the zlib stream
  };

  // Deflates `data` (zlib level 0 to 9, or -1 for zlib's default) and appends it as a record. A record whose
  // name equals `name` ignoring letter case is replaced in place instead, so an archive never gains
  // a shadowed duplicate through the tools.
  void addRecord(std::string_view name, uint16_t kind, std::string_view data, int level = 9,
                 double timeStamp = 0.0);
  // Appends a record exactly as given (no compression, no duplicate check); for tests that build damaged
  // or unusual archives.
  void addRawRecord(Record record) { records_.push_back(std::move(record)); }

  // Copies every readable record of an opened archive, unpacking and deflating it again. Records that fail
  // to read are left out (the archive logs why); returns how many were copied.
  int addAllFrom(const ResourceArchive& archive, int level = 9);

  const std::vector<Record>& records() const { return records_; }
  // The whole archive file.
  std::string build() const;
  // Writes build() to `path` (replacing it); false, with a log line, when the file cannot be written.
  bool writeFile(const std::filesystem::path& path) const;

 private:
  std::vector<Record> records_;
};

// The zlib stream of `data` at the given level; used by the writer and by tests that craft records.
std::string zlibCompress(std::string_view data, int level = 9);

// Today's date as the archive's 64-bit time stamp: days since 1899-12-30 with the time of day as a fraction.
double archiveTimeStampNow();

}  // namespace lu
