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

// The game mode and skill level of a category (IsCategory).
int ModeOf(int category);
int LevelOf(int category);

std::string ModeName(int category);
std::string LevelName(int category);
// "Sniper · Expert".
std::string CategoryTitle(int category);

// Sniper counts the shots a cleared board took: fewer is better there, more everywhere else.
bool LowerIsBetter(int category);

// "shots" or "score".
std::string ValueLabel(int category);

// The values a real game can send in the category.
std::int64_t SmallestValue(int category);
std::int64_t LargestValue(int category);

// The categories in the order the pages list them: by mode, then from "Easy Ride" to "Master".
const std::vector<int>& CategoriesInPageOrder();

} // namespace pelloria::results
