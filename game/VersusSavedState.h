#pragma once

#include "game/VersusSide.h"

#include <optional>
#include <string_view>

// The rest of an interrupted Versus match, kept beside the player's board
// (SavedGameState) in the player's options tree: the computer's side, the
// balls on their way to the player, and the match's generators, each under
// a key of its own ("GameVersus.Computer.Launcher", ...).

namespace pelloria {

class ConfigTree;

// "GameVersus.Match.Version" of the keys written today. Older saves kept
// the counters as twelve positional numbers (".Computer.Counts") and the
// generators as four (".Computer.Random"), and still read.
inline constexpr int kVersusStateVersion = 1;
inline constexpr int kMaxComputerClockMs = 10000;
inline constexpr int kMaxMatchShots = 1000000;

struct VersusSavedState {
    VersusSideState computer; // its board, colours, balls, misses, counts and generators
    int pendingForPlayer = 0; // balls the computer sent that have not yet arrived
    int playerSent = 0;
    int playerReceived = 0;
    int computerClock = 0;            // ms until the computer's next move
    std::uint32_t ballsRandom = 1;    // the generator both sides draw their balls from
    std::uint32_t arrivalsRandom = 1; // where the player's arriving balls land
    std::optional<int> playerShots;   // ".Shots": the match's result shows them

    bool operator==(const VersusSavedState&) const = default;
};

void WriteVersusSavedState(ConfigTree& tree, std::string_view recordName,
                           const VersusSavedState& state);

enum class VersusSavedOutcome {
    kRestore, // a whole match, the counters held in range; the side may still not fit its board
    kNone,    // no match stored, or a damaged one: the computer starts again
    kNewer,   // written by a later version: not this game's to read
};

struct VersusSavedRead {
    VersusSavedOutcome outcome = VersusSavedOutcome::kNone;
    VersusSavedState state;
};

// Reads the match back, named keys or the older positional ones. The
// player's counters, the clock and the shots are held in the range the game
// writes; VersusSide::Restore judges the computer's side.
VersusSavedRead ReadVersusSavedState(ConfigTree& tree, std::string_view recordName);

} // namespace pelloria
