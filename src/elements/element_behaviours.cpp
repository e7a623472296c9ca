// Installs every family's element behaviours into one tree.
#include "elements/element_behaviours.h"

namespace lu {

void registerElementBehaviours(TreeServices& services) {
  registerVisualElements(services);
  registerAnimElements(services);
  registerTextElements(services);
}

}  // namespace lu
