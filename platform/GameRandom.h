#pragma once

#include <cstdint>
#include <utility>

// The game's random generator: the classic linear congruential generator
// whose exact sequence recordings, replays and tests depend on. Each thread
// has its own state, which starts at 1 and is never reseeded by the game.

namespace pelloria {

inline constexpr int kGameRandMax = 0x7FFF;

// The generator itself: state x 214013 + 2531011, result bits 16..30.
class GameRandomState {
public:
    explicit GameRandomState(std::uint32_t seed = 1) : state_(seed) {}
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & kGameRandMax);
    }
    void Seed(std::uint32_t seed) { state_ = seed; }
    std::uint32_t State() const { return state_; }

private:
    std::uint32_t state_;
};

// Next value in 0..kGameRandMax from this thread's state.
int GameRand();

// Sets this thread's state (the music thread seeds its own from the clock).
void GameSrand(unsigned seed);

// The colours of a game come from a stream of their own, seeded when the game
// starts: nothing else draws from it, so the seed alone decides every colour
// and a checker can tell a recording's colours from chosen ones.
int ColourRand();
void ColourSrand(std::uint32_t seed);
std::uint32_t ColourRandState();

} // namespace pelloria

namespace pelloria {

// A uniform random permutation drawn from the game's generator.
template <typename Iterator> void GameShuffle(Iterator first, Iterator last) {
    for (auto count = last - first; count > 1; --count) {
        auto pick = GameRand() % count;
        std::swap(first[count - 1], first[pick]);
    }
}

} // namespace pelloria
