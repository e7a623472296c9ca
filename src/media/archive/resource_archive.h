// The resource archive: one file of named, zlib-compressed records (bitmap fonts, and pictures, frame
// descriptions, sounds and effect files that a game ships packed). The font store loads its fonts from it and
// the media store falls back to it when a file is not on disk. The index stays in memory once opened; every
// read opens the file again, checks each size against the file before allocating, and inflates with zlib.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lu {

// The record kind the font store loads; other kinds are carried but not interpreted by the player.
constexpr uint16_t kArchiveKindFont = 3;

// Sizes of the on-disk layout (all integers little-endian).
constexpr size_t kArchiveHeaderSize = 12;        // magic, record count, table offset
constexpr size_t kArchiveRecordHeaderSize = 44;  // kind, sizes, time stamp, reserved, security, cipher values
constexpr char kArchiveMagic[4] = {'Q', 'Z', 'R', 'C'};

// No record unpacks to more than this, whatever its header claims (a guard against damaged or hostile files).
constexpr uint32_t kArchiveMaxUnpackedSize = 256u * 1024u * 1024u;

// One row of the index: the table entry plus the fields of the record's own 44-byte header.
struct ArchiveEntry {
  std::string name;     // 8-bit characters as stored (Windows-1251 in practice)
  uint32_t offset = 0;  // of the record header in the file
  uint16_t kind = 0;
  uint32_t unpackedSize = 0;
  uint32_t storedSize = 0;
  double timeStamp = 0.0;  // not used by the player
  std::array<uint8_t, 16> reserved{};
  uint16_t securityFlags = 0;  // a non-zero low byte marks enciphered data
  std::array<uint32_t, 2> cipherValues{};
  // False when the record header lies outside the file or its sizes cannot be right; reading it then fails.
  bool headerValid = false;

  bool enciphered() const { return (securityFlags & 0xFF) != 0; }
};

class ResourceArchive {
 public:
  enum class OpenMode { opUpdate, opOverwrite, opReadOnly };

  ResourceArchive() = default;

  // Stores the game-relative (or absolute) file name and marks the archive as not opened.
  void setFileName(std::string_view fileName);
  const std::string& fileName() const { return fileName_; }

  void setOpenMode(OpenMode mode) { openMode_ = mode; }
  OpenMode openMode() const { return openMode_; }

  // Opens by OpenMode: opReadOnly reads the index; opOverwrite creates an empty archive (header only);
  // opUpdate reads the index when the file exists, else creates an empty one. The name is resolved through
  // resolveGamePath. Returns success, which is also kept as the opened flag. A damaged header or table logs,
  // empties the index and fails.
  bool open();
  // The opened flag, opening first when it is false.
  bool ensureOpen();
  bool isOpen() const { return opened_; }

  // Convenience for the player and tools: set the name, read-only mode, open.
  bool openReadOnly(std::string_view fileName);

  int count() const { return static_cast<int>(entries_.size()); }
  // Kind of record i, or 0 for an index out of range.
  int kind(int index) const;
  // Name of record i, or "[invalid-record-#]" for an index out of range.
  std::string name(int index) const;
  // Index of the first record whose name equals `name` ignoring letter case (Windows-1251), or -1.
  int find(std::string_view name) const;

  // The unpacked bytes of the first record named `name` (case-insensitive); nullopt, with a log line, when
  // the name is missing or the data is damaged or does not unpack to exactly its unpacked size. A record
  // flagged enciphered is read like any other: no key is ever set, so nothing is deciphered.
  std::optional<std::string> read(std::string_view name) const;
  // The same for record i (so that records sharing a name can each be read).
  std::optional<std::string> readAt(int index) const;
  // read, then write the bytes to `out`; true only when all bytes were written.
  bool readIntoStream(std::string_view name, std::ostream& out) const;

  const std::vector<ArchiveEntry>& entries() const { return entries_; }
  // The file actually opened (after resolution), empty while not opened.
  const std::filesystem::path& resolvedPath() const { return resolvedPath_; }

 private:
  bool readIndex(const std::filesystem::path& path);
  bool createEmpty(const std::filesystem::path& path);

  std::string fileName_;
  std::filesystem::path resolvedPath_;
  OpenMode openMode_ = OpenMode::opUpdate;
  bool opened_ = false;
  std::vector<ArchiveEntry> entries_;
};

}  // namespace lu
