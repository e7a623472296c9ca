// The saved-state tree walk and the loader with its element cursor and reference index.
#include "gamedb/saved_state_walk.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "base/text_encoding.h"
#include "gamedb/element.h"

namespace lu {
namespace {

bool isAnimationKey(const TLUElement& element) { return element.className() == "TLUAnKey"; }

bool writesOwnRecords(const TLUElement& element) { return !element.NotSave && !isAnimationKey(element); }

// Images, shapes and texts keep fractional positions; their RX and RY are saved instead of X and Y.
bool savesExactPositionOnly(const TLUElement& element) {
  const std::string_view name = element.className();
  return name == "TLUImage" || name == "TLUShape" || name == "TLUText";
}

bool isSkippedProperty(std::string_view upperName, bool exactPositionOnly) {
  static constexpr std::string_view kSkipped[] = {"NOTSAVE",  "ID",         "CURKEY", "FILERS",
                                                  "INTERPOL", "INTERPOLSC", "MSKEEP", "KEY"};
  if (upperName.substr(0, 2) == "EX") return true;
  if (exactPositionOnly && (upperName == "X" || upperName == "Y")) return true;
  return std::find(std::begin(kSkipped), std::end(kSkipped), upperName) != std::end(kSkipped);
}

// The upper-cased names a class saves, worked out once per class and save.
class SavedNames {
 public:
  const std::vector<std::string>& of(const TLUElement& element) {
    const PropertyTable& table = element.properties();
    const bool exactOnly = savesExactPositionOnly(element);
    auto [it, added] = byClass_.try_emplace(ClassKey{&table, exactOnly});
    if (added) {
      for (const PropertyDef& row : table) {
        std::string upper = cp1251UpperCase(row.name);
        if (!isSkippedProperty(upper, exactOnly)) it->second.push_back(std::move(upper));
      }
    }
    return it->second;
  }

 private:
  using ClassKey = std::pair<const PropertyTable*, bool>;
  struct ClassKeyHash {
    size_t operator()(const ClassKey& key) const {
      return std::hash<const void*>()(key.first) ^ static_cast<size_t>(key.second);
    }
  };
  std::unordered_map<ClassKey, std::vector<std::string>, ClassKeyHash> byClass_;
};

void writeOwnRecords(const TLUElement& element, StateValueAccess& access, SavedNames& names,
                     SavedStateWriter& out) {
  StateValue value;
  auto writeOne = [&](std::string_view name) {
    if (access.read(element, name, value)) out.append(element.Key, name, value);
  };
  for (const std::string& name : names.of(element)) writeOne(name);
  for (const std::string& name : access.variableNames(element)) writeOne(name);
  if (element.className() == "TLUImList") writeOne("ELEMENTS");
}

// A position in the order the writer visits elements, held by handles so that it never refers to a freed
// element. It serves as the loader's first guess for the next record's element.
class SaveOrderCursor {
 public:
  explicit SaveOrderCursor(TLUElement& root) : root_(root), rootHandle_(root.handle()) {
    atEnd_ = false;
    skipSilentElements();
  }

  // The element at the cursor; nullptr past the end or when the tree changed under it.
  TLUElement* current() const {
    if (atEnd_) return nullptr;
    if (path_.empty()) return root_.elementFromHandle(rootHandle_);
    const Level& level = path_.back();
    const TLUElement* parent = root_.elementFromHandle(level.parent);
    if (parent == nullptr || level.index >= parent->children().size()) return nullptr;
    return parent->children()[level.index];
  }

  // Puts the cursor on `element`, which must lie in the cursor's tree (the subtree of the loader's root).
  void moveTo(const TLUElement& element) {
    std::vector<const TLUElement*> chain;  // element, its parent, ..., the cursor's root
    const TLUElement* at = &element;
    for (; at != nullptr && at->handle() != rootHandle_; at = at->parent()) chain.push_back(at);
    path_.clear();
    atEnd_ = at == nullptr;
    if (atEnd_) return;
    chain.push_back(at);
    for (size_t i = chain.size() - 1; i > 0; --i) {
      const auto& siblings = chain[i]->children();
      const auto it = std::find(siblings.begin(), siblings.end(), chain[i - 1]);
      path_.push_back(Level{chain[i]->handle(), static_cast<size_t>(it - siblings.begin())});
    }
  }

  // On to the next element that writes records of its own.
  void advance() {
    step();
    skipSilentElements();
  }

 private:
  struct Level {
    uint32_t parent;
    size_t index;
  };

  void skipSilentElements() {
    for (TLUElement* e = current(); e != nullptr && !writesOwnRecords(*e); e = current()) step();
  }

  // Pre-order successor, not entering an animation key's subtree (the writer does not either).
  void step() {
    const TLUElement* e = current();
    if (e == nullptr) {
      atEnd_ = true;
      return;
    }
    if (!isAnimationKey(*e) && !e->children().empty()) {
      path_.push_back(Level{e->handle(), 0});
      return;
    }
    while (!path_.empty()) {
      Level& level = path_.back();
      const TLUElement* parent = root_.elementFromHandle(level.parent);
      if (parent != nullptr && level.index + 1 < parent->children().size()) {
        ++level.index;
        return;
      }
      path_.pop_back();
    }
    atEnd_ = true;
  }

  const TLUElement& root_;  // handles are looked up in its tree
  uint32_t rootHandle_;
  std::vector<Level> path_;
  bool atEnd_ = true;
};

// Element references by key: the first element in tree order with each key, as a whole-tree search finds
// it, built once on the first reference instead of searching the tree for every reference record.
class KeyIndex {
 public:
  explicit KeyIndex(TLUElement& root) : root_(root) {}

  TLUElement* find(int32_t key) {
    if (key == 0) return nullptr;  // the key a reference to no element is saved with
    if (stale_) rebuild();
    const auto it = handles_.find(key);
    if (it == handles_.end()) return nullptr;
    TLUElement* element = root_.elementFromHandle(it->second);
    if (element != nullptr && element->Key == key) return element;
    rebuild();  // an element went away or changed its key since the index was built
    const auto again = handles_.find(key);
    return again == handles_.end() ? nullptr : root_.elementFromHandle(again->second);
  }

  void invalidate() { stale_ = true; }

 private:
  void rebuild() {
    handles_.clear();
    std::vector<const TLUElement*> pending{&root_};
    while (!pending.empty()) {
      const TLUElement* e = pending.back();
      pending.pop_back();
      handles_.try_emplace(e->Key, e->handle());
      const auto& children = e->children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
    }
    stale_ = false;
  }

  TLUElement& root_;
  std::unordered_map<int32_t, uint32_t> handles_;
  bool stale_ = true;
};

}  // namespace

void WriteElementState(const TLUElement& element, StateValueAccess& access, SavedStateWriter& out) {
  SavedNames names;
  // Pre-order with an explicit stack: a deep tree cannot exhaust the call stack.
  std::vector<const TLUElement*> pending{&element};
  while (!pending.empty()) {
    const TLUElement* e = pending.back();
    pending.pop_back();
    if (isAnimationKey(*e)) continue;
    if (!e->NotSave) writeOwnRecords(*e, access, names, out);
    const auto& children = e->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
}

std::string saveElementState(const TLUElement& root, StateValueAccess& access) {
  SavedStateWriter out;
  WriteElementState(root, access, out);
  return out.take();
}

StateLoadResult loadElementState(TLUElement& root, std::string_view data, StateValueAccess& access,
                                 std::string_view fileName) {
  StateLoadResult result;
  SavedStateReader reader(data, std::string(fileName));
  SaveOrderCursor cursor(root);
  KeyIndex references(root);
  bool havePrevious = false;
  int32_t previousKey = 0;
  uint32_t previousHandle = 0;

  StateRecord record;
  while (reader.next(record)) {
    ++result.records;
    TLUElement* target = nullptr;
    if (havePrevious && record.key == previousKey) {
      target = root.elementFromHandle(previousHandle);
    } else {
      TLUElement* hint = cursor.current();
      if (hint != nullptr && hint->Key == record.key) {
        target = hint;
      } else {
        ++result.fullSearches;
        target = root.FindByKey(record.key);
        if (target != nullptr) cursor.moveTo(*target);
      }
      if (target != nullptr) cursor.advance();
      havePrevious = true;
      previousKey = record.key;
      previousHandle = target != nullptr ? target->handle() : 0;
    }

    if (target == nullptr) {
      ++result.missingKey;
    } else if (target->NotSave) {
      ++result.notSaved;
    } else {
      TLUElement* referenced = record.value.type() == StateType::ElementKey
                                   ? references.find(record.value.integerValue())
                                   : nullptr;
      if (access.assign(*target, record.name, record.value, referenced)) {
        ++result.applied;
        if (cp1251EqualNoCase(record.name, "KEY")) references.invalidate();
      } else {
        ++result.notHandled;
      }
    }
  }
  result.damage = reader.damage();
  return result;
}

}  // namespace lu
