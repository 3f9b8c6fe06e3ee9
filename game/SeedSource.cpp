#include "game/SeedSource.h"

#include "platform/GameRandom.h"

#include <chrono>
#include <exception>
#include <random>
#include <utility>

namespace pelloria {

namespace {
// Games start on the main thread; another thread's games draw their own.
thread_local std::optional<GameSeed> offered;
thread_local std::function<std::optional<GameSeed>()> supplied;
// Set once at start, before other threads run.
std::function<std::uint32_t()> offlineDraw;

std::uint32_t SeedFromGameRand() {
    // Three draws of 15 bits cover the 32 bits of the state.
    const auto high = static_cast<std::uint32_t>(GameRand());
    const auto middle = static_cast<std::uint32_t>(GameRand());
    const auto low = static_cast<std::uint32_t>(GameRand());
    return (high << 17) ^ (middle << 2) ^ low;
}
} // namespace

void SetGameSeedSupply(std::function<std::optional<GameSeed>()> supply) {
    supplied = std::move(supply);
}

void OfferGameSeed(const GameSeed& seed) { offered = seed; }

std::optional<GameSeed> OfferedGameSeed() { return offered; }

GameSeed TakeGameSeed() {
    if (offered) {
        const GameSeed seed = *offered;
        offered.reset();
        return seed;
    }
    if (supplied) {
        if (const auto seed = supplied()) {
            return *seed;
        }
    }
    return OfflineGameSeed();
}

GameSeed OfflineGameSeed() {
    return {offlineDraw ? offlineDraw() : SeedFromGameRand(), SeedOrigin::kOffline, 0};
}

void DrawOfflineSeedsWith(std::function<std::uint32_t()> draw) { offlineDraw = std::move(draw); }

std::uint32_t SystemEntropySeed() {
    try {
        std::random_device device; // getrandom, or /dev/urandom
        return static_cast<std::uint32_t>(device());
    } catch (const std::exception&) {
        // No entropy to be had: the clock still differs from launch to launch.
        const auto now = std::chrono::system_clock::now().time_since_epoch().count();
        return static_cast<std::uint32_t>(now ^ (now >> 32));
    }
}

} // namespace pelloria
