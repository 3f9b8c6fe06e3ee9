#pragma once

#include "field/FieldRash.h"
#include "field/ShotTrial.h"
#include "game/LevelPack.h"
#include "game/PuzzleDeal.h"

#include <vector>

// The rules of a puzzle level, with no screen: the designed board, the
// balls its rule gives, and the shot budget. No rows come down; the level
// is cleared when the board is empty and lost when the budget is spent or
// a ball rests in the bottom row. The board flies, bursts and drops as the
// game's own board does.

namespace pelloria {

enum class PuzzleState { kPlaying, kCleared, kLost };

class PuzzleModel {
public:
    explicit PuzzleModel(const Level& level);

    // Shoots the launcher ball at (x, y); only while playing and inside the field.
    bool Shoot(int x, int y, ShotTrial* trial = nullptr);

    PuzzleState State() const { return state_; }
    const FieldRash& Board() const { return board_; }
    int Launcher() const { return launcher_; }
    int Waiting() const { return waiting_; }
    int ShotsUsed() const { return shotsUsed_; }
    int ShotsLeft() const { return shots_ - shotsUsed_; }
    // The colour ids on the board, lowest first.
    std::vector<int> ColoursOnBoard() const;

private:
    FieldRash board_;
    PuzzleDeal deal_;
    int shots_;
    int shotsUsed_ = 0;
    int launcher_ = kEmpty;
    int waiting_ = kEmpty;
    PuzzleState state_ = PuzzleState::kPlaying;
};

// Whether a ball rests in the bottom row of `cells`: the level is lost.
bool BottomRowReached(const std::vector<int>& cells);

// Why the board and balls of `level` cannot be played (a ball not hanging
// from the top row, no ball at all, a board reaching too deep), empty when
// they can.
std::string BoardFault(const Level& level);
// The same, and a budget and solution that the pack format cannot hold.
std::string LevelFault(const Level& level);

// Plays `aims` on `level`: the state it ends in and the shots it took.
struct PuzzleOutcome {
    PuzzleState state = PuzzleState::kPlaying;
    int shots = 0;
};
PuzzleOutcome PlayAims(const Level& level, const std::vector<CellPoint>& aims);

} // namespace pelloria
