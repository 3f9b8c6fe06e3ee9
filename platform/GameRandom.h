#pragma once

// The game's random generator: the classic linear congruential generator
// whose exact sequence recordings, replays and tests depend on. Each thread
// has its own state, which starts at 1 and is never reseeded by the game.

namespace pelloria {

inline constexpr int kGameRandMax = 0x7FFF;

// Next value in 0..kGameRandMax from this thread's state.
int GameRand();

// Sets this thread's state (the music thread seeds its own from the clock).
void GameSrand(unsigned seed);

} // namespace pelloria
