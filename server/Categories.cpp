/*
 * Answers questions about result categories by searching the game's table of modes, where each
 * category is a nonzero entry of one mode's resultCategories at one skill level. Every lookup
 * walks the table from the start; only the page order is built once and kept.
 */
#include "server/Categories.h"

namespace pelloria::results {

namespace {

// A Sniper value is the shots of a won game, which the game keeps as 10000000 - shots.
constexpr std::int64_t kMostShots = 9999999;
// Scores are 32-bit in the game; anything near that is no real game.
constexpr std::int64_t kLargestScore = 999999999;

// A mode of -1 marks a number that no mode lists; level is then 0.
struct Place {
    int mode = -1; // none
    int level = 0;
};

// Finds the first mode and level whose entry equals the category; 0 never matches, since it marks
// a level that keeps no list.
constexpr Place PlaceOf(int category) {
    for (const ModeRecord& mode : kModeRecords) {
        for (int level = 0; level < kSkillLevels; ++level) {
            if (category != 0 &&
                mode.resultCategories[static_cast<std::size_t>(level)] == category) {
                return {mode.number, level};
            }
        }
    }
    return {};
}

const ModeRecord& RecordOf(int category) { return ::pelloria::ModeOf(ModeOf(category)); }

} // namespace

bool IsCategory(int category) { return PlaceOf(category).mode >= 0; }

int ModeOf(int category) { return PlaceOf(category).mode; }

int LevelOf(int category) { return PlaceOf(category).level; }

std::string ModeName(int category) { return RecordOf(category).name; }

std::string LevelName(int category) { return SkillLevelEnglish(LevelOf(category)); }

std::string CategoryTitle(int category) {
    return ModeName(category) + " \u00b7 " + LevelName(category);
}

// Also takes list numbers: CategoryOfList keeps the last two digits, so daily list 1000000 +
// day·100 + 5 and ranked list 105 both rank like category 5.
bool LowerIsBetter(int category) {
    return IsPuzzleCategory(category) || RecordOf(CategoryOfList(category)).CountsShots();
}

std::string ValueLabel(int category) { return LowerIsBetter(category) ? "shots" : "score"; }

std::int64_t SmallestValue(int) { return 1; }

std::int64_t LargestValue(int category) {
    return LowerIsBetter(category) ? kMostShots : kLargestScore;
}

const std::vector<int>& CategoriesInPageOrder() {
    static const std::vector<int> order = [] {
        std::vector<int> result;
        for (const ModeRecord& mode : kModeRecords) {
            for (int category : mode.resultCategories) {
                if (category != 0) {
                    result.push_back(category);
                }
            }
        }
        return result;
    }();
    return order;
}

} // namespace pelloria::results
