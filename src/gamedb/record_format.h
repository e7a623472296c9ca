// The layout of one element record of a game file, read without trusting it: the class-name string, the
// value count V, then min(V, P) values by the kinds of the class's P listed properties, then child records
// as length-prefixed strings. Shared by the element reader (game_file_reader.cpp) and the game-file tools
// (luf_json.cpp), so that both see exactly the same structure in the same bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/byte_reader.h"
#include "gamedb/property.h"

namespace lu {

// What readRecordHead found. Offsets are relative to the start of the record.
struct RecordHead {
  std::optional<std::string_view> className;
  std::optional<int32_t> valueCount;  // V as stored; may be negative or larger than the class's list
  size_t valuesRead = 0;
  size_t end = 0;         // where the values end (or reading stopped)
  bool complete = false;  // false: the bytes from `end` on cannot be read as this record's values
  std::string problem;    // why reading stopped, when not complete
};

// Reads the class name, V and the values, calling onValue(index, PropertyValue&&) for each value in list
// order. Values beyond the class's list cannot be measured (their kinds are unknown), so a record that stores
// more values than its class lists is read up to the listed ones and its remaining bytes are left unread.
template <class OnValue>
RecordHead readRecordHead(std::string_view record, const PropertyTable& table, OnValue&& onValue) {
  RecordHead head;
  ByteReader reader(record);
  auto stop = [&](std::string why) {
    head.end = reader.position();
    head.problem = std::move(why);
    return head;
  };
  head.className = reader.readLengthPrefixed();
  if (!head.className) return stop("the class name is cut off or has a negative length");
  head.valueCount = reader.readInt32();
  if (!head.valueCount) return stop("the value count is cut off");
  const int64_t listed = static_cast<int64_t>(table.size());
  const size_t count = static_cast<size_t>(std::clamp<int64_t>(*head.valueCount, 0, listed));
  for (size_t i = 0; i < count; ++i) {
    const PropertyDef& row = table[i];
    switch (row.kind()) {
      case PropertyKind::Integer:
      case PropertyKind::Enumeration: {
        std::optional<int32_t> value = reader.readInt32();
        if (!value) return stop(std::string("the value of ") + row.name + " is cut off");
        onValue(i, PropertyValue{int64_t{*value}});
        break;
      }
      case PropertyKind::Float: {
        std::optional<double> value = reader.readDouble();
        if (!value) return stop(std::string("the value of ") + row.name + " is cut off");
        onValue(i, PropertyValue{*value});
        break;
      }
      case PropertyKind::String: {
        std::optional<std::string_view> value = reader.readLengthPrefixed();
        if (!value)
          return stop(std::string("the text of ") + row.name + " is cut off or has a negative length");
        onValue(i, PropertyValue{std::string(*value)});
        break;
      }
    }
    head.valuesRead = i + 1;
  }
  if (*head.valueCount > listed) {
    return stop("the record stores " + std::to_string(*head.valueCount) + " values but its class lists " +
                std::to_string(listed) + "; the rest of the record is not read");
  }
  head.end = reader.position();
  head.complete = true;
  return head;
}

// The type tag of a child record as the reader takes it: the first byte is the low byte of the class-name
// length and the name starts at offset 4. Nothing when the record is too short to hold it.
inline std::optional<std::string_view> childRecordTag(std::string_view childRecord) {
  if (childRecord.size() < 4) return std::nullopt;
  const size_t length = static_cast<unsigned char>(childRecord[0]);
  if (childRecord.size() - 4 < length) return std::nullopt;
  return childRecord.substr(4, length);
}

// Child records nest one inside the other; deeper than this, a subtree is skipped so that neither reading
// nor later tree walks can exhaust the stack.
inline constexpr int kMaxElementDepth = 200;

}  // namespace lu
