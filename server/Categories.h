#pragma once

#include <array>
#include <cstdint>
#include <string>

// The server's sixteen categories, named by game mode and skill level as the game names them.

namespace pelloria::results {

inline constexpr int kFirstCategory = 1;
inline constexpr int kLastCategory = 16;

bool IsCategory(int category);

// 0 Strategy, 1 Arcade, 2 Sniper, 3 Marathon.
int ModeOf(int category);
// 0 "Easy Ride", 1 "Novice", 2 "Expert", 3 "Master".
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
const std::array<int, 16>& CategoriesInPageOrder();

} // namespace pelloria::results
