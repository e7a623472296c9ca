// All element behaviour families, installed together.
#include "elements/element_behaviours.h"

namespace lu {

void registerElementBehaviours(TreeServices& services) { registerTextElements(services); }

}  // namespace lu
