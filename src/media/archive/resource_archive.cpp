// Reading the resource archive: the index at open, then one record at a time with zlib.
// Every size read from the file is checked against the file's real size before anything is allocated, so a
// damaged or hostile archive logs a line and fails the read instead of crashing or exhausting memory.
#include "media/archive/resource_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

#include "base/byte_reader.h"
#include "base/game_path.h"
#include "base/log.h"
#include "base/text_encoding.h"

namespace fs = std::filesystem;

namespace lu {
namespace {

// Deflate never shrinks data by more than about 1032:1, so a stored size this small cannot hold more.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint64_t kInflateSlack = 64;
constexpr uint64_t kMaxTableBytes = 64u * 1024u * 1024u;

// A file opened for reading with its size known, so every read can be checked before it is made.
class CheckedFile {
 public:
  explicit CheckedFile(const fs::path& path) : in_(path, std::ios::binary) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (!in_ || ec) {
      in_.close();
      return;
    }
    size_ = static_cast<uint64_t>(size);
  }

  bool ok() const { return in_.is_open(); }
  uint64_t size() const { return size_; }

  // Reads exactly `count` bytes at `offset`; false (and nothing read) when they are not all in the file.
  bool readAt(uint64_t offset, size_t count, std::string& out) {
    if (offset > size_ || count > size_ - offset) return false;
    out.resize(count);
    if (count == 0) return true;
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(out.data(), static_cast<std::streamsize>(count));
    return static_cast<size_t>(in_.gcount()) == count;
  }

 private:
  std::ifstream in_;
  uint64_t size_ = 0;
};

// Parses the 44-byte record header into `entry`.
void parseRecordHeader(std::string_view bytes, ArchiveEntry& entry) {
  ByteReader reader(bytes);
  entry.kind = reader.readUint16().value_or(0);
  entry.unpackedSize = reader.readUint32().value_or(0);
  entry.storedSize = reader.readUint32().value_or(0);
  entry.timeStamp = reader.readDouble().value_or(0.0);
  if (std::optional<std::string_view> reserved = reader.readBytes(entry.reserved.size())) {
    std::memcpy(entry.reserved.data(), reserved->data(), entry.reserved.size());
  }
  entry.securityFlags = reader.readUint16().value_or(0);
  entry.cipherValues[0] = reader.readUint32().value_or(0);
  entry.cipherValues[1] = reader.readUint32().value_or(0);
}

// Inflates a whole zlib stream into exactly `unpackedSize` bytes; false when it is damaged, ends early, or
// would produce more.
bool inflateExact(std::string_view stored, uint32_t unpackedSize, std::string& out, std::string& why) {
  out.assign(unpackedSize, '\0');
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    why = "zlib could not start";
    return false;
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.data()));
  stream.avail_in = static_cast<uInt>(stored.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int status = inflate(&stream, Z_FINISH);
  if (status != Z_STREAM_END && stream.avail_out == 0) {
    // The output is full but the stream goes on: find out whether it really holds more bytes.
    unsigned char extra = 0;
    stream.next_out = &extra;
    stream.avail_out = 1;
    status = inflate(&stream, Z_FINISH);
    if (stream.avail_out == 0) {
      inflateEnd(&stream);
      why = strFormat("data unpacks to more than the %u bytes the header gives", unpackedSize);
      return false;
    }
  }
  const uLong produced = stream.total_out;
  inflateEnd(&stream);
  if (status != Z_STREAM_END) {
    why = produced < unpackedSize
              ? strFormat("data is damaged or ends early (%lu of %u bytes unpacked)", produced, unpackedSize)
              : std::string("data is not a complete zlib stream");
    return false;
  }
  if (produced != unpackedSize) {
    why = strFormat("data unpacks to %lu bytes, the header gives %u", produced, unpackedSize);
    return false;
  }
  return true;
}

}  // namespace

void ResourceArchive::setFileName(std::string_view fileName) {
  fileName_ = std::string(fileName);
  opened_ = false;
  entries_.clear();
  resolvedPath_.clear();
}

bool ResourceArchive::openReadOnly(std::string_view fileName) {
  setFileName(fileName);
  openMode_ = OpenMode::opReadOnly;
  return open();
}

bool ResourceArchive::ensureOpen() { return opened_ || open(); }

bool ResourceArchive::open() {
  opened_ = false;
  entries_.clear();
  resolvedPath_.clear();
  if (fileName_.empty()) return false;

  std::optional<fs::path> existing = resolveGamePath(fileName_);
  std::error_code ec;
  if (existing && !fs::is_regular_file(*existing, ec)) existing.reset();

  if (openMode_ == OpenMode::opReadOnly || (openMode_ == OpenMode::opUpdate && existing)) {
    if (!existing) {
      logWarning(strFormat("Resource archive \"%s\": file not found", fileName_.c_str()));
      return false;
    }
    opened_ = readIndex(*existing);
  } else {
    std::optional<fs::path> target = existing ? existing : resolveGamePathForWrite(fileName_);
    if (!target) {
      logWarning(strFormat("Resource archive \"%s\": its folder does not exist", fileName_.c_str()));
      return false;
    }
    opened_ = createEmpty(*target);
  }
  if (opened_) resolvedPath_ = existing ? *existing : resolveGamePath(fileName_).value_or(fs::path());
  return opened_;
}

bool ResourceArchive::createEmpty(const fs::path& path) {
  ByteWriter header;
  header.writeBytes(std::string_view(kArchiveMagic, sizeof kArchiveMagic));
  header.writeUint32(0);
  header.writeUint32(static_cast<uint32_t>(kArchiveHeaderSize));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(header.data().data(), static_cast<std::streamsize>(header.data().size()));
  if (!out) {
    logError(strFormat("Resource archive \"%s\": cannot create the file", fileName_.c_str()));
    return false;
  }
  return true;
}

bool ResourceArchive::readIndex(const fs::path& path) {
  const char* name = fileName_.c_str();
  CheckedFile file(path);
  if (!file.ok()) {
    logWarning(strFormat("Resource archive \"%s\": cannot open the file", name));
    return false;
  }
  std::string bytes;
  if (!file.readAt(0, kArchiveHeaderSize, bytes)) {
    logWarning(strFormat("Resource archive \"%s\": header truncated (file has %llu bytes)", name,
                         static_cast<unsigned long long>(file.size())));
    return false;
  }
  ByteReader header(bytes);
  header.skip(4);  // the magic is written on creation but never checked
  const uint32_t recordCount = header.readUint32().value_or(0);
  const uint32_t tableOffset = header.readUint32().value_or(0);
  if (tableOffset > file.size()) {
    logWarning(strFormat("Resource archive \"%s\": table offset %u lies outside the file (%llu bytes)", name,
                         tableOffset, static_cast<unsigned long long>(file.size())));
    return false;
  }
  // Each table row takes at least 8 bytes; a count that cannot fit is a truncated or damaged table, and
  // checking it first keeps a damaged count from reserving memory.
  const uint64_t tableBytes = file.size() - tableOffset;
  if (recordCount > tableBytes / 8) {
    logWarning(strFormat(
        "Resource archive \"%s\": table at offset %u truncated (%u records cannot fit in %llu bytes)", name,
        tableOffset, recordCount, static_cast<unsigned long long>(tableBytes)));
    return false;
  }
  // The table normally ends the file; a bound keeps a table offset near the start of a large file from
  // pulling the whole file into memory. Rows past the bound read as a truncated table.
  const size_t tableReadSize = static_cast<size_t>(std::min<uint64_t>(tableBytes, kMaxTableBytes));
  if (!file.readAt(tableOffset, tableReadSize, bytes)) {
    logWarning(strFormat("Resource archive \"%s\": cannot read the table at offset %u", name, tableOffset));
    return false;
  }

  std::vector<ArchiveEntry> entries;
  entries.reserve(recordCount);
  ByteReader table(bytes);
  for (uint32_t i = 0; i < recordCount; ++i) {
    const size_t rowStart = table.position();
    std::optional<uint32_t> nameLength = table.readUint32();
    std::optional<std::string_view> entryName;
    if (nameLength && *nameLength <= table.remaining()) entryName = table.readBytes(*nameLength);
    std::optional<uint32_t> offset = entryName ? table.readUint32() : std::nullopt;
    if (!offset) {
      logWarning(strFormat("Resource archive \"%s\": table truncated at record %u (offset %llu)", name, i,
                           static_cast<unsigned long long>(tableOffset + rowStart)));
      return false;
    }
    ArchiveEntry entry;
    entry.name = std::string(*entryName);
    entry.offset = *offset;
    entries.push_back(std::move(entry));
  }

  for (ArchiveEntry& entry : entries) {
    if (!file.readAt(entry.offset, kArchiveRecordHeaderSize, bytes)) {
      logWarning(strFormat("Resource archive \"%s\": record \"%s\" at offset %u lies outside the file", name,
                           entry.name.c_str(), entry.offset));
      continue;
    }
    parseRecordHeader(bytes, entry);
    const uint64_t dataStart = uint64_t{entry.offset} + kArchiveRecordHeaderSize;
    if (entry.storedSize > file.size() - dataStart) {
      logWarning(
          strFormat("Resource archive \"%s\": record \"%s\" at offset %u claims %u stored bytes, past the "
                    "end of the file",
                    name, entry.name.c_str(), entry.offset, entry.storedSize));
      continue;
    }
    entry.headerValid = true;
  }
  entries_ = std::move(entries);
  return true;
}

int ResourceArchive::kind(int index) const {
  if (index < 0 || index >= count()) return 0;
  return entries_[static_cast<size_t>(index)].kind;
}

std::string ResourceArchive::name(int index) const {
  if (index < 0 || index >= count()) return "[invalid-record-#]";
  return entries_[static_cast<size_t>(index)].name;
}

int ResourceArchive::find(std::string_view wanted) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (cp1251EqualNoCase(entries_[i].name, wanted)) return static_cast<int>(i);
  }
  return -1;
}

std::optional<std::string> ResourceArchive::read(std::string_view wanted) const {
  const int index = find(wanted);
  if (index < 0) return std::nullopt;  // a miss is the caller's to report: fallback lookups miss routinely
  return readAt(index);
}

std::optional<std::string> ResourceArchive::readAt(int index) const {
  if (!opened_ || index < 0 || index >= count()) return std::nullopt;
  const ArchiveEntry& entry = entries_[static_cast<size_t>(index)];
  const char* name = fileName_.c_str();
  const char* record = entry.name.c_str();
  if (!entry.headerValid) {
    logWarning(strFormat("Resource archive \"%s\": record \"%s\" at offset %u is damaged", name, record,
                         entry.offset));
    return std::nullopt;
  }
  // A record flagged enciphered is deciphered only with a key; the player never has one, so such a record is
  // simply decompressed like any other (the games ship their fonts and pictures that way).
  if (entry.unpackedSize > kArchiveMaxUnpackedSize ||
      entry.unpackedSize > uint64_t{entry.storedSize} * kMaxInflateRatio + kInflateSlack) {
    logWarning(
        strFormat("Resource archive \"%s\": record \"%s\" at offset %u claims %u unpacked bytes from %u "
                  "stored; refused",
                  name, record, entry.offset, entry.unpackedSize, entry.storedSize));
    return std::nullopt;
  }
  // The file is opened afresh for every read; it may have changed since the index was read, so the stored
  // range is checked against its size again.
  CheckedFile file(resolvedPath_);
  std::string stored;
  if (!file.ok() ||
      !file.readAt(uint64_t{entry.offset} + kArchiveRecordHeaderSize, entry.storedSize, stored)) {
    logWarning(
        strFormat("Resource archive \"%s\": cannot read the %u stored bytes of record \"%s\" at offset %u",
                  name, entry.storedSize, record, entry.offset));
    return std::nullopt;
  }
  std::string unpacked;
  std::string why;
  if (!inflateExact(stored, entry.unpackedSize, unpacked, why)) {
    logWarning(strFormat("Resource archive \"%s\": record \"%s\" at offset %u: %s", name, record,
                         entry.offset, why.c_str()));
    return std::nullopt;
  }
  return unpacked;
}

bool ResourceArchive::readIntoStream(std::string_view wanted, std::ostream& out) const {
  std::optional<std::string> bytes = read(wanted);
  if (!bytes) return false;
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  return static_cast<bool>(out);
}

}  // namespace lu
