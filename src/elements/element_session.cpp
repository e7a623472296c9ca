// How an element behaviour reaches the running game behind it.
#include "elements/element_session.h"

namespace lu {

GameRoot* gameRootOf(const TLUElement& element) {
  return element.root() != nullptr ? dynamic_cast<GameRoot*>(element.root()) : nullptr;
}

GameSession* sessionOf(const TLUElement& element) {
  GameRoot* root = gameRootOf(element);
  return root != nullptr ? &root->session() : nullptr;
}

}  // namespace lu
