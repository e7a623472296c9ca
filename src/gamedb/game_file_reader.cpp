// The game-file reader: element records to elements.
#include "gamedb/game_file_reader.h"

#include <fstream>
#include <iterator>

#include "base/log.h"
#include "gamedb/element.h"
#include "gamedb/record_format.h"

namespace lu {
namespace {

// Counts the problem and logs it at its place in the whole file: the current record's offset in
// the file plus `offsetInRecord`.
void reportDamage(GameFileContext& context, size_t offsetInRecord, const std::string& message) {
  ++context.problems;
  logWarning(strFormat("%s: offset %zu: %s", context.fileName.c_str(), context.recordOffset + offsetInRecord,
                       message.c_str()));
}

}  // namespace

void readElementRecord(TLUElement& element, std::string_view record, bool keepKeys,
                       GameFileContext& context) {
  const PropertyTable& table = element.properties();
  // Each value the head reader produces goes straight to the setter of the row at the same index,
  // so setter side effects happen during reading, in list order.
  RecordHead head = readRecordHead(
      record, table, [&](size_t index, PropertyValue&& value) { table[index].set(element, value); });
  // Only reported here; what readRecordHead did with a negative count is already reflected in
  // `head`.
  if (head.valueCount && *head.valueCount < 0) {
    reportDamage(context, 0,
                 strFormat("%s record has a negative value count (%d); no values read",
                           std::string(element.className()).c_str(), *head.valueCount));
  }
  // After damage in the head, no child records are looked for. Values already passed to setters
  // stay on the element.
  if (!head.complete) {
    reportDamage(context, head.end,
                 std::string(element.className()) + " record: " + head.problem +
                     "; the rest of the record is skipped");
  } else {
    ByteReader reader(record);
    reader.skip(head.end);
    // Children follow the head back to back, each with a length prefix. A bad length ends the
    // loop, because the next child's start can no longer be found.
    while (!reader.atEnd()) {
      const size_t childStart = reader.position();
      std::optional<std::string_view> child = reader.readLengthPrefixed();
      if (!child) {
        reportDamage(context, childStart,
                     "a child record is cut off or has a negative length; the rest of the " +
                         std::string(element.className()) + " record is skipped");
        break;
      }
      std::optional<std::string_view> tag = childRecordTag(*child);
      if (!tag) {
        // The child's bytes are already consumed, so only this child is lost and the loop goes on
        // with the next one.
        reportDamage(context, childStart + 4, "a child record is too short to name its class; skipped");
        continue;
      }
      // Limits the recursion through loadRecord. The whole child subtree is dropped, but its
      // siblings are still read.
      if (context.depth + 1 > kMaxElementDepth) {
        reportDamage(
            context, childStart,
            strFormat("elements nest deeper than %d levels; the subtree is skipped", kMaxElementDepth));
        continue;
      }
      // A null result means the tag may not stand under this class. This is logged directly, not
      // through reportDamage, so it does not raise context.problems.
      TLUElement* created = element.CreateChild(*tag);
      if (created == nullptr) {
        logWarning(
            strFormat("%s: offset %zu: a \"%s\" child may not stand under %s; skipped with its subtree",
                      context.fileName.c_str(), context.recordOffset + childStart + 4,
                      std::string(*tag).c_str(), std::string(element.className()).c_str()));
        continue;
      }
      // The child's record starts 4 bytes past `childStart`. The offset and depth are restored
      // after the call so later siblings and reports use this record's values.
      const size_t savedOffset = context.recordOffset;
      context.recordOffset = savedOffset + childStart + 4;
      ++context.depth;
      created->loadRecord(*child, keepKeys, context);
      --context.depth;
      context.recordOffset = savedOffset;
    }
  }
  // Post-order: an element is numbered after its whole subtree.
  if (!keepKeys) element.AssignNextKey();
}

// Reads the whole file into memory, then parses it as one root record.
bool loadGameFile(const std::string& path, TLUElement& root) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    logError(strFormat("%s: cannot open the game file", path.c_str()));
    return false;
  }
  std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Only bad() counts as a read failure; running to the end of the file is how the copy normally
  // stops.
  if (file.bad()) {
    logError(strFormat("%s: cannot read the game file", path.c_str()));
    return false;
  }
  GameFileContext context;
  context.fileName = path;
  // Keys are kept, so AssignNextKey never runs for a file load. The result is true whatever
  // context.problems holds afterwards.
  root.loadRecord(data, true, context);
  return true;
}

// A fresh context: offsets count from the start of `data`, depth 0, and log lines use the default
// file name.
void TLUElement::LoadFromData(std::string_view data, bool keepKeys) {
  GameFileContext context;
  loadRecord(data, keepKeys, context);
}

void TLUElement::loadRecord(std::string_view data, bool keepKeys, GameFileContext& context) {
  readElementRecord(*this, data, keepKeys, context);
}

}  // namespace lu
