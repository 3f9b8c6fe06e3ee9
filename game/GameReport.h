#pragma once

#include "game/RecordingFormat.h"

#include <array>
#include <optional>
#include <vector>

namespace pelloria {

// The computer's side of a Versus match, and what went each way.
struct VersusReport {
    int outcome = 0;       // > 0 the player won, < 0 the computer, 0 still on
    bool computer = false; // a computer side plays (not yet when the match is being set up)
    int computerShots = 0;
    std::array<int, 2> sent{};     // the player's first
    std::array<int, 2> received{}; // the player's first
    std::vector<int> computerBoard;
};

// What the program around the game screen may know of the game on it: its
// counters, its board and where its turn stands, copied out, so that nothing
// outside the game's folder holds on to a game object or looks into its
// classes.
struct GameReport {
    // Tells one game object from the next; nothing to follow.
    const void* id = nullptr;
    int mode = 0;
    int level = 0;
    int levelNumber = 0;
    int score = 0;
    int bonus = 0;
    int shots = 0;
    int missesLeft = 0;
    int missesAllowed = 0;
    int colours = 0;
    int coloursRemoved = 0;
    int bursts = 0;
    int falls = 0;
    int rowsPushed = 0;
    bool guideUsed = false;
    GameSeed seed{};        // of the game's colours, and where it came from
    std::vector<int> board; // the cells, row by row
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
