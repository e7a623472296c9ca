// TLUEffect: an element that owns one particle system loaded from the effect file named by EffectFN. Here:
// fields, defaults and property list; the particle system itself comes with the particle subsystem.
#pragma once

#include "gamedb/element.h"

namespace lu {

class TLUEffect : public TLUElement {
 public:
  explicit TLUEffect(TLUElement* parent) : TLUElement(parent) {}
  static const PropertyTable& propertyTable();
  std::string_view className() const override { return "TLUEffect"; }
  const PropertyTable& properties() const override { return propertyTable(); }

  std::string EffectFN;
  double DAnim = 0.0;
  bool Active = false;
  uint32_t hxColor = 0xFFFFFFu;  // mask for the particles' colours
  ScriptText exStart;
};

}  // namespace lu
