#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The state of an interrupted game, kept in the player's options tree under
// the mode's record name ("GameOrig.Score", "GameTime.Field", ...) after every
// turn, so that the game resumes where it stopped.

namespace pelloria {

class ConfigTree;

inline constexpr int kMaxScore = 999999999;    // the score display's nine digits
inline constexpr int kMaxMissesAllowed = 8;    // the largest refill: 6 colours + 2
inline constexpr int kMaxLevelNumber = 999999; // far past the level where every ball is black
inline constexpr int kColourSlots = 7;         // six colours and the black ball
// ".GameBall" of a state saved before the turn's balls were loaded (while
// a Marathon level label shows): the resumed game loads them as a new turn.
inline constexpr int kNoLauncherBall = -1;
// ".Version" of the keys written today; a save without it is version 0 and
// reads the same. A later version is not this game's to restore.
inline constexpr int kSavedGameVersion = 1;

struct SavedGameState {
    int maxLeft = 0;            // ".MaxLeft": misses allowed
    int left = 0;               // ".Left": misses left
    int score = 0;              // ".Score": the score display's value
    int oldBonus = 0;           // ".OldBonus"
    int colourCount = 6;        // ".ColorLeft": colours in play
    int levelNumber = 0;        // ".BlackBallLevelNumber": Marathon level, 0-based
    std::vector<int> colourIds; // ".ColorsLeft": colour id (0..6) of each slot in play
    // ".GameBall": lowest slot with the launcher ball's picture, or
    // kNoLauncherBall when the state is saved before the balls are loaded.
    std::optional<int> launcherSlot;
    std::optional<int> waitingSlot; // ".WaitBall": the same for the waiting ball
    // ".Field": 272 cells, -1 empty or the lowest slot with the ball's
    // picture (black 6). Empty when the field writes its own key.
    std::vector<int> field;
    // ".RecordLength": the recording's length at this save (ReplayRecorder).
    std::optional<std::int32_t> recordLength;
    // ".RecordCheck": the checksum of those bytes, which tells this game's
    // recording from another's; absent in saves older than it.
    std::optional<std::uint32_t> recordChecksum;
    // ".RecordPartial": 1 when the recording began after the game did.
    bool recordPartial = false;
    bool guideUsed = false; // ".GuideUsed": the aim guide was on at a shot
    // ".ColourStream": the state of the colours' stream, so that the resumed
    // game draws the colours its seed gives; absent in older saves.
    std::optional<std::uint32_t> colourStream;

    bool operator==(const SavedGameState&) const = default;
};

// Writes the keys in their order, ".Version" last. ".GameBall" only with a
// launcher ball, ".WaitBall" only with both balls; keys not written keep
// older values.
void WriteSavedGameState(ConfigTree& tree, std::string_view recordName,
                         const SavedGameState& state);

enum class SavedGameOutcome {
    kRestore,     // the whole state is there and fits: restore the board and balls
    kScoreOnly,   // no level number stored: a fresh board, with the score carried on
    kStartAfresh, // damaged, hostile or without a board: a new game
    kNewer,       // written by a later version: not this game's to restore, nor to replace
};

struct SavedGameRead {
    SavedGameOutcome outcome = SavedGameOutcome::kStartAfresh;
    // Every value held in the range the game itself writes; with kNewer
    // nothing is read and the state is left as constructed.
    SavedGameState state;
};

// Reads the state back for skill level `level` (0..3). Counters, score,
// bonus and level number are held in range; colour lists that do not fit the
// seven slots and a board that is not 272 cells of -1..6 start afresh. With
// kRestore, the tree's ".Field" is exactly what Field::LoadCells restores
// whole, and launcherSlot and waitingSlot are within the colours in play,
// or launcherSlot is kNoLauncherBall and waitingSlot empty.
SavedGameRead ReadSavedGameState(ConfigTree& tree, std::string_view recordName, int level);

} // namespace pelloria
