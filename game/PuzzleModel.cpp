/*
 * Plays a puzzle level on the rules alone. The model copies the board and deals the launcher and
 * waiting balls through PuzzleDeal; each Shoot resolves one shot, counts it and settles whether
 * the level is cleared, lost or still playing. BoardFault and LevelFault check a level's cells,
 * ball rule, budget and solution. PlayAims replays a list of aims through a fresh model.
 */
#include "game/PuzzleModel.h"

#include <algorithm>

namespace pelloria {

PuzzleModel::PuzzleModel(const Level& level) : deal_(level.balls), shots_(level.shots) {
    board_.Cells().assign(level.cells.begin(), level.cells.end());
    // The launcher is drawn before the waiting ball, both from the starting board. An empty
    // launcher (a random rule on a board with no colours) counts as cleared at once.
    launcher_ = deal_.Draw(ColoursOnBoard());
    waiting_ = deal_.Draw(ColoursOnBoard());
    if (launcher_ == kEmpty) {
        state_ = PuzzleState::kCleared;
    }
}

std::vector<int> PuzzleModel::ColoursOnBoard() const { return ColoursAmong(board_.Cells()); }

bool BottomRowReached(const std::vector<int>& cells) {
    // Only the last kColumns cells, the bottom row, are looked at, so cells must hold at least
    // that many entries.
    return std::any_of(cells.end() - kColumns, cells.end(),
                       [](int cell) { return cell != kEmpty; });
}

bool PuzzleModel::Shoot(int x, int y, ShotTrial* trial) {
    // The bounds are strict, so an aim on the field's edge is refused, the same edge LevelFault
    // uses for solutions.
    const bool inField = x > kFieldLeft && x < kFieldRight && y > kFieldTop && y < kFieldBottom;
    if (state_ != PuzzleState::kPlaying || !inField || launcher_ == kEmpty) {
        return false;
    }
    const ShotTrial shot = TryShot(board_, launcher_, x, y);
    if (trial) {
        *trial = shot;
    }
    ++shotsUsed_;
    // The clear is checked before the loss, so a last shot of the budget that clears the board
    // wins. For example, with a budget of 5, a fifth shot that clears it gives kCleared.
    if (CountBalls(board_) == 0) {
        state_ = PuzzleState::kCleared;
        return true;
    }
    if (BottomRowReached(board_.Cells()) || shotsUsed_ >= shots_) {
        state_ = PuzzleState::kLost;
        return true;
    }
    // The waiting ball moves up only while play goes on; NextLauncher may swap it for a random
    // draw when its colour has left the board. A new waiting ball is then drawn from the board as
    // it now stands.
    launcher_ = deal_.NextLauncher(waiting_, ColoursOnBoard());
    waiting_ = deal_.Draw(ColoursOnBoard());
    return true;
}

std::string BoardFault(const Level& level) {
    FieldRash board;
    board.Cells().assign(level.cells.begin(), level.cells.end());
    const int before = CountBalls(board);
    if (before == 0) {
        return "the board holds no ball";
    }
    // Every cell from row kLevelRows to the end of the field must be empty.
    for (int cell = kLevelRows * kColumns; cell < kCells; ++cell) {
        if (level.cells[static_cast<std::size_t>(cell)] != kEmpty) {
            return "a ball below row " + std::to_string(kLevelRows);
        }
    }
    for (int cell : level.cells) {
        if (cell < kEmpty || cell >= kBlackBall) {
            return "a cell holds no colour a level may use";
        }
    }
    for (int colour : level.balls.list) {
        if (colour < 0 || colour >= kBlackBall) {
            return "the ball list names no colour a level may use";
        }
    }
    if (level.balls.kind == BallRule::Kind::kList &&
        (level.balls.list.empty() || level.balls.list.size() > kMaxListedBalls)) {
        return "the ball list is empty or too long";
    }
    board.DropLoose();
    if (CountBalls(board) != before) {
        return "a ball does not hang from the top row";
    }
    return {};
}

std::string LevelFault(const Level& level) {
    if (std::string fault = BoardFault(level); !fault.empty()) {
        return fault;
    }
    if (level.shots < 1 || level.shots > kMaxShotBudget ||
        level.solution.size() > static_cast<std::size_t>(level.shots)) {
        return "the budget is not 1 to " + std::to_string(kMaxShotBudget) +
               " shots, or is below the solution";
    }
    for (const CellPoint& aim : level.solution) {
        if (aim.x <= kFieldLeft || aim.x >= kFieldRight || aim.y <= kFieldTop ||
            aim.y >= kFieldBottom) {
            return "an aim of the solution lies outside the field";
        }
    }
    return {};
}

PuzzleOutcome PlayAims(const Level& level, const std::vector<CellPoint>& aims) {
    PuzzleModel model(level);
    for (const CellPoint& aim : aims) {
        // Aims after a clear or loss are ignored. An aim outside the field makes Shoot return
        // false without using a shot.
        if (model.State() != PuzzleState::kPlaying) {
            break;
        }
        model.Shoot(aim.x, aim.y);
    }
    return {model.State(), model.ShotsUsed()};
}

} // namespace pelloria
