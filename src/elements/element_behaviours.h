// Installing the element behaviours into a tree: each family of element types registers the factories of
// its classes, so that the game-file reader makes the behaviour classes instead of the bare model. Call
// registerElementBehaviours on a session's root services before its game is loaded.
#pragma once

namespace lu {

class TreeServices;

// Animation, embedded animation and image list.
void registerAnimElements(TreeServices& services);

// Every family.
void registerElementBehaviours(TreeServices& services);

}  // namespace lu
