// The registry of element classes: their names, short names, property tables, factories and the allowed
// parent-child pairs, in registration order. It fills itself on first use (registerElementClasses() does the
// same explicitly at start-up). Used by CreateChild, the game-file reader, the game-file tools and, later,
// the script binding.
#pragma once

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "gamedb/property.h"

namespace lu {

class TLUElement;

struct ElementClass {
  std::string_view name;       // "TLUImage"
  std::string_view shortName;  // "Image": the name without its leading "TLU"
  const PropertyTable* properties;
  TLUElement* (*create)(TLUElement* parent);
  std::vector<std::string_view> allowedParents;  // in the order the pairs were added
};

using ClassPair = std::pair<std::string_view, std::string_view>;  // (parent, child)

void registerElementClasses();
// TLUDB, TLUScreen, TLUImage, TLUExScreen, TLUAnim, TLUAnKey, TLUExAnim, TLUEffect, TLUImList, TLUShape,
// TLUText.
std::span<const ElementClass> registeredClasses();
std::span<const ClassPair> allowedClassPairs();
// By exact class name (byte for byte); nullptr when no class has it.
const ElementClass* findElementClass(std::string_view name);
// By short name, compared without regard to case.
const ElementClass* findElementClassByShortName(std::string_view shortName);
bool isAllowedChild(std::string_view parentClass, std::string_view childClass);

}  // namespace lu
