// The text element's property list: the model's rows in the model's order, except that setting a value the
// layout depends on lays the text out again. SizeX reaches the element through its virtual SetSizeX.
#include <array>
#include <string_view>
#include <vector>

#include "elements/text_element.h"

namespace lu {
namespace {

// Values whose setters lay the text out again after storing.
constexpr std::array<std::string_view, 7> kRelayoutValues = {"Font",    "TextId",    "Text", "AutoEnter",
                                                             "EnEnter", "AutoScale", "Scale"};

// The model's setter of the row at `Index` of the model's list, then the layout.
template <size_t Index>
void storeAndRelayout(TLUElement& element, const PropertyValue& value) {
  TLUText::propertyTable()[Index].set(element, value);
  static_cast<TextElement&>(element).reapplyText();
}

template <size_t... Index>
constexpr std::array<PropertySetter, sizeof...(Index)> relayoutSetters(std::index_sequence<Index...>) {
  return {&storeAndRelayout<Index>...};
}

// One setter per possible row position; the model lists 44.
constexpr size_t kMaxRows = 64;
constexpr auto kRelayoutSetters = relayoutSetters(std::make_index_sequence<kMaxRows>{});

std::vector<PropertyDef> makeRows() {
  const PropertyTable& model = TLUText::propertyTable();
  std::vector<PropertyDef> rows(model.begin(), model.end());
  for (size_t i = 0; i < rows.size() && i < kMaxRows; ++i) {
    for (std::string_view name : kRelayoutValues) {
      if (name == rows[i].name) rows[i].set = kRelayoutSetters[i];
    }
  }
  return rows;
}

}  // namespace

const PropertyTable& TextElement::properties() const {
  static const std::vector<PropertyDef> rows = makeRows();
  static const PropertyTable table(TLUText::propertyTable().className(), rows);
  return table;
}

}  // namespace lu
