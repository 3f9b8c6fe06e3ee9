#pragma once

#include "persist/GameMode.h"

#include <array>
#include <string_view>

// One record per game mode: what the rules, the stored files, the windows and
// the result server need to know of it. The game's own part of a mode (the
// class that plays it, its pictures, its words in the menu) is in
// game/ModePlay.cpp, keyed by the same numbers. Header only and on the
// standard library alone, so that the result server reads the same names.

namespace pelloria {

// Marks a name for the translators' catalogue where it is only named; the
// game translates it where it shows it. The server takes it as it stands.
constexpr const char* LevelText(const char* english) { return english; }

inline constexpr int kSkillLevels = 4;

struct SkillLevelRecord {
    const char* name;            // shown, and the result server's name of it
    std::string_view switchName; // the command line's
};

// "Game.Options.Level" 0..3.
inline constexpr std::array<SkillLevelRecord, kSkillLevels> kSkillLevelRecords{{
    {LevelText("Easy Ride"), "easy-ride"},
    {LevelText("Novice"), "novice"},
    {LevelText("Expert"), "expert"},
    {LevelText("Master"), "master"},
}};

inline constexpr int kPlayersSpeed = -1;

// What brings new rows down: misses, or a clock that uses up the misses.
enum class RowRule { kMisses, kClock };
// What a pause costs: the waiting ball (and the celebration runs), or nothing.
enum class PauseRule { kCostsWaitingBall, kFree };
// What a game scores: burst triads, chains of bursts and falls, or the shots it took.
enum class ScoreKind { kTriads, kChain, kShots };

struct ModeRecord {
    GameMode number;
    const char* name;            // the result server's name ("Strategy")
    std::string_view switchName; // the command line's ("strategy")
    // The key prefix of the saved game and the stem of the recordings in the
    // players' folders. Stored: never renamed; Strategy and Marathon share one.
    std::string_view recordName;
    RowRule rows;
    // The speed step (0..8, "Game.Options.FastSpeed") everyone plays at, or
    // kPlayersSpeed. A clock mode needs one: its clock stands still while the
    // board moves, so a slow board would give free thinking time.
    int pace;
    PauseRule pause;
    ScoreKind score;
    bool levels;       // a cleared board leads to a harder one, with black balls
    bool demonstrated; // the demonstration plays it (else it plays Strategy)
    bool hasTop10;
    // The game goes on while the player waits (a clock or an opponent), so
    // a pause, a dialog or the loss of focus must stop it.
    bool movesAlone;
    int recordingVersion; // the version a game of it is recorded with
    // The oldest recording version that can hold a game of it: the version the
    // mode came with (0 for the modes older than versioned recordings).
    int firstRecordingVersion = 0;
    // The result server's category for each skill level; 0: none. Its
    // tables are kept by these numbers, so they never change.
    std::array<int, kSkillLevels> resultCategories;
    // Each UTC day has one board of it, the same for everyone (the daily challenge).
    bool daily = false;

    constexpr bool Timed() const { return rows == RowRule::kClock; }
    // The speed step a game of it runs at, not watched, with the player's at `players`.
    constexpr int SpeedFor(int players) const { return pace == kPlayersSpeed ? players : pace; }
    // Sniper's top 10 and results count shots: fewer is better.
    constexpr bool CountsShots() const { return score == ScoreKind::kShots; }
};

// Indexed by the mode's number.
inline constexpr std::array<ModeRecord, 6> kModeRecords{{
    {.number = kStrategy,
     .name = "Strategy",
     .switchName = "strategy",
     .recordName = "GameOrig",
     .rows = RowRule::kMisses,
     .pace = kPlayersSpeed,
     .pause = PauseRule::kCostsWaitingBall,
     .score = ScoreKind::kTriads,
     .levels = false,
     .demonstrated = true,
     .hasTop10 = true,
     .movesAlone = false,
     .recordingVersion = 3, // with the seed of its colours
     .resultCategories = {13, 1, 2, 3},
     .daily = true},
    {.number = kArcade,
     .name = "Arcade",
     .switchName = "arcade",
     .recordName = "GameTime",
     .rows = RowRule::kClock,
     .pace = 4,
     .pause = PauseRule::kCostsWaitingBall,
     .score = ScoreKind::kTriads,
     .levels = false,
     .demonstrated = false,
     .hasTop10 = true,
     .movesAlone = true,
     .recordingVersion = 3, // with the seed of its colours
     .resultCategories = {14, 4, 5, 6}},
    {.number = kSniper,
     .name = "Sniper",
     .switchName = "sniper",
     .recordName = "GameSniper",
     .rows = RowRule::kMisses,
     .pace = kPlayersSpeed,
     .pause = PauseRule::kCostsWaitingBall,
     .score = ScoreKind::kShots,
     .levels = false,
     .demonstrated = false,
     .hasTop10 = true,
     .movesAlone = false,
     .recordingVersion = 3, // with the seed of its colours
     .resultCategories = {15, 7, 8, 9},
     .daily = true},
    {.number = kMarathon,
     .name = "Marathon",
     .switchName = "marathon",
     .recordName = "GameOrig", // shared with Strategy
     .rows = RowRule::kMisses,
     .pace = kPlayersSpeed,
     .pause = PauseRule::kFree,
     .score = ScoreKind::kChain,
     .levels = true,
     .demonstrated = true,
     .hasTop10 = true,
     .movesAlone = false,
     .recordingVersion = 3, // with the seed of its colours
     .resultCategories = {16, 10, 11, 12}},
    {.number = kVersus,
     .name = "Versus",
     .switchName = "versus",
     .recordName = "GameVersus",
     .rows = RowRule::kMisses,
     .pace = kPlayersSpeed,
     .pause = PauseRule::kCostsWaitingBall,
     .score = ScoreKind::kTriads,
     .levels = false,
     .demonstrated = false,
     .hasTop10 = false,
     .movesAlone = true,
     .recordingVersion = 2, // it records the computer's side too
     .firstRecordingVersion = 2,
     .resultCategories = {0, 0, 0, 0}},
    // The skill level plays no part: a level's board, balls and budget are its own.
    {.number = kPuzzle,
     .name = "Puzzle",
     .switchName = "puzzle",
     .recordName = "GamePuzzle",
     .rows = RowRule::kMisses, // none come: the board is the level's
     .pace = kPlayersSpeed,
     .pause = PauseRule::kFree,
     .score = ScoreKind::kShots,
     .levels = false,
     .demonstrated = false,
     .hasTop10 = true,
     .movesAlone = false,
     .recordingVersion = 4, // with the level played
     .firstRecordingVersion = 4,
     .resultCategories = {0, 0, 0, 0}},
}};

inline constexpr int kModeCount = static_cast<int>(kModeRecords.size());

// A puzzle level's results have a table of their own per pack: its category
// is this plus a number drawn from the pack's name and the level, far above
// the other modes' categories and lists.
inline constexpr int kFirstPuzzleCategory = 1'000'000'000;
inline constexpr int kPuzzleCategorySpan = 1'000'000'000;
constexpr bool IsPuzzleCategory(int category) {
    return category >= kFirstPuzzleCategory &&
           category - kFirstPuzzleCategory < kPuzzleCategorySpan;
}

constexpr bool IsGameMode(int mode) { return mode >= 0 && mode < kModeCount; }
constexpr bool IsSkillLevel(int level) { return level >= 0 && level < kSkillLevels; }

// The record of `mode`; Strategy's for a number that names no mode.
constexpr const ModeRecord& ModeOf(int mode) {
    return kModeRecords[static_cast<std::size_t>(IsGameMode(mode) ? mode : kStrategy)];
}

// The English name of `level`; "Easy Ride" for a number that names none.
constexpr const char* SkillLevelEnglish(int level) {
    return kSkillLevelRecords[static_cast<std::size_t>(IsSkillLevel(level) ? level : kEasyRide)]
        .name;
}

namespace modetable {

constexpr bool NumbersInPlace() {
    for (int mode = 0; mode < kModeCount; ++mode) {
        if (kModeRecords[static_cast<std::size_t>(mode)].number != mode) {
            return false;
        }
    }
    return true;
}

// No result category is used twice: the server tells the modes apart by it.
constexpr bool CategoriesApart() {
    for (const ModeRecord& a : kModeRecords) {
        for (int category : a.resultCategories) {
            int seen = 0;
            for (const ModeRecord& b : kModeRecords) {
                for (int other : b.resultCategories) {
                    seen += category != 0 && other == category;
                }
            }
            if (seen > 1) {
                return false;
            }
        }
    }
    return true;
}

static_assert(NumbersInPlace(), "a mode's record stands at its number");
static_assert(CategoriesApart(), "each result category belongs to one mode and level");

} // namespace modetable

} // namespace pelloria
