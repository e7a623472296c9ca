// The JSON form of saved-state records for the lustate tool: one object per record, texts in UTF-8, and
// optionally the class and Id of the element each key names in a game; and the difference of two states by
// key and name. Relies on the saved-state codec and the JSON type of the game-file tools.
#pragma once

#include <unordered_map>
#include <vector>

#include "gamedb/luf_json.h"
#include "gamedb/saved_state_format.h"

namespace lu {

class TLUElement;

// The elements of a game by Key: the first in tree order for each key, as a search of the tree finds it.
class ElementsByKey {
 public:
  explicit ElementsByKey(const TLUElement* root);
  // nullptr when no element has the key (or when there is no game).
  const TLUElement* find(int32_t key) const;
  bool hasGame() const { return hasGame_; }

 private:
  std::unordered_map<int32_t, const TLUElement*> byKey_;
  bool hasGame_ = false;
};

// A Windows-1251 text as a UTF-8 string when it converts back to the same bytes, otherwise {"hex": ...}.
LufJson textJson(std::string_view bytes);
// The value alone: numbers for I, W, O and finite E values; {"hex": the 10 stored bytes} for an infinite or
// NaN E value; a text for S.
LufJson valueJson(const StateValue& value);
// {"key", ["class", "id" with a game], "name", "type", "value"}.
LufJson recordJson(const StateRecord& record, const ElementsByKey& elements);
LufJson recordsJson(const std::vector<StateRecord>& records, const ElementsByKey& elements);

// {"added": [records of `after` only], "removed": [records of `before` only], "changed": [{"key", ["class",
// "id"], "name", "before": {"type", "value"}, "after": {"type", "value"}}]}. A record is known by key and
// name; when a file repeats one, its last occurrence counts, as it is the one a load leaves in place.
LufJson diffJson(const std::vector<StateRecord>& before, const std::vector<StateRecord>& after,
                 const ElementsByKey& elements);

}  // namespace lu
