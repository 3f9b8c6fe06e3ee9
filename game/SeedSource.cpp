#include "game/SeedSource.h"

#include "platform/GameRandom.h"

namespace pelloria {

namespace {
// Games start on the main thread; another thread's games draw their own.
thread_local std::optional<GameSeed> offered;
thread_local std::function<std::optional<GameSeed>()> supplied;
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
    // Three draws of 15 bits cover the 32 bits of the state.
    const auto high = static_cast<std::uint32_t>(GameRand());
    const auto middle = static_cast<std::uint32_t>(GameRand());
    const auto low = static_cast<std::uint32_t>(GameRand());
    return {(high << 17) ^ (middle << 2) ^ low, SeedOrigin::kOffline, 0};
}

} // namespace pelloria
