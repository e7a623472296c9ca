// Saved-state records and their differences as JSON.
#include "state_json.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "base/text_encoding.h"
#include "gamedb/element.h"

namespace lu {
namespace {

// Each byte gives two lowercase digits, high nibble first. For example, 200 gives "c8" because
// 200>>4 is 12 and 200&15 is 8.
std::string toHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 15]);
  }
  return hex;
}

void addElement(LufJson& json, int32_t key, const ElementsByKey& elements) {
  // Without a game nothing is added. With a game, both fields are always present, and they are
  // null for a key that no element has.
  if (!elements.hasGame()) return;
  const TLUElement* element = elements.find(key);
  if (element == nullptr) {
    json["class"] = nullptr;
    json["id"] = nullptr;
  } else {
    json["class"] = std::string(element->className());
    json["id"] = textJson(element->Id);
  }
}

LufJson typedValueJson(const StateValue& value) {
  // The type letter becomes a one-character string. This form is used for the before and after
  // values of a change.
  return LufJson{{"type", std::string(1, value.letter())}, {"value", valueJson(value)}};
}

using RecordId = std::pair<int32_t, std::string>;

// The last record for each key and name, and the order in which each first appeared.
struct IndexedRecords {
  std::map<RecordId, const StateRecord*> last;
  std::vector<RecordId> order;

  // insert_or_assign makes the pointer follow the last record with each key and name. The id
  // enters the order only on its first insertion, so a repeated record keeps its first position.
  // The pointers refer into the records vector, so that vector must outlive the index.
  explicit IndexedRecords(const std::vector<StateRecord>& records) {
    for (const StateRecord& r : records) {
      auto [it, added] = last.insert_or_assign(RecordId{r.key, r.name}, &r);
      if (added) order.push_back(it->first);
    }
  }
};

}  // namespace

// This is a depth-first walk with an explicit stack. Children are pushed in reverse so the first
// child is popped first, which gives tree order. try_emplace then keeps the first element found
// for each Key.
ElementsByKey::ElementsByKey(const TLUElement* root) : hasGame_(root != nullptr) {
  if (root == nullptr) return;
  std::vector<const TLUElement*> pending{root};
  while (!pending.empty()) {
    const TLUElement* e = pending.back();
    pending.pop_back();
    byKey_.try_emplace(e->Key, e);
    const auto& children = e->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
}

const TLUElement* ElementsByKey::find(int32_t key) const {
  const auto it = byKey_.find(key);
  return it == byKey_.end() ? nullptr : it->second;
}

LufJson textJson(std::string_view bytes) {
  std::string utf8 = cp1251ToUtf8(bytes);
  bool lossless = false;
  // UTF-8 is returned only when converting back yields exactly the original bytes and the
  // conversion reported no loss. Otherwise the bytes are given as hex.
  if (utf8ToCp1251(utf8, &lossless) == bytes && lossless) return utf8;
  return LufJson{{"hex", toHex(bytes)}};
}

LufJson valueJson(const StateValue& value) {
  switch (value.type()) {
    case StateType::Integer:
    case StateType::ElementKey:
      return value.integerValue();
    case StateType::Word:
      // The value is reduced modulo 65536, so 70000 becomes 4464.
      return static_cast<uint16_t>(value.integerValue());
    case StateType::Extended: {
      const double real = value.extendedValue();
      // JSON has no number for infinity or NaN, so such a value is written as hex of the bytes
      // that doubleToExtended makes from it.
      if (std::isfinite(real)) return real;
      const ExtendedBytes bytes = doubleToExtended(real);
      return LufJson{
          {"hex", toHex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))}};
    }
    case StateType::Text:
      return textJson(value.textValue());
  }
  // This is reached only for a type that no case above handles.
  return nullptr;
}

LufJson recordJson(const StateRecord& record, const ElementsByKey& elements) {
  LufJson json = LufJson::object();
  json["key"] = record.key;
  addElement(json, record.key, elements);
  json["name"] = textJson(record.name);
  json["type"] = std::string(1, record.value.letter());
  json["value"] = valueJson(record.value);
  return json;
}

LufJson recordsJson(const std::vector<StateRecord>& records, const ElementsByKey& elements) {
  LufJson json = LufJson::array();
  for (const StateRecord& r : records) json.push_back(recordJson(r, elements));
  return json;
}

LufJson diffJson(const std::vector<StateRecord>& before, const std::vector<StateRecord>& after,
                 const ElementsByKey& elements) {
  const IndexedRecords old(before);
  const IndexedRecords now(after);
  LufJson added = LufJson::array();
  LufJson removed = LufJson::array();
  LufJson changed = LufJson::array();
  // Walking the order of `after` lists added and changed records by their first appearance in
  // `after`. The at() call always finds the id, because every id in the order was inserted into
  // `last`.
  for (const RecordId& id : now.order) {
    const StateRecord& record = *now.last.at(id);
    const auto was = old.last.find(id);
    if (was == old.last.end()) {
      added.push_back(recordJson(record, elements));
    } else if (!(was->second->value == record.value)) {
      LufJson change = LufJson::object();
      change["key"] = record.key;
      addElement(change, record.key, elements);
      change["name"] = textJson(record.name);
      change["before"] = typedValueJson(was->second->value);
      change["after"] = typedValueJson(record.value);
      changed.push_back(std::move(change));
    }
  }
  // Removed records keep their order of first appearance in `before`.
  for (const RecordId& id : old.order) {
    if (now.last.find(id) == now.last.end()) removed.push_back(recordJson(*old.last.at(id), elements));
  }
  return LufJson{
      {"added", std::move(added)}, {"removed", std::move(removed)}, {"changed", std::move(changed)}};
}

}  // namespace lu
