// Every family's registration in one call.
#include "elements/element_behaviours.h"

namespace lu {

void registerElementBehaviours(TreeServices& services) { registerAnimElements(services); }

}  // namespace lu
