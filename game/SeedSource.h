#pragma once

#include "game/RecordingFormat.h"

#include <optional>

// Where the next fresh game's seed comes from: one offered for it (a daily
// challenge's, or one the result server issued), else one the game draws
// itself, which makes it an offline game.

namespace pelloria {

// The seed the next fresh game starts from, once.
void OfferGameSeed(const GameSeed& seed);
// The seed offered and not yet taken, if any.
std::optional<GameSeed> OfferedGameSeed();
// Takes the offered seed, or draws an offline one from the game's generator
// (so that a scripted game is the same on every run).
GameSeed TakeGameSeed();

} // namespace pelloria
