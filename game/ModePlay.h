#pragma once

#include "persist/ModeTable.h"

#include <memory>

// The game's own part of each mode, beside its record in persist/ModeTable.h:
// the class that plays it and the one that replays it, its pictures and its
// words in the menu. The same numbers index both.

namespace pelloria {

class Game;
class GameHost;
class ReplayRecorder;

struct ModePlay {
    int titlePicture;  // in the general file: beside the launcher, and over its top 10
    int menuPicture;   // in the general file, or kNoMenuPicture: the menu's check box
    const char* about; // the menu's words on it, for Tr
    std::unique_ptr<Game> (*play)(GameHost& host);
    // Plays back `replay`, whose header names this mode.
    std::unique_ptr<Game> (*replay)(GameHost& host, std::unique_ptr<ReplayRecorder> replay);
};

inline constexpr int kNoMenuPicture = -1;

// The part of `mode`; Strategy's for a number that names no mode.
const ModePlay& PlayOf(int mode);

// "Easy Ride", "Novice", "Expert", "Master" in the player's language, or in
// English; "Easy Ride" for a number that names no level.
const char* SkillLevelName(int level, bool english = false);

} // namespace pelloria
