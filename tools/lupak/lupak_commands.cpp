// lupak: create, list and extract resource archives.
//   lupak create OUT.pak [--kind N] [--level L] FILE...   records named by FILE as given; --kind and --level
//                                                         apply to the files after them (defaults 0 and 9)
//   lupak list ARCHIVE                                    one line per record: index, kind, unpacked and
//                                                         stored size, name
//   lupak extract ARCHIVE NAME [OUT]                      OUT defaults to the last component of NAME
#include "lupak_commands.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

#include "media/archive/archive_writer.h"
#include "media/archive/resource_archive.h"

namespace lu {
namespace {

const char* const kUsage =
    "usage: lupak create OUT.pak [--kind N] [--level 0-9] FILE...\n"
    "       lupak list ARCHIVE\n"
    "       lupak extract ARCHIVE NAME [OUT]\n";

// Succeeds only if the whole text is a decimal integer inside low..high: "9x" fails on the end
// pointer, and "-1" fails on the range.
bool parseInt(const std::string& text, int low, int high, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value >= low && value <= high;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Reaching the end of the file is normal here; only bad() counts as a read error.
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// args[0] is "create" and args[1] the output file. Options and files start at index 2, so fewer
// than three arguments cannot name a file.
int createArchive(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 3) {
    err << kUsage;
    return 1;
  }
  ArchiveWriter writer;
  int kind = 0;
  int level = 9;
  int files = 0;
  // All records of one run share one time stamp.
  const double stamp = archiveTimeStampNow();
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // --kind and --level change the values for the files that follow them only. An option with no
    // file after it still ends in "no files to pack".
    if (arg == "--kind" || arg == "--level") {
      const bool isKind = arg == "--kind";
      if (i + 1 >= args.size() ||
          !parseInt(args[i + 1], isKind ? 0 : 0, isKind ? 65535 : 9, isKind ? kind : level)) {
        err << "lupak: " << arg << " needs a number (" << (isKind ? "0-65535" : "0-9") << ")\n";
        return 1;
      }
      // Skips the option's value, which parseInt has already stored.
      ++i;
      continue;
    }
    std::string bytes;
    if (!readWholeFile(arg, bytes)) {
      err << "lupak: cannot read \"" << arg << "\"\n";
      return 1;
    }
    // Any unreadable or oversized file stops the whole run before anything is written, so the
    // output file is left as it was.
    if (bytes.size() > kArchiveMaxUnpackedSize) {
      err << "lupak: \"" << arg << "\" is larger than a record may be (" << kArchiveMaxUnpackedSize
          << " bytes)\n";
      return 1;
    }
    // The record name is the path exactly as given on the command line.
    writer.addRecord(arg, static_cast<uint16_t>(kind), bytes, level, stamp);
    ++files;
  }
  if (files == 0) {
    err << "lupak: no files to pack\n";
    return 1;
  }
  if (!writer.writeFile(args[1])) {
    err << "lupak: cannot write \"" << args[1] << "\"\n";
    return 1;
  }
  out << "packed " << writer.records().size() << " records into " << args[1] << "\n";
  return 0;
}

bool openArchive(const std::string& path, ResourceArchive& archive, std::ostream& err) {
  if (archive.openReadOnly(path)) return true;
  err << "lupak: cannot open the archive \"" << path << "\"\n";
  return false;
}

int listArchive(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) {
    err << kUsage;
    return 1;
  }
  ResourceArchive archive;
  if (!openArchive(args[1], archive, err)) return 1;
  // Prints one tab-separated line per record; damage and encipherment are shown as extra fields
  // after the name.
  for (int i = 0; i < archive.count(); ++i) {
    const ArchiveEntry& entry = archive.entries()[static_cast<size_t>(i)];
    out << i << "\t" << entry.kind << "\t" << entry.unpackedSize << "\t" << entry.storedSize << "\t"
        << entry.name;
    if (!entry.headerValid) out << "\t(damaged)";
    if (entry.enciphered()) out << "\t(enciphered)";
    out << "\n";
  }
  return 0;
}

// The last component of a record name, so that extracting never writes outside the current folder.
std::string defaultOutputName(const std::string& recordName) {
  // Both separators are handled: "fonts\\big.fnt" gives "big.fnt". A name ending in a separator,
  // or ending in "." or "..", gives "record.bin".
  const size_t slash = recordName.find_last_of("/\\");
  std::string base = slash == std::string::npos ? recordName : recordName.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") base = "record.bin";
  return base;
}

int extractRecord(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 3 && args.size() != 4) {
    err << kUsage;
    return 1;
  }
  ResourceArchive archive;
  if (!openArchive(args[1], archive, err)) return 1;
  // Looking the record up first separates a missing record from one that cannot be read, so each
  // gets its own message.
  if (archive.find(args[2]) < 0) {
    err << "lupak: no record \"" << args[2] << "\" in " << args[1] << "\n";
    return 1;
  }
  std::optional<std::string> bytes = archive.read(args[2]);
  if (!bytes) {
    err << "lupak: record \"" << args[2] << "\" is damaged\n";
    return 1;
  }
  const std::string target = args.size() == 4 ? args[3] : defaultOutputName(args[2]);
  std::ofstream file(target, std::ios::binary | std::ios::trunc);
  file.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  // Closing before the check makes failures from opening, writing and flushing all show up on the
  // stream.
  file.close();
  if (!file) {
    err << "lupak: cannot write \"" << target << "\"\n";
    return 1;
  }
  out << "extracted " << bytes->size() << " bytes to " << target << "\n";
  return 0;
}

}  // namespace

// The whole argument list goes to each command, so each command reads its own arguments from index
// 1.
int runLupak(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return 1;
  }
  if (args[0] == "create") return createArchive(args, out, err);
  if (args[0] == "list") return listArchive(args, out, err);
  if (args[0] == "extract") return extractRecord(args, out, err);
  err << "lupak: unknown command \"" << args[0] << "\"\n" << kUsage;
  return 1;
}

}  // namespace lu
