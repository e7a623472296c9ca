// A behaviour class's property table: the model class's rows in the same order with the same names and
// types, a few of them given accessors with the behaviour's effects (a picture acquired when its name is
// written, a particle system started when `Active` is set). The game-file reader, the script binding and
// the saved-state walk all ask an element for its table, so they see the effects without knowing the class.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "gamedb/property.h"

namespace lu {

// A replacement accessor pair for the model row of that name; a null member keeps the model's accessor.
struct RowOverride {
  const char* name;
  PropertyGetter get = nullptr;
  PropertySetter set = nullptr;
};

class BehaviourTable {
 public:
  // A copy of `model` with the overrides applied; an override naming no row of `model` is a programming
  // error and aborts.
  BehaviourTable(const PropertyTable& model, std::initializer_list<RowOverride> overrides);
  BehaviourTable(const BehaviourTable&) = delete;
  BehaviourTable& operator=(const BehaviourTable&) = delete;

  const PropertyTable& table() const { return *table_; }

 private:
  std::vector<PropertyDef> rows_;
  std::unique_ptr<PropertyTable> table_;
};

}  // namespace lu
