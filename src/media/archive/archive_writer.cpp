// Writing resource archives for the tools and tests: deflate each record, lay out header, records, table.
#include "media/archive/archive_writer.h"

#include <zlib.h>

#include <chrono>
#include <fstream>

#include "base/byte_reader.h"
#include "base/log.h"
#include "base/text_encoding.h"

namespace lu {

// compressBound gives zlib's worst-case size for this input, so a single compress2 call always
// fits; a failure logs and returns an empty string.
std::string zlibCompress(std::string_view data, int level) {
  uLongf bound = compressBound(static_cast<uLong>(data.size()));
  std::string out(bound, '\0');
  const int status =
      compress2(reinterpret_cast<Bytef*>(out.data()), &bound, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), level);
  if (status != Z_OK) {
    logError(strFormat("zlib could not compress %zu bytes (status %d)", data.size(), status));
    return {};
  }
  // compress2 rewrote bound to the bytes it actually produced, so this trims the unused tail of
  // the worst-case buffer.
  out.resize(bound);
  return out;
}

double archiveTimeStampNow() {
  using namespace std::chrono;
  // 25569 days lie between 1899-12-30 and the Unix epoch.
  const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
  // Whole days plus the fraction of a day: 43200 seconds past the epoch gives 25569.5.
  return 25569.0 + seconds / 86400.0;
}

void ArchiveWriter::addRecord(std::string_view name, uint16_t kind, std::string_view data, int level,
                              double timeStamp) {
  Record record;
  record.name = std::string(name);
  record.kind = kind;
  record.unpackedSize = static_cast<uint32_t>(data.size());
  record.timeStamp = timeStamp;
  record.stored = zlibCompress(data, level);
  // Only the first case-insensitive match is replaced, and it keeps its place in the table order.
  for (Record& existing : records_) {
    if (cp1251EqualNoCase(existing.name, name)) {
      existing = std::move(record);
      return;
    }
  }
  records_.push_back(std::move(record));
}

int ArchiveWriter::addAllFrom(const ResourceArchive& archive, int level) {
  int copied = 0;
  // Index i addresses both readAt and entries(), which line up one to one; names repeated in the
  // source collapse into one record through addRecord, yet each still adds to the count.
  for (int i = 0; i < archive.count(); ++i) {
    std::optional<std::string> bytes = archive.readAt(i);
    if (!bytes) continue;
    const ArchiveEntry& entry = archive.entries()[static_cast<size_t>(i)];
    addRecord(entry.name, entry.kind, *bytes, level, entry.timeStamp);
    ++copied;
  }
  return copied;
}

std::string ArchiveWriter::build() const {
  ByteWriter out;
  // Header: magic, record count, then a placeholder for the table offset at byte 8.
  out.writeBytes(std::string_view(kArchiveMagic, sizeof kArchiveMagic));
  out.writeUint32(static_cast<uint32_t>(records_.size()));
  out.writeUint32(0);  // the table offset, patched below

  std::vector<uint32_t> offsets;
  offsets.reserve(records_.size());
  for (const Record& record : records_) {
    // Absolute file offset including the 12-byte header, so the first record starts at 12.
    offsets.push_back(static_cast<uint32_t>(out.data().size()));
    // 44 bytes of record header (2+4+4+8+16+2+4+4), then the stored stream.
    out.writeUint16(record.kind);
    out.writeUint32(record.unpackedSize);
    out.writeUint32(static_cast<uint32_t>(record.stored.size()));
    out.writeDouble(record.timeStamp);
    out.writeBytes(std::string(16, '\0'));
    out.writeUint16(0);  // security flags: never enciphered
    out.writeUint32(0);
    out.writeUint32(0);
    out.writeBytes(record.stored);
  }
  const uint32_t tableOffset = static_cast<uint32_t>(out.data().size());
  // Each row is name length, name bytes, then record offset, in the order records were added.
  for (size_t i = 0; i < records_.size(); ++i) {
    out.writeUint32(static_cast<uint32_t>(records_[i].name.size()));
    out.writeBytes(records_[i].name);
    out.writeUint32(offsets[i]);
  }
  std::string file = out.take();
  // Writes the offset little-endian into bytes 8 to 11: 0x00012345 becomes 45 23 01 00.
  for (int b = 0; b < 4; ++b)
    file[8 + static_cast<size_t>(b)] = static_cast<char>((tableOffset >> (8 * b)) & 0xFF);
  return file;
}

bool ArchiveWriter::writeFile(const std::filesystem::path& path) const {
  const std::string file = build();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  // Closing before the check lets a failed final flush show in the stream state, not just a failed
  // open or write.
  out.close();
  if (!out) {
    logError(strFormat("Cannot write the archive \"%s\"", path.string().c_str()));
    return false;
  }
  return true;
}

}  // namespace lu
