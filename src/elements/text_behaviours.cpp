// The text family's factories.
#include "elements/element_behaviours.h"
#include "elements/text_element.h"
#include "gamedb/tree_services.h"

namespace lu {

void registerTextElements(TreeServices& services) {
  services.setFactory("TLUText", [](TLUElement* parent) { return new TextElement(parent); });
}

}  // namespace lu
