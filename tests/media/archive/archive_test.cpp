// Tests of ResourceArchive: lookup rules, exact-size reads, open modes, and damaged archives of every kind
// (each must log, fail the read and never crash or allocate what the file cannot hold).
#include <gtest/gtest.h>

#include <sstream>

#include "archive_test_files.h"
#include "base/byte_reader.h"
#include "base/log.h"
#include "media/archive/archive_writer.h"
#include "media/archive/resource_archive.h"

namespace lu {
namespace {

using testing::ScratchFolder;

// Both helpers write the same "test.pak" in the per-test scratch folder and reopen the one
// archive_, so each call replaces what the previous call opened.
class ArchiveTest : public ::testing::Test {
 protected:
  // Writes `writer`'s archive as "test.pak" and opens it read-only.
  bool openBuilt(const ArchiveWriter& writer) {
    testing::writeFile(folder_ / "test.pak", writer.build());
    return archive_.openReadOnly((folder_ / "test.pak").string());
  }
  // For archives that were built and then damaged by hand; the bytes are written unchanged.
  bool openBytes(const std::string& bytes) {
    testing::writeFile(folder_ / "test.pak", bytes);
    return archive_.openReadOnly((folder_ / "test.pak").string());
  }

  ScratchFolder folder_;
  ResourceArchive archive_;
};

// Patches a little-endian 32-bit value into `bytes` at `offset`.
void patchUint32(std::string& bytes, size_t offset, uint32_t value) {
  // Byte b gets bits 8b to 8b+7, so 0x01234567 becomes 67 45 23 01. offset + 3 must lie inside
  // bytes.
  for (size_t b = 0; b < 4; ++b) bytes[offset + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
}

// Builds the record by hand, compressed and with unpackedSize equal to the data's length, so a
// test can alter a field before passing it to addRawRecord.
ArchiveWriter::Record rawRecord(const std::string& name, const std::string& data, uint16_t kind = 0) {
  ArchiveWriter::Record record;
  record.name = name;
  record.kind = kind;
  record.unpackedSize = static_cast<uint32_t>(data.size());
  record.stored = zlibCompress(data);
  return record;
}

// Lookup folds letter case, including the Windows-1251 letters, but compares the rest of the name
// byte for byte, so a different separator or a missing folder finds nothing.
TEST_F(ArchiveTest, FindIgnoresLetterCaseIncludingCyrillic) {
  ArchiveWriter writer;
  writer.addRecord("Fonts\\Arial.FNT", 3, "arial");
  writer.addRecord("\xCF\xF0\xE8\xE2\xE5\xF2.png", 0, "cyrillic");  // "Привет" in Windows-1251
  ASSERT_TRUE(openBuilt(writer));

  EXPECT_EQ(archive_.find("fonts\\arial.fnt"), 0);
  EXPECT_EQ(archive_.find("FONTS\\ARIAL.FNT"), 0);
  EXPECT_EQ(archive_.find("\xEF\xF0\xE8\xE2\xE5\xF2.PNG"), 1);  // "привет"
  EXPECT_EQ(archive_.find("fonts/arial.fnt"), -1);              // names are keys, not paths
  EXPECT_EQ(archive_.find("Arial.fnt"), -1);
  EXPECT_EQ(archive_.read("FONTS\\arial.fnt").value_or(""), "arial");
  EXPECT_EQ(archive_.kind(0), 3);
  EXPECT_EQ(archive_.name(1), "\xCF\xF0\xE8\xE2\xE5\xF2.png");
}

// The two names differ only in case, so both match "dup". find returns the lower index, and the
// later record is still reachable by index.
TEST_F(ArchiveTest, FirstOfRecordsSharingANameWins) {
  ArchiveWriter writer;
  writer.addRawRecord(rawRecord("other", "x"));
  writer.addRawRecord(rawRecord("Dup", "first"));
  writer.addRawRecord(rawRecord("DUP", "second"));
  ASSERT_TRUE(openBuilt(writer));
  EXPECT_EQ(archive_.count(), 3);
  EXPECT_EQ(archive_.find("dup"), 1);
  EXPECT_EQ(archive_.read("dup").value_or(""), "first");
  EXPECT_EQ(archive_.readAt(2).value_or(""), "second");
}

// With one record, -1 is below the range and 1 and 1000 are above it. All three give the same
// placeholder, kind 0 and no data.
TEST_F(ArchiveTest, IndexOutOfRangeGivesPlaceholderNameAndKindZero) {
  ArchiveWriter writer;
  writer.addRecord("a", 7, "data");
  ASSERT_TRUE(openBuilt(writer));
  for (int index : {-1, 1, 1000}) {
    EXPECT_EQ(archive_.name(index), "[invalid-record-#]") << index;
    EXPECT_EQ(archive_.kind(index), 0) << index;
    EXPECT_FALSE(archive_.readAt(index).has_value()) << index;
  }
  EXPECT_EQ(archive_.kind(0), 7);
}

// The stored data is always the same compressed text, and only the declared unpacked size changes.
// The text is 72 bytes, so the cases declare 72, 73, 71 and 32. Any size but 72 must fail the read
// and log the record's name in quotes.
TEST_F(ArchiveTest, ReadSucceedsOnlyWhenUnpackedSizeIsExact) {
  const std::string content = "The quick brown fox jumps over the lazy dog, twice: the quick brown fox.";
  struct Case {
    const char* label;
    int64_t sizeDelta;
    bool readable;
  };
  const Case cases[] = {{"exact", 0, true},
                        {"one byte more", 1, false},
                        {"one byte less", -1, false},
                        {"far less", -40, false}};
  for (const Case& c : cases) {
    ArchiveWriter writer;
    ArchiveWriter::Record record = rawRecord("text", content);
    record.unpackedSize = static_cast<uint32_t>(static_cast<int64_t>(content.size()) + c.sizeDelta);
    writer.addRawRecord(record);
    ASSERT_TRUE(openBuilt(writer)) << c.label;
    // A new capture for each case, so the empty-log check on the exact case sees only that read's
    // messages.
    LogCapture log;
    std::optional<std::string> bytes = archive_.read("text");
    EXPECT_EQ(bytes.has_value(), c.readable) << c.label;
    if (c.readable) {
      EXPECT_EQ(*bytes, content);
      EXPECT_TRUE(log.text().empty()) << log.text();
    } else {
      EXPECT_TRUE(log.contains("\"text\"")) << c.label << ": " << log.text();
    }
  }
}

// A zero-length record is a success with empty data, unlike a failed read, which has no value.
TEST_F(ArchiveTest, EmptyRecordReadsAsEmpty) {
  ArchiveWriter writer;
  writer.addRecord("empty", 0, "");
  ASSERT_TRUE(openBuilt(writer));
  std::optional<std::string> bytes = archive_.read("empty");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_TRUE(bytes->empty());
}

TEST_F(ArchiveTest, ReadIntoStreamWritesAllBytes) {
  ArchiveWriter writer;
  const std::string data(5000, 'z');
  writer.addRecord("zz", 0, data);
  ASSERT_TRUE(openBuilt(writer));
  std::ostringstream out;
  // The upper-case name shows that readIntoStream uses the same case-folding lookup as read.
  EXPECT_TRUE(archive_.readIntoStream("ZZ", out));
  EXPECT_EQ(out.str(), data);
  std::ostringstream none;
  // A missing record writes nothing into the stream.
  EXPECT_FALSE(archive_.readIntoStream("missing", none));
  EXPECT_TRUE(none.str().empty());
}

// Overwriting the first four bytes still opens and reads, so the magic is written but never
// compared.
TEST_F(ArchiveTest, MagicIsNotCheckedOnOpen) {
  ArchiveWriter writer;
  writer.addRecord("a", 0, "alpha");
  std::string bytes = writer.build();
  EXPECT_EQ(bytes.substr(0, 4), "QZRC");
  bytes.replace(0, 4, "XXXX");
  ASSERT_TRUE(openBytes(bytes));
  EXPECT_EQ(archive_.read("a").value_or(""), "alpha");
}

// The game path uses backslashes and lower case while the file on disk is "Data/Fonts.PAK", and it
// still opens.
TEST_F(ArchiveTest, FileNameIsResolvedLikeEveryGamePath) {
  std::filesystem::create_directories(folder_ / "Data");
  ArchiveWriter writer;
  writer.addRecord("a", 0, "alpha");
  testing::writeFile(folder_ / "Data" / "Fonts.PAK", writer.build());
  const std::string gamePath = folder_.path().string() + "\\data\\fonts.pak";
  ASSERT_TRUE(archive_.openReadOnly(gamePath));
  EXPECT_EQ(archive_.read("A").value_or(""), "alpha");
}

TEST_F(ArchiveTest, OpenModesCreateOrRequireTheFile) {
  const std::string path = (folder_ / "new.pak").string();
  {
    // Read-only must fail on a missing file, log "not found" and leave no file behind.
    ResourceArchive missing;
    LogCapture log;
    EXPECT_FALSE(missing.openReadOnly(path));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_TRUE(log.contains("not found"));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  // Both writable modes create a header-only archive when the file is missing.
  for (ResourceArchive::OpenMode mode :
       {ResourceArchive::OpenMode::opUpdate, ResourceArchive::OpenMode::opOverwrite}) {
    std::filesystem::remove(path);
    ResourceArchive created;
    created.setFileName(path);
    created.setOpenMode(mode);
    EXPECT_TRUE(created.ensureOpen());
    EXPECT_EQ(created.count(), 0);
    const std::string header = testing::readFile(path);
    ASSERT_EQ(header.size(), kArchiveHeaderSize);
    ByteReader reader(header);
    EXPECT_EQ(reader.readBytes(4).value_or(""), "QZRC");
    // Record count 0 and a table offset of 12, which points just past the header, where the empty
    // table ends the file.
    EXPECT_EQ(reader.readUint32().value_or(99), 0u);
    EXPECT_EQ(reader.readUint32().value_or(0), 12u);
  }
  // opUpdate keeps an existing archive; opOverwrite empties it.
  ArchiveWriter writer;
  writer.addRecord("keep", 0, "kept");
  ASSERT_TRUE(writer.writeFile(path));
  ResourceArchive update;
  update.setFileName(path);
  // No mode is set, so open uses the default and keeps the existing record.
  ASSERT_TRUE(update.open());
  EXPECT_EQ(update.read("keep").value_or(""), "kept");
  ResourceArchive overwrite;
  overwrite.setFileName(path);
  overwrite.setOpenMode(ResourceArchive::OpenMode::opOverwrite);
  // opOverwrite cuts the file back to a bare header and drops the record written above.
  ASSERT_TRUE(overwrite.open());
  EXPECT_EQ(overwrite.count(), 0);
  EXPECT_EQ(testing::readFile(path).size(), kArchiveHeaderSize);
}

TEST_F(ArchiveTest, SettingTheFileNameMarksTheArchiveNotOpened) {
  ArchiveWriter writer;
  writer.addRecord("a", 0, "alpha");
  ASSERT_TRUE(openBuilt(writer));
  // Even the same path closes the archive and clears its records. ensureOpen then opens it again
  // in the mode that was set.
  archive_.setFileName((folder_ / "test.pak").string());
  EXPECT_FALSE(archive_.isOpen());
  EXPECT_EQ(archive_.count(), 0);
  archive_.setOpenMode(ResourceArchive::OpenMode::opReadOnly);
  EXPECT_TRUE(archive_.ensureOpen());
  EXPECT_EQ(archive_.count(), 1);
}

// A good archive of two records, then one field damaged per case.
struct DamageCase {
  const char* label;
  void (*damage)(std::string& bytes, uint32_t firstRecord);
  bool opens;           // the index is still readable
  const char* logText;  // expected in the log, at open or at the read
};

TEST_F(ArchiveTest, DamagedRecordsLogAndFailToRead) {
  // In the file header, offset 4 holds the record count and 8 the table offset. In a record
  // header, +2 holds the unpacked size, +6 the stored size, and +44 is the first byte of the zlib
  // stream. Damage to a record header must still open and fail only that record, while damage to
  // the file header or table must stop the open.
  const DamageCase cases[] = {
      {"record offset outside the file",
       [](std::string& b, uint32_t) { patchUint32(b, b.size() - 4, 0x7FFFFFF0u); }, true, "outside the file"},
      {"record header runs past the end",
       [](std::string& b, uint32_t) { patchUint32(b, b.size() - 4, static_cast<uint32_t>(b.size() - 10)); },
       true, "outside the file"},
      {"stored size past the end", [](std::string& b, uint32_t r) { patchUint32(b, r + 6, 0xFFFFFF00u); },
       true, "past the end of the file"},
      {"unpacked size a bomb for its stored size",
       [](std::string& b, uint32_t r) { patchUint32(b, r + 2, 200u * 1024u * 1024u); }, true, "refused"},
      {"unpacked size above the absolute cap",
       [](std::string& b, uint32_t r) { patchUint32(b, r + 2, 0xFFFFFFFFu); }, true, "refused"},
      {"stored data not zlib", [](std::string& b, uint32_t r) { b[r + 44] = 0x12; }, true, "damaged"},
      {"table offset outside the file", [](std::string& b, uint32_t) { patchUint32(b, 8, 0x40000000u); },
       false, "outside the file"},
      {"record count larger than the table", [](std::string& b, uint32_t) { patchUint32(b, 4, 0x10000000u); },
       false, "truncated"},
      {"name length larger than the table",
       [](std::string& b, uint32_t) {
         // Only the low two bytes of the table offset are read, which is enough for a file of a
         // few kilobytes. The table's first four bytes, the first record's name length, are then
         // overwritten with a huge value.
         const size_t table =
             static_cast<uint8_t>(b[8]) | (static_cast<size_t>(static_cast<uint8_t>(b[9])) << 8);
         patchUint32(b, table, 0xFFFFFFF0u);
       },
       false, "truncated"},
  };
  // "Record header runs past the end" sets the offset to file size minus 10, which leaves less
  // room than the 44-byte header. "Stored data not zlib" sets the first stream byte to 0x12, whose
  // low four bits name method 2, while zlib requires 8.
  for (const DamageCase& c : cases) {
    ArchiveWriter writer;
    writer.addRecord("other", 0, "other data");
    writer.addRecord("victim", 0, std::string(3000, 'v'));
    std::string bytes = writer.build();
    // The second record is the last in the table; its offset is the table's final 4 bytes.
    const uint32_t victim = static_cast<uint8_t>(bytes[bytes.size() - 4]) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(bytes[bytes.size() - 3])) << 8);
    // victim holds only the offset's low two bytes, enough because this archive is a few
    // kilobytes.
    c.damage(bytes, victim);
    LogCapture log;
    const bool opened = openBytes(bytes);
    EXPECT_EQ(opened, c.opens) << c.label;
    if (opened) {
      // When the open survives, the damage must stay inside the victim: its read fails while the
      // undamaged record still reads.
      EXPECT_FALSE(archive_.read("victim").has_value()) << c.label;
      EXPECT_EQ(archive_.read("other").value_or(""), "other data") << c.label;
    } else {
      // A failed open leaves no records behind, not a partial index.
      EXPECT_EQ(archive_.count(), 0) << c.label;
      EXPECT_FALSE(archive_.read("other").has_value()) << c.label;
    }
    EXPECT_TRUE(log.contains(c.logText)) << c.label << ": " << log.text();
    // Every message must also name the archive file.
    EXPECT_TRUE(log.contains("test.pak")) << c.label << ": " << log.text();
  }
}

// No key is ever set, so a record flagged enciphered is not deciphered: its data is decompressed as stored.
TEST_F(ArchiveTest, RecordFlaggedEncipheredIsReadWithoutAKey) {
  ArchiveWriter writer;
  writer.addRecord("plain", 0, "plain data");
  writer.addRecord("FONTS\\MAIN", 3, std::string(500, 'f') + "end");
  std::string bytes = writer.build();
  const uint32_t flagged = static_cast<uint8_t>(bytes[bytes.size() - 4]) |
                           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[bytes.size() - 3])) << 8);
  // The 16-bit security flags at +34 and +35 are read little-endian, so 0x01 low and 0x7F high
  // give 0x7F01, which still counts as enciphered.
  bytes[flagged + 34] = 0x01;  // security flags: enciphered
  bytes[flagged + 35] = 0x7F;  // the high byte does not count
  // The two 32-bit cipher values at +36 and +40 are parsed and kept, but without a key they are
  // never applied.
  patchUint32(bytes, flagged + 36, 0xDEADBEEFu);
  patchUint32(bytes, flagged + 40, 0x01234567u);
  LogCapture log;
  ASSERT_TRUE(openBytes(bytes));
  const ArchiveEntry& entry = archive_.entries()[1];
  EXPECT_TRUE(entry.enciphered());
  EXPECT_EQ(entry.securityFlags, 0x7F01);
  EXPECT_EQ(entry.cipherValues[0], 0xDEADBEEFu);
  EXPECT_EQ(entry.cipherValues[1], 0x01234567u);
  EXPECT_EQ(archive_.read("fonts\\main"), std::string(500, 'f') + "end");
  EXPECT_EQ(archive_.read("plain"), "plain data");
  EXPECT_EQ(log.text(), "");
}

// Every length from 0 to one byte short must fail the open and leave count at 0. The full file
// then opens, so the fixture recovers from earlier failures.
TEST_F(ArchiveTest, TruncatedAtEveryOffsetNeverOpensAndNeverCrashes) {
  ArchiveWriter writer;
  writer.addRecord("first", 0, "first record data");
  writer.addRecord("second", 3, std::string(200, 's'));
  const std::string full = writer.build();
  LogCapture log;  // keeps the expected warnings out of the test output
  for (size_t length = 0; length < full.size(); ++length) {
    // The table ends the file, so every shorter file has lost part of it.
    EXPECT_FALSE(openBytes(full.substr(0, length))) << "length " << length;
    EXPECT_EQ(archive_.count(), 0) << "length " << length;
  }
  ASSERT_TRUE(openBytes(full));
  EXPECT_EQ(archive_.read("second").value_or(""), std::string(200, 's'));
}

// Each byte is set in turn to 0x00, 0x80 and 0xFF, skipping any value it already holds, and every
// record is read back. The byte's position decides which outcome is allowed.
TEST_F(ArchiveTest, EveryCorruptedByteEitherReadsCorrectlyOrFails) {
  ArchiveWriter writer;
  writer.addRecord("first", 0, "first record data");
  writer.addRecord("second", 3, std::string(100, 's'));
  const std::string full = writer.build();
  const std::string contents[2] = {"first record data", std::string(100, 's')};
  ASSERT_TRUE(openBytes(full));
  // A copy taken from the good archive, so the offsets stay valid while archive_ is reopened on
  // damaged bytes.
  const std::vector<ArchiveEntry> entries = archive_.entries();
  ASSERT_EQ(entries.size(), 2u);

  // What a corrupted byte must do, by where it lies. Bytes the player never interprets (the magic; each
  // record's time stamp, unused bytes, security flags and cipher values) change nothing. A byte of a
  // record's unpacked size, or of the zlib stream's header or its Adler-32 trailer, makes exactly that
  // record fail and leaves the other readable. Anything else may go either way but never gives wrong data.
  enum class Expect { Unchanged, OnlyThatRecordFails, Either };
  // In a record header, bytes 10 up to the data are uninterpreted, bytes 2 to 6 hold the unpacked
  // size, and the data starts at kArchiveRecordHeaderSize. record is set to the matching record;
  // for Either it ends at entries.size() and is not used.
  auto expectationAt = [&](size_t offset, size_t& record) {
    if (offset < 4) return Expect::Unchanged;
    for (record = 0; record < entries.size(); ++record) {
      const size_t start = entries[record].offset;
      const size_t data = start + kArchiveRecordHeaderSize;
      const size_t end = data + entries[record].storedSize;
      if (offset >= start + 10 && offset < data) return Expect::Unchanged;
      // Any other unpacked size fails the exact-size check, so only that record breaks.
      if (offset >= start + 2 && offset < start + 6) return Expect::OnlyThatRecordFails;
      // zlib checks its two-byte header and an Adler-32 of the output, and the test requires a
      // change in either to fail that record's read.
      if ((offset >= data && offset < data + 2) || (offset >= end - 4 && offset < end))
        return Expect::OnlyThatRecordFails;
    }
    return Expect::Either;
  };

  LogCapture log;
  int checkedExactly = 0;
  for (size_t offset = 0; offset < full.size(); ++offset) {
    for (const unsigned char value : std::initializer_list<unsigned char>{0x00, 0x80, 0xFF}) {
      std::string bytes = full;
      if (static_cast<unsigned char>(bytes[offset]) == value) continue;
      bytes[offset] = static_cast<char>(value);
      size_t damaged = 0;
      const Expect expect = expectationAt(offset, damaged);
      const std::string where = "offset " + std::to_string(offset) + " value " + std::to_string(value);
      // Only an Either byte may stop the open; every other position must still open.
      if (!openBytes(bytes)) {
        EXPECT_EQ(expect, Expect::Either) << where;
        continue;
      }
      for (int i = 0; i < archive_.count(); ++i) {
        const std::optional<std::string> data = archive_.readAt(i);
        const auto index = static_cast<size_t>(i);
        // In the Unchanged case every record must read its exact content, and in the
        // OnlyThatRecordFails case every other record must.
        if (expect == Expect::Unchanged || (expect == Expect::OnlyThatRecordFails && index != damaged)) {
          EXPECT_EQ(data.value_or("<failed>"), contents[index]) << where;
        } else if (expect == Expect::OnlyThatRecordFails) {
          EXPECT_FALSE(data.has_value()) << where;
        } else if (data) {
          // A damaged name or offset may still find one of the two real contents.
          EXPECT_TRUE(*data == contents[0] || *data == contents[1]) << where;
        }
      }
      // Counted only after a successful open, so the bound below also proves that those mutations
      // opened.
      checkedExactly += expect == Expect::Either ? 0 : 1;
    }
  }
  // The magic (4 bytes), 2 x 34 uninterpreted header bytes, 2 x 4 size bytes and 2 x 6 zlib bytes, each
  // corrupted to the three values except the one it already holds.
  EXPECT_GE(checkedExactly, (4 + 68 + 8 + 12) * 2);
}

}  // namespace
}  // namespace lu
