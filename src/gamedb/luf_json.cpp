// Game file <-> JSON, record by record, over the same record layout the element reader uses.
#include "gamedb/luf_json.h"

#include <cmath>
#include <cstring>

#include "base/byte_reader.h"
#include "base/text_encoding.h"
#include "gamedb/class_registry.h"
#include "gamedb/db.h"
#include "gamedb/record_format.h"

namespace lu {
namespace {

// Deeper JSON than this is refused by the packer: the dumper never nests further than the reader does.
constexpr int kMaxPackDepth = 1000;

// Two lowercase digits per byte, high half first; for example, byte 0xA5 becomes "a5".
std::string toHex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 15]);
  }
  return hex;
}

// Accepts both letter cases, so hand-written hex in upper case also packs; anything else gives -1.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An odd length is rejected before any output. On a bad digit it returns false with the bytes
// decoded so far left in `bytes`.
bool fromHex(std::string_view hex, std::string& bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = hexDigit(hex[i]);
    const int low = hexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return true;
}

// A Windows-1251 text as UTF-8 when it converts back to the same bytes, otherwise as {"hex": ...}.
LufJson textToJson(std::string_view bytes) {
  // Plain text is used only when converting back gives exactly the same bytes and the converter
  // reports no loss. Anything else is written as hex, so packing rebuilds the original bytes.
  std::string utf8 = cp1251ToUtf8(bytes);
  bool lossless = false;
  if (utf8ToCp1251(utf8, &lossless) == bytes && lossless) return utf8;
  return LufJson{{"hex", toHex(bytes)}};
}

LufJson valueToJson(const PropertyDef& row, const PropertyValue& value) {
  switch (row.kind()) {
    case PropertyKind::Integer: {
      const int64_t stored = std::get<int64_t>(value);
      // A Cardinal keeps its low 32 bits as an unsigned number; a stored -1 and a stored
      // 4294967295 both print as 4294967295.
      if (row.type == PropertyType::Cardinal) return static_cast<uint32_t>(stored);
      return stored;
    }
    case PropertyKind::Enumeration: {
      const int64_t ordinal = std::get<int64_t>(value);
      // Only 0 and 1 become true or false. Any other stored Boolean stays a number, so packing
      // writes the same ordinal back.
      if (row.type == PropertyType::Boolean && (ordinal == 0 || ordinal == 1)) return ordinal == 1;
      std::span<const std::string_view> names = enumValueNames(row.type);
      // An ordinal inside the names list prints as its name, for example TLUPosHor 1 as
      // "phCenter". An ordinal outside it, such as 7, stays a number.
      if (row.type != PropertyType::Boolean && ordinal >= 0 &&
          static_cast<uint64_t>(ordinal) < names.size()) {
        return std::string(names[static_cast<size_t>(ordinal)]);
      }
      return ordinal;
    }
    case PropertyKind::Float: {
      const double real = std::get<double>(value);
      // NaN and infinities have no JSON number form, so the double's 8 bytes are written as hex in
      // memory order. The packer copies them back unchanged.
      if (std::isfinite(real)) return real;
      char bytes[sizeof real];
      std::memcpy(bytes, &real, sizeof real);
      return LufJson{{"hex", toHex(std::string_view(bytes, sizeof bytes))}};
    }
    case PropertyKind::String:
      return textToJson(std::get<std::string>(value));
  }
  // Reached only for a kind outside the four handled above.
  return nullptr;
}

// Walks a record the same way readElementRecord does, but builds JSON instead of elements.
// `problems` may be null, in which case reports are dropped.
struct Dumper {
  std::vector<std::string>* problems;

  void report(size_t offset, const std::string& what) {
    if (problems != nullptr) problems->push_back("offset " + std::to_string(offset) + ": " + what);
  }

  LufJson record(std::string_view bytes, const PropertyTable& table, std::string_view className,
                 size_t offset, int depth) {
    LufJson object = LufJson::object();
    LufJson properties = LufJson::object();
    // The JSON type keeps insertion order, so properties appear in list order, which is the order
    // Packer checks names against.
    RecordHead head = readRecordHead(bytes, table, [&](size_t index, PropertyValue&& value) {
      properties[table[index].name] = valueToJson(table[index], value);
    });
    if (head.className) object["class"] = textToJson(*head.className);
    if (head.valueCount) {
      if (*head.valueCount < 0) report(offset, "negative value count");
      // The count is written only when it differs from the number of values actually read, for
      // example in a damaged record. Otherwise the packer derives it from the properties.
      if (*head.valueCount != static_cast<int64_t>(head.valuesRead)) object["count"] = *head.valueCount;
      // "properties" is present whenever a count was read, even if empty, so packing writes a
      // count again.
      object["properties"] = std::move(properties);
    }
    if (!head.complete) {
      report(offset + head.end, head.problem);
      // Bytes from the head's end onward are kept as hex, and no children are looked for, just as
      // the reader skips the rest.
      object["tail"] = toHex(bytes.substr(head.end));
      return object;
    }
    LufJson children = LufJson::array();
    ByteReader reader(bytes);
    reader.skip(head.end);
    while (!reader.atEnd()) {
      const size_t start = reader.position();
      std::optional<std::string_view> child = reader.readLengthPrefixed();
      if (!child) {
        report(offset + start, "a child record is cut off or has a negative length");
        // The tail starts at the bad length prefix itself, so packing reproduces it byte for byte.
        object["tail"] = toHex(bytes.substr(start));
        break;
      }
      std::string skipped;
      const ElementClass* cls = nullptr;
      if (std::optional<std::string_view> tag = childRecordTag(*child); !tag) {
        skipped = "too short to name its class";
        report(offset + start + 4, "a child record is " + skipped);
      } else if (depth + 1 > kMaxElementDepth) {
        skipped = "nested too deep";
        report(offset + start + 4,
               "elements nest deeper than " + std::to_string(kMaxElementDepth) + " levels");
      } else if (cls = findElementClass(*tag); cls == nullptr || !isAllowedChild(className, cls->name)) {
        skipped = cp1251ToUtf8(*tag) + " may not stand under " + std::string(className);
      }
      if (!skipped.empty()) {
        // The skipped child's bytes, without their length prefix, are kept verbatim as "raw"
        // beside the reason.
        children.push_back(LufJson{{"skipped", skipped}, {"raw", toHex(*child)}});
      } else {
        // Recurses with the child's own table and name; the child's offset is 4 bytes past its
        // length prefix.
        children.push_back(record(*child, *cls->properties, cls->name, offset + start + 4, depth + 1));
      }
    }
    // Omitted when there are no children, so a leaf's JSON has no empty array.
    if (!children.empty()) object["children"] = std::move(children);
    return object;
  }
};

// A skipped child keeps only its reason. Other records keep class, Key and Id when present, and
// recurse into their children.
LufJson keysOf(const LufJson& record) {
  LufJson out = LufJson::object();
  if (record.contains("raw")) {
    out["skipped"] = record.value("skipped", "");
    return out;
  }
  if (record.contains("class")) out["class"] = record["class"];
  if (record.contains("properties")) {
    const LufJson& properties = record["properties"];
    if (properties.contains("Key")) out["Key"] = properties["Key"];
    if (properties.contains("Id")) out["Id"] = properties["Id"];
  }
  if (record.contains("children")) {
    LufJson children = LufJson::array();
    for (const LufJson& child : record["children"]) children.push_back(keysOf(child));
    out["children"] = std::move(children);
  }
  return out;
}

// Packs JSON back to record bytes, stopping at the first problem. fail stores the message and
// returns false so callers can return its result directly.
struct Packer {
  std::string error;

  bool fail(const std::string& where, const std::string& what) {
    error = where + ": " + what;
    return false;
  }

  // A JSON string must convert to Windows-1251 without loss. An object with a "hex" string is
  // taken as raw bytes. Nothing else is accepted.
  bool bytesFrom(const LufJson& json, const std::string& where, std::string& bytes) {
    if (json.is_string()) {
      bool lossless = false;
      bytes = utf8ToCp1251(json.get<std::string>(), &lossless);
      if (!lossless)
        return fail(where, "text has characters outside Windows-1251; give it as {\"hex\": ...}");
      return true;
    }
    if (json.is_object() && json.contains("hex") && json["hex"].is_string()) {
      if (!fromHex(json["hex"].get<std::string>(), bytes)) return fail(where, "bad hex");
      return true;
    }
    return fail(where, "expected a text or {\"hex\": ...}");
  }

  // An unsigned value beyond the int64 range is capped at INT64_MAX, so the range check rejects
  // it. The accepted range INT32_MIN..UINT32_MAX covers both signed and Cardinal forms: 4294967295
  // passes, 4294967296 fails.
  bool integerFrom(const LufJson& json, const std::string& where, int64_t& value) {
    if (!json.is_number_integer()) return fail(where, "expected a whole number");
    value = json.is_number_unsigned()
                ? static_cast<int64_t>(std::min<uint64_t>(json.get<uint64_t>(), UINT64_MAX >> 1))
                : json.get<int64_t>();
    if (value < INT32_MIN || value > int64_t{UINT32_MAX})
      return fail(where, "number out of the 32-bit range");
    return true;
  }

  bool value(const PropertyDef& row, const LufJson& json, const std::string& where, ByteWriter& out) {
    switch (row.kind()) {
      case PropertyKind::Integer: {
        int64_t number = 0;
        if (!integerFrom(json, where, number)) return false;
        // Keeps the low 32 bits, so -1 and 4294967295 produce the same four bytes.
        out.writeUint32(static_cast<uint32_t>(number));
        return true;
      }
      case PropertyKind::Enumeration: {
        int64_t ordinal = 0;
        // Accepts the three forms valueToJson produces: a boolean, a value name, or a plain
        // number.
        if (json.is_boolean()) {
          ordinal = json.get<bool>() ? 1 : 0;
        } else if (json.is_string()) {
          std::span<const std::string_view> names = enumValueNames(row.type);
          const std::string name = json.get<std::string>();
          auto it = std::find(names.begin(), names.end(), name);
          if (it == names.end())
            return fail(where, "\"" + name + "\" is not a value of " + std::string(typeName(row.type)));
          // The ordinal is the name's index in the names list.
          ordinal = it - names.begin();
        } else if (!integerFrom(json, where, ordinal)) {
          return false;
        }
        out.writeUint32(static_cast<uint32_t>(ordinal));
        return true;
      }
      case PropertyKind::Float: {
        if (json.is_number()) {
          out.writeDouble(json.get<double>());
          return true;
        }
        std::string bytes;
        // The object check comes first, so a plain string is never read as text here. Any failure
        // ends with this message, replacing bytesFrom's message.
        if (!json.is_object() || !bytesFrom(json, where, bytes))
          return fail(where, "expected a number or {\"hex\": ...}");
        // 8 bytes is what valueToJson writes for a non-finite double.
        if (bytes.size() != 8) return fail(where, "a float in hex takes 8 bytes");
        out.writeBytes(bytes);
        return true;
      }
      case PropertyKind::String: {
        std::string bytes;
        if (!bytesFrom(json, where, bytes)) return false;
        out.writeLengthPrefixed(bytes);
        return true;
      }
    }
    return false;
  }

  // One record; `isRoot` because the root record is always read as the game root, whatever it is called.
  bool record(const LufJson& json, bool isRoot, const std::string& where, int depth, std::string& out) {
    if (depth > kMaxPackDepth) return fail(where, "nested too deep");
    if (!json.is_object()) return fail(where, "expected an object");
    ByteWriter writer;
    // The root always uses the game-root table whatever class name it carries. A child's table
    // comes from its class name, and stays null for an unknown class.
    const PropertyTable* table = isRoot ? &TLUDB::propertyTable() : nullptr;
    const bool hasValues = json.contains("properties") || json.contains("count");
    if (json.contains("class")) {
      std::string name;
      if (!bytesFrom(json["class"], where + ".class", name)) return false;
      writer.writeLengthPrefixed(name);
      if (!isRoot) {
        // The reader takes the tag from the low byte of the name length and the bytes after it.
        const ElementClass* cls = findElementClass(std::string_view(name).substr(0, name.size() & 0xFF));
        if (cls != nullptr) table = cls->properties;
      }
    } else if (hasValues) {
      // Values need a class name, because the count and values follow the name in the record.
      return fail(where, "values without a class name");
    }
    if (hasValues) {
      const LufJson empty = LufJson::object();
      const LufJson& properties = json.contains("properties") ? json["properties"] : empty;
      if (!properties.is_object()) return fail(where + ".properties", "expected an object");
      // The count defaults to the number of properties given. An explicit "count" overrides it
      // even when the two differ, which reproduces a damaged record.
      int64_t count = static_cast<int64_t>(properties.size());
      if (json.contains("count") && !integerFrom(json["count"], where + ".count", count)) return false;
      writer.writeUint32(static_cast<uint32_t>(count));
      // For an unknown class only an empty properties object passes; its count is still written.
      if (table == nullptr && !properties.empty())
        return fail(where, "values for a class that cannot be a child");
      size_t index = 0;
      for (const auto& [name, item] : properties.items()) {
        const std::string at = where + "." + name;
        // Names must match the rows one by one from the start; giving fewer values than the class
        // lists is allowed.
        if (index >= table->size())
          return fail(at, "more values than " + std::string(table->className()) + " lists");
        const PropertyDef& row = (*table)[index];
        if (name != row.name) return fail(at, "expected " + std::string(row.name) + " at this place");
        if (!value(row, item, at, writer)) return false;
        ++index;
      }
    }
    if (json.contains("children")) {
      const LufJson& children = json["children"];
      if (!children.is_array()) return fail(where + ".children", "expected an array");
      for (size_t i = 0; i < children.size(); ++i) {
        const std::string at = where + ".children[" + std::to_string(i) + "]";
        std::string child;
        // A "raw" child is copied verbatim, while any other child is packed recursively. Both get
        // a length prefix.
        if (children[i].is_object() && children[i].contains("raw")) {
          if (!children[i]["raw"].is_string() || !fromHex(children[i]["raw"].get<std::string>(), child)) {
            return fail(at, "bad raw hex");
          }
        } else if (!record(children[i], false, at, depth + 1, child)) {
          return false;
        }
        writer.writeLengthPrefixed(child);
      }
    }
    if (json.contains("tail")) {
      std::string tail;
      if (!json["tail"].is_string() || !fromHex(json["tail"].get<std::string>(), tail)) {
        return fail(where + ".tail", "bad hex");
      }
      // Tail bytes go after the children with no length prefix, as the dumper took them.
      writer.writeBytes(tail);
    }
    // `out` is assigned only on success, so a failed child leaves the caller's buffer untouched.
    out = writer.take();
    return true;
  }
};

}  // namespace

LufJson gameFileToJson(std::string_view data, std::vector<std::string>* problems) {
  Dumper dumper{problems};
  // The root is read with the game-root table and name at offset 0 and depth 0.
  return dumper.record(data, TLUDB::propertyTable(), "TLUDB", 0, 0);
}

LufJson keysOnlyJson(const LufJson& full) { return keysOf(full); }

bool jsonToGameFile(const LufJson& json, std::string& out, std::string& error) {
  Packer packer;
  // The message is copied only on failure, so `error` is untouched on success.
  if (!packer.record(json, true, "root", 0, out)) {
    error = packer.error;
    return false;
  }
  return true;
}

}  // namespace lu
