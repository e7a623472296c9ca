// Saving the element tree as saved-state records and applying such records back to a tree. The walk decides
// which names each element saves and in what order; the values themselves are read and assigned through
// StateValueAccess, which the runtime implements with the script binding (variables captured from exInit,
// host variables such as an image list's "ELEMENTS") and tools or tests implement over the property tables.
// The "Load" event, the ready flag and the frame-timer reset stay with the caller, after loadElementState.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedb/saved_state_format.h"

namespace lu {

class TLUElement;

// How saved-state values reach an element. Names are those the scripts use: listed property names
// upper-cased ("RX", "VIS"), variable names as the variable list holds them, and "ELEMENTS" of an image list.
class StateValueAccess {
 public:
  virtual ~StateValueAccess() = default;

  // The element's value for `name`, the way a script reads it, as a record value: integers up to 32 bits and
  // booleans as Integer, 16-bit unsigned integers as Word, floats as Extended, element references as
  // ElementKey with the referenced element's Key (0 for none), strings and everything else (a 64-bit
  // integer, a date) as Text in its string form. False when the element knows no such name.
  virtual bool read(const TLUElement& element, std::string_view name, StateValue& out) = 0;

  // The names of the element's script variables, in list order; empty when it has none.
  virtual std::vector<std::string> variableNames(const TLUElement& element) = 0;

  // Assigns a loaded value the way a script assignment does (variables first, then listed properties).
  // For an ElementKey value `referenced` is the element with that key, or nullptr when there is none; for
  // other types it is nullptr. Returns whether the element handled the name.
  virtual bool assign(TLUElement& element, std::string_view name, const StateValue& value,
                      TLUElement* referenced) = 0;
};

// Writes the records of `element` and its subtree, in tree order: an animation key writes nothing, nor does
// its subtree; an element with NotSave writes nothing of its own, but its children still write theirs.
// Of its own, an element writes its class's listed properties in list order except NOTSAVE, ID, CURKEY,
// FILERS, INTERPOL, INTERPOLSC, MSKEEP, KEY, the script texts (names beginning with "EX") and, for images,
// shapes and texts, X and Y (their RX and RY carry the exact position); then its variables in list order;
// then, for an image list, "ELEMENTS". A name the access does not find writes nothing.
void WriteElementState(const TLUElement& element, StateValueAccess& access, SavedStateWriter& out);

// The whole file content for `root`'s tree.
std::string saveElementState(const TLUElement& root, StateValueAccess& access);

// What a load did; the counts add up to `records`.
struct StateLoadResult {
  size_t records = 0;       // records read
  size_t applied = 0;       // assigned and handled
  size_t notHandled = 0;    // the element did not know the name
  size_t missingKey = 0;    // no element has the record's key
  size_t notSaved = 0;      // the element has NotSave set
  size_t fullSearches = 0;  // target lookups that had to search the whole tree (0 for an unchanged tree)
  std::optional<StateDamage> damage;  // where reading stopped early, when it did
};

// Applies the records of `data` to the tree under `root`, in file order. Each record's element is found by
// its key: the previous record's element when the key repeats; else the element that follows the previous
// one in the order the writer visits elements, when its Key matches; else a search of the whole tree, so
// that loading a state saved from the same tree is linear in the number of records. Records for keys that
// no element has, for elements with NotSave and for names an element does not know change nothing. An
// ElementKey value is resolved to the element with that key in the whole tree (none for key 0 or a key no
// element has). A damaged file is applied up to the damage, which is logged. Elements are held by handle
// between records, so an assignment that destroys elements cannot leave the loader with a freed one.
StateLoadResult loadElementState(TLUElement& root, std::string_view data, StateValueAccess& access,
                                 std::string_view fileName);

}  // namespace lu
