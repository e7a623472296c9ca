// The behaviour of every element type in a running game, installed as the factories of one tree: whoever
// makes a game session that should play (the shell, tests) calls registerElementBehaviours on its root's
// services before the game is read. Each family of element types registers through its own function.
#pragma once

namespace lu {

class TreeServices;

// Every family below.
void registerElementBehaviours(TreeServices& services);

// Image, screen and embedded screen, shape, effect.
void registerVisualElements(TreeServices& services);

// Animation, embedded animation and image list.
void registerAnimElements(TreeServices& services);

// The text element.
void registerTextElements(TreeServices& services);

}  // namespace lu
