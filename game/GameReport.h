#pragma once

#include "game/GameCounters.h"
#include "game/RecordingFormat.h"

#include <optional>

namespace pelloria {

// The computer's side of a Versus match, and what went each way.
struct VersusReport : VersusCounters {
    bool computer = false; // a computer side plays (not yet when the match is being set up)
};

// What the program around the game screen may know of the game on it: its
// counters, its board and where its turn stands, copied out, so that nothing
// outside the game's folder holds on to a game object or looks into its
// classes.
struct GameReport : GameCounters {
    // Tells one game object from the next; nothing to follow.
    const void* id = nullptr;
    bool guideUsed = false;
    GameSeed seed{}; // of the game's colours, and where it came from
    // Where the turn stands.
    bool settling = false;    // a demonstration's board still settling
    bool celebrating = false; // the end's celebration shows
    bool finished = false;    // over, the result not yet taken
    bool viewIdle = false;    // the board plays no animation
    bool paused = false;
    std::optional<int> launcherColour; // the colour id of the ball ready to shoot
    // A recording being watched: whether it has played to its end.
    bool watchesRecording = false;
    bool recordingOver = false;
    std::optional<VersusReport> versus;
};

// The player won the game: a Versus match by its outcome (also when the
// computer's board filled up first), any other by a board with no coloured
// ball left.
bool PlayerWon(const GameReport& report);

} // namespace pelloria
