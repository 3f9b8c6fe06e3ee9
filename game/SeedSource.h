#pragma once

#include "game/RecordingFormat.h"

#include <cstdint>
#include <functional>
#include <optional>

// Where the next fresh game's seed comes from: one offered for it (a daily
// challenge's, or one the result server issued), else one the game draws
// itself, which makes it an offline game.

namespace pelloria {

// The seed the next fresh game starts from, once.
void OfferGameSeed(const GameSeed& seed);
// The seed offered and not yet taken, if any.
std::optional<GameSeed> OfferedGameSeed();
// Where seeds come from when none is offered (the result server's); empty for none.
void SetGameSeedSupply(std::function<std::optional<GameSeed>()> supply);
// Takes the offered seed, else one from the supply, else draws an offline one:
// from the game's generator (so that a scripted game is the same on every
// run), or from the draw set below.
GameSeed TakeGameSeed();
// A seed the game draws itself.
GameSeed OfflineGameSeed();

// Draws offline seeds from `draw` instead of the game's generator, for every
// thread; an empty function goes back to the generator. A game in a window
// draws from the system, so that each launch deals a board of its own.
void DrawOfflineSeedsWith(std::function<std::uint32_t()> draw);
// 32 bits from the system's entropy.
std::uint32_t SystemEntropySeed();

} // namespace pelloria
