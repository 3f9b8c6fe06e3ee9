#pragma once

#include <utility>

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

namespace pelloria {

// A uniform random permutation drawn from the game's generator.
template <typename Iterator>
void GameShuffle(Iterator first, Iterator last) {
    for (auto count = last - first; count > 1; --count) {
        auto pick = GameRand() % count;
        std::swap(first[count - 1], first[pick]);
    }
}

} // namespace pelloria
