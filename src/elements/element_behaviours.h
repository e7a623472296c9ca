// Installing the element behaviours into a tree: each family of element types registers the factories of
// its classes, so that a game read into that tree is made of living elements rather than plain model
// objects. Whoever makes a session that plays calls registerElementBehaviours before loading the game.
#pragma once

namespace lu {

class TreeServices;

// Every family's behaviours.
void registerElementBehaviours(TreeServices& services);

// The text element.
void registerTextElements(TreeServices& services);

}  // namespace lu
