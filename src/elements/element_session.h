// How an element behaviour reaches the services of its game: through its root, which in a running game is
// the session's GameRoot. In the file tools the root is a plain TLUDB and there is no session; behaviours
// then draw nothing and load nothing, but their model values still work.
#pragma once

#include "gamedb/element.h"
#include "runtime/game_root.h"
#include "runtime/game_session.h"

namespace lu {

// The game root of `element`'s tree, or null when that root is not a running game's.
GameRoot* gameRootOf(const TLUElement& element);
// The session of the game `element` belongs to, or null when its root is not a running game's root.
GameSession* sessionOf(const TLUElement& element);

}  // namespace lu
