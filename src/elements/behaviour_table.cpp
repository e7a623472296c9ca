// Builds a behaviour class's table from its model class's rows.
#include "elements/behaviour_table.h"

#include <cstdlib>

namespace lu {

BehaviourTable::BehaviourTable(const PropertyTable& model, std::initializer_list<RowOverride> overrides)
    : rows_(model.begin(), model.end()) {
  for (const RowOverride& change : overrides) {
    const int index = model.indexOf(change.name);
    if (index < 0) std::abort();  // a misspelt row name in our own code, found by every test at once
    PropertyDef& row = rows_[static_cast<size_t>(index)];
    if (change.get != nullptr) row.get = change.get;
    if (change.set != nullptr) row.set = change.set;
  }
  table_ = std::make_unique<PropertyTable>(model.className(), rows_);
}

}  // namespace lu
