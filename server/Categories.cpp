#include "server/Categories.h"

#include "persist/GameMode.h"

namespace pelloria::results {

namespace {

constexpr std::array<const char*, 4> kModeNames{"Strategy", "Arcade", "Sniper", "Marathon"};
constexpr std::array<const char*, 4> kLevelNames{"Easy Ride", "Novice", "Expert", "Master"};

// A Sniper value is the shots of a won game, which the game keeps as 10000000 - shots.
constexpr std::int64_t kMostShots = 9999999;
// Scores are 32-bit in the game; anything near that is no real game.
constexpr std::int64_t kLargestScore = 999999999;

} // namespace

bool IsCategory(int category) { return category >= kFirstCategory && category <= kLastCategory; }

// The game sends 3 * mode + level for levels 1..3 and mode + 13 for level 0.
int ModeOf(int category) { return category >= 13 ? category - 13 : (category - 1) / 3; }

int LevelOf(int category) { return category >= 13 ? 0 : (category - 1) % 3 + 1; }

std::string ModeName(int category) { return kModeNames[ModeOf(category)]; }

std::string LevelName(int category) { return kLevelNames[LevelOf(category)]; }

std::string CategoryTitle(int category) {
    return ModeName(category) + " \u00b7 " + LevelName(category);
}

bool LowerIsBetter(int category) { return ModeOf(category) == kSniper; }

std::string ValueLabel(int category) { return LowerIsBetter(category) ? "shots" : "score"; }

std::int64_t SmallestValue(int) { return 1; }

std::int64_t LargestValue(int category) {
    return LowerIsBetter(category) ? kMostShots : kLargestScore;
}

const std::array<int, 16>& CategoriesInPageOrder() {
    static const std::array<int, 16> order = [] {
        std::array<int, 16> result{};
        std::size_t next = 0;
        for (int mode = 0; mode < 4; ++mode) {
            result[next++] = mode + 13;
            for (int level = 1; level < 4; ++level) {
                result[next++] = 3 * mode + level;
            }
        }
        return result;
    }();
    return order;
}

} // namespace pelloria::results
