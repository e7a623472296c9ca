// An animation that counts how often its frame table is rebuilt, for tests of when keys ask for a rebuild;
// installed in a tree through its factory.
#pragma once

#include "gamedb/anim.h"

namespace lu {

class CountingAnim : public TLUAnim {
 public:
  using TLUAnim::TLUAnim;
  void RebuildFrames() override { ++rebuilds; }
  int rebuilds = 0;

  static void installIn(TreeServices& services) {
    services.setFactory("TLUAnim", [](TLUElement* parent) { return new CountingAnim(parent); });
  }
};

}  // namespace lu
