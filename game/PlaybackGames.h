#pragma once

#include "game/Game.h"
#include "game/ReplayRecorder.h"

#include <memory>

namespace pelloria {

// The game that plays back the replay file of `replay` (its files named) by
// the rules the game was recorded with, not those the player has selected:
// the settings' skill level and game mode become the recording's, as a
// demonstration sets its own, and the screen puts the player's back when
// watching ends. A replay that cannot be read plays nothing.
std::unique_ptr<Game> CreatePlayback(GameHost& host, std::unique_ptr<ReplayRecorder> replay);

// The next Marathon level of a replay being watched, reading on where
// `levelBefore` stopped; the caller starts it as any next level. Null when
// `levelBefore` plays no replay.
std::unique_ptr<Game> CreateNextLevelPlayback(GameHost& host, Game& levelBefore);

} // namespace pelloria
