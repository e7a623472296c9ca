// The factories of the animation family: animation, embedded animation and image list. Keys need no
// behaviour of their own beyond the model's (they tell their animation when they change).
#include "elements/anim_element.h"
#include "elements/element_behaviours.h"
#include "elements/ex_anim_element.h"
#include "elements/image_list_element.h"
#include "gamedb/tree_services.h"

namespace lu {

void registerAnimElements(TreeServices& services) {
  services.setFactory("TLUAnim", [](TLUElement* parent) { return new AnimElement(parent); });
  services.setFactory("TLUExAnim", [](TLUElement* parent) { return new ExAnimElement(parent); });
  services.setFactory("TLUImList", [](TLUElement* parent) { return new ImageListElement(parent); });
}

}  // namespace lu
