// The class registry: registration order, factories and the allowed parent-child pairs.
#include "gamedb/class_registry.h"

#include <array>

#include "base/text_encoding.h"
#include "gamedb/anim.h"
#include "gamedb/db.h"
#include "gamedb/effect.h"
#include "gamedb/image.h"
#include "gamedb/imlist.h"
#include "gamedb/screen.h"
#include "gamedb/shape.h"
#include "gamedb/text.h"

namespace lu {
namespace {

// One instantiation per class, so each factory is a plain function pointer with no captured state.
template <class Element>
TLUElement* make(TLUElement* parent) {
  return new Element(parent);  // owned by the parent from here on
}

// (parent, child), in the order the pairs are added at start-up.
constexpr std::array<ClassPair, 29> kPairs = {{
    {"TLUDB", "TLUScreen"},     {"TLUDB", "TLUAnim"},         {"TLUScreen", "TLUImage"},
    {"TLUImage", "TLUImage"},   {"TLUScreen", "TLUExScreen"}, {"TLUImage", "TLUExScreen"},
    {"TLUAnim", "TLUAnKey"},    {"TLUAnKey", "TLUImage"},     {"TLUScreen", "TLUExAnim"},
    {"TLUScreen", "TLUAnim"},   {"TLUImage", "TLUExAnim"},    {"TLUImage", "TLUAnim"},
    {"TLUScreen", "TLUEffect"}, {"TLUImage", "TLUEffect"},    {"TLUScreen", "TLUImList"},
    {"TLUImage", "TLUImList"},  {"TLUScreen", "TLUShape"},    {"TLUImage", "TLUShape"},
    {"TLUScreen", "TLUText"},   {"TLUImage", "TLUText"},      {"TLUText", "TLUText"},
    {"TLUShape", "TLUImage"},   {"TLUShape", "TLUExScreen"},  {"TLUShape", "TLUExAnim"},
    {"TLUShape", "TLUAnim"},    {"TLUShape", "TLUEffect"},    {"TLUShape", "TLUImList"},
    {"TLUShape", "TLUShape"},   {"TLUShape", "TLUText"},
}};

// Lists the classes in registration order, then fills each class's allowedParents by walking the
// pairs in order, so parents keep the order of the pairs. For example, TLUText gets TLUScreen,
// TLUImage, TLUText and TLUShape.
std::vector<ElementClass> buildRegistry() {
  // The game root is never made by the factory: it has no allowed parent and the shell creates it.
  std::vector<ElementClass> classes = {
      {"TLUDB", "DB", &TLUDB::propertyTable(), nullptr, {}},
      {"TLUScreen", "Screen", &TLUScreen::propertyTable(), &make<TLUScreen>, {}},
      {"TLUImage", "Image", &TLUImage::propertyTable(), &make<TLUImage>, {}},
      {"TLUExScreen", "ExScreen", &TLUExScreen::propertyTable(), &make<TLUExScreen>, {}},
      {"TLUAnim", "Anim", &TLUAnim::propertyTable(), &make<TLUAnim>, {}},
      {"TLUAnKey", "AnKey", &TLUAnKey::propertyTable(), &make<TLUAnKey>, {}},
      {"TLUExAnim", "ExAnim", &TLUExAnim::propertyTable(), &make<TLUExAnim>, {}},
      {"TLUEffect", "Effect", &TLUEffect::propertyTable(), &make<TLUEffect>, {}},
      {"TLUImList", "ImList", &TLUImList::propertyTable(), &make<TLUImList>, {}},
      {"TLUShape", "Shape", &TLUShape::propertyTable(), &make<TLUShape>, {}},
      {"TLUText", "Text", &TLUText::propertyTable(), &make<TLUText>, {}},
  };
  // Each pair is matched against every class by its child name; a pair whose child is not listed
  // would add nothing.
  for (const ClassPair& pair : kPairs) {
    for (ElementClass& cls : classes) {
      if (cls.name == pair.second) cls.allowedParents.push_back(pair.first);
    }
  }
  return classes;
}

// Built once on first use and never changed afterwards, so the spans and pointers that the
// functions below hand out stay valid.
const std::vector<ElementClass>& registry() {
  static const std::vector<ElementClass> classes = buildRegistry();
  return classes;
}

}  // namespace

// Forces the registry to be built now instead of at the first look-up.
void registerElementClasses() { (void)registry(); }

std::span<const ElementClass> registeredClasses() { return registry(); }

std::span<const ClassPair> allowedClassPairs() { return kPairs; }

// An exact, case-sensitive match on the full class name; null when the name is unknown.
const ElementClass* findElementClass(std::string_view name) {
  for (const ElementClass& cls : registry()) {
    if (cls.name == name) return &cls;
  }
  return nullptr;
}

// Unlike findElementClass, this compares with cp1251EqualNoCase rather than exact equality. The
// first class that matches wins.
const ElementClass* findElementClassByShortName(std::string_view shortName) {
  for (const ElementClass& cls : registry()) {
    if (cp1251EqualNoCase(cls.shortName, shortName)) return &cls;
  }
  return nullptr;
}

// Looks up the child and searches its list of parents. An unknown child class is never allowed,
// and TLUDB, which is no pair's child, can have no parent.
bool isAllowedChild(std::string_view parentClass, std::string_view childClass) {
  const ElementClass* child = findElementClass(childClass);
  if (child == nullptr) return false;
  for (std::string_view parent : child->allowedParents) {
    if (parent == parentClass) return true;
  }
  return false;
}

}  // namespace lu
