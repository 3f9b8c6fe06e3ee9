#pragma once

#include "persist/ModeTable.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The server's categories, one per skill level of each mode that keeps a
// top 10, numbered and named as the game's table of modes has them.

namespace pelloria::results {

inline constexpr int kFirstCategory = 1;
inline constexpr int kLastCategory = [] {
    int last = kFirstCategory;
    for (const ModeRecord& mode : kModeRecords) {
        last = std::max(
            last, *std::max_element(mode.resultCategories.begin(), mode.resultCategories.end()));
    }
    return last;
}();

bool IsCategory(int category);

// Each category keeps its rows in lists apart: the results sent the old way as a scrambled
// line, which nobody checked (stored under the category's own number, as they always were),
// the games the server replayed on a seed nobody could pick, which are ranked, and the games
// it replayed on a seed the game picked itself, offline.
enum class ListKind { kUnchecked = 0, kRanked = 1, kOffline = 2 };
inline constexpr int kListStride = 100;
constexpr int ListNumber(int category, ListKind kind) {
    return category + kListStride * static_cast<int>(kind);
}
constexpr int CategoryOfList(int list) { return list % kListStride; }
// The daily challenge keeps one list per category and day (days since 1970), above the others.
inline constexpr int kFirstDailyList = 1'000'000;
constexpr int DailyListNumber(int category, std::int64_t day) {
    return kFirstDailyList + static_cast<int>(day) * kListStride + category;
}

// The game mode and skill level of a category (IsCategory).
int ModeOf(int category);
int LevelOf(int category);

std::string ModeName(int category);
std::string LevelName(int category);
// "Sniper · Expert".
std::string CategoryTitle(int category);

// Sniper counts the shots a cleared board took: fewer is better there, more everywhere else.
// Also of a list's number.
bool LowerIsBetter(int category);

// "shots" or "score".
std::string ValueLabel(int category);

// The values a real game can send in the category.
std::int64_t SmallestValue(int category);
std::int64_t LargestValue(int category);

// The categories in the order the pages list them: by mode, then from "Easy Ride" to "Master".
const std::vector<int>& CategoriesInPageOrder();

} // namespace pelloria::results
