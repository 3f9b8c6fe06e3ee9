#pragma once

#include "packnames/AssetNames.h"
#include "persist/DailyRecord.h"
#include "persist/KeyBindings.h"
#include "persist/ModeTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

// The player's options: process-wide settings of the running game. The
// options tree is only their stored form.

namespace pelloria {

inline constexpr int kMaxVolume = 9;      // volumes 0..9; 9 only from the system volume
inline constexpr int kSpeedSteps = 9;     // FastSpeed indexes a table of 9 frame intervals
inline constexpr int kVibrationSteps = 9; // VibrationVolume indexes the spring table
inline constexpr int kSlowPace = 0, kNormalPace = 1, kFastPace = 2; // the one switch's paces

// How a Versus match is played: against the computer, or online through the result server in a
// match made here, joined by its code, or found by the quick match.
enum VersusWay { kVersusComputer, kVersusCreate, kVersusJoin, kVersusQuick, kVersusWays };

struct Options {
    int level = kEasyRide;    // a SkillLevel
    int gameType = kStrategy; // a GameMode
    int gameNumber = 0;       // enters the score category
    bool soundOn = true;
    int soundVolume = -1; // -1 until taken from the system volume on a first start
    bool musicOn = true;
    int musicVolume = 3;
    bool vibrationOn = true;
    int vibrationVolume = 2;
    int fastSpeed = 4;
    bool safeMode = false;
    bool autoSave = false;
    bool directSound = true;
    bool fullScreen = true;
    std::string language;  // a catalogue's code, or empty to follow the desktop
    int newGameNeeded = 0; // the new-game flag of game number 0
    std::array<int, assetnames::kSkinnedColours> skins{}; // per colour id
    // Versus matches won and lost against each computer strength (the skill levels).
    std::array<int, kSkillLevels> versusWins{};
    std::array<int, kSkillLevels> versusLosses{};
    // Online Versus matches against other players, kept apart from those against the computer.
    int onlineWins = 0;
    int onlineLosses = 0;
    bool aimGuide = false; // the dotted path to where a shot would stop
    DailyRecord daily;
    bool onlineSeeds = false; // games start from seeds the result server issues
    // No shaking, blinking, fireworks, particles or shards; play and its timing stay alike.
    bool reduceMotion = false;
    // One switch plays: the aim sweeps and a press shoots, the windows' focus
    // moves on by itself and a press chooses; SwitchPace paces both.
    bool oneSwitch = false;
    int switchPace = kNormalPace;
    // Every ball shows its colour's symbol, whatever each colour's own picture.
    bool colourSafe = false;
    int versusWay = kVersusComputer; // a VersusWay
    // The result server whose Versus matches are played; empty for PELLORIA_RESULT_SERVER or
    // the game's own.
    std::string versusServer;
    KeyBindings keys;

    // GameNumber x 100 + Level x 10 + GameType + 1. Every row of the score
    // table stores this number, so neither the formula nor the modes'
    // numbers may change.
    int ScoreCategory() const {
        return gameType == kPuzzle && IsPuzzleCategory(puzzleCategory)
                   ? puzzleCategory
                   : gameNumber * 100 + level * 10 + gameType + 1;
    }
    // The table of the puzzle level last played (PuzzleCategory), 0 before one was;
    // not saved: the game sets it as a level starts.
    int puzzleCategory = 0;
    int puzzleLevel = 0; // its place in its pack, from 1
};

// The picture a colour's balls show: its own choice, or its symbol for colour-safe balls.
inline int ShownSkin(const Options& options, int colour) {
    return options.colourSafe ? assetnames::kSkinSymbol
                              : options.skins[static_cast<std::size_t>(colour)];
}

// The frame interval of a "Game.Options.FastSpeed", from the slowest (30 ms)
// to the fastest (1 ms); a speed out of range counts as the nearest end.
inline int FrameIntervalMs(int speed) {
    constexpr std::array<int, kSpeedSteps> kIntervals{30, 25, 20, 15, 10, 7, 5, 3, 1};
    return kIntervals[std::clamp(speed, 0, kSpeedSteps - 1)];
}

// A volume 0..9 as the players' 0..65535 scale.
inline int VolumeToPlayerScale(int volume) { return volume * 65535 / kMaxVolume; }

} // namespace pelloria
