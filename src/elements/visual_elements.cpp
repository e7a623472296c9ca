// The factories of the visual family: images, screens, embedded screens, shapes and effects.
#include "elements/effect_element.h"
#include "elements/element_behaviours.h"
#include "elements/ex_screen_element.h"
#include "elements/image_element.h"
#include "elements/screen_element.h"
#include "elements/shape_element.h"
#include "gamedb/tree_services.h"

namespace lu {

// Registers a factory under each of five element class names. Each factory builds the matching
// visual behaviour class with the given parent and returns it as a raw pointer.
void registerVisualElements(TreeServices& services) {
  services.setFactory("TLUImage", [](TLUElement* parent) { return new ImageElement(parent); });
  services.setFactory("TLUScreen", [](TLUElement* parent) { return new ScreenElement(parent); });
  services.setFactory("TLUExScreen", [](TLUElement* parent) { return new ExScreenElement(parent); });
  services.setFactory("TLUShape", [](TLUElement* parent) { return new ShapeElement(parent); });
  services.setFactory("TLUEffect", [](TLUElement* parent) { return new EffectElement(parent); });
}

}  // namespace lu
