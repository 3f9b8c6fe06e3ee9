/*
 * Runs one side of a Versus match: a board, the colours still in play, the launcher and waiting
 * balls, the misses left, and two generators. ballRandom_ gives the launcher balls; rowRandom_
 * gives new rows and arriving balls. Shoot plays the launcher ball, then prunes colours, counts a
 * miss, fills rows and checks for an end, and only then advances the balls. Receive and
 * TakeArrivals let the other side's balls land. Save and Restore turn the side into a
 * VersusSideState and back, and the free functions draw and place balls on plain cells.
 */
#include "game/VersusSide.h"

#include "game/MissRule.h"
#include "persist/GameMode.h"

#include <algorithm>

namespace pelloria {

int BallsSent(const ShotTrial& trial) {
    // Only a shot that burst a group sends anything, and the first two of its fallen balls stay
    // home: 5 fallen send 3, 2 fallen send 0, and a shot with no burst sends 0 whatever fell.
    return trial.burst > 0 ? std::max(0, trial.fallen - 2) : 0;
}

// Makes one draw per cell of the first kStartRows rows, in cell order, each taken modulo
// `colours`; the other cells stay empty, so equal seeds give equal boards.
std::vector<int> VersusStartBoard(std::uint32_t seed, int colours) {
    GameRandomState random(seed);
    std::vector<int> cells(kCells, kEmpty);
    for (int i = 0; i < kStartRows * kColumns; ++i) {
        cells[i] = random.Next() % colours;
    }
    return cells;
}

VersusSide::VersusSide(const std::vector<int>& startCells, int level, VersusSeeds seeds)
    : level_(level), ballRandom_(seeds.balls), rowRandom_(seeds.rows) {
    board_.Cells() = startCells;
    // A shorter start board is padded with empty cells and a longer one is cut, so the board holds
    // kCells.
    board_.Cells().resize(kCells, kEmpty);
    colours_.Reset(StartColours(level));
    missesAllowed_ = StartingMisses(level);
    missesLeft_ = missesAllowed_;
    // The launcher is drawn before the waiting ball, both from ballRandom_, so sides built from
    // the same seeds and level start with the same pair.
    launcher_ = DrawBall();
    waiting_ = DrawBall();
}

VersusSide::VersusSide(const VersusSide& other)
    : level_(other.level_), ballRandom_(other.ballRandom_), rowRandom_(other.rowRandom_),
      colours_(other.colours_), launcher_(other.launcher_), waiting_(other.waiting_),
      missesLeft_(other.missesLeft_), missesAllowed_(other.missesAllowed_), shots_(other.shots_),
      sent_(other.sent_), received_(other.received_), pending_(other.pending_),
      state_(other.state_) {
    board_.CopyCells(other.board_);
}

// The values follow VersusSideState's field order. Neither the level nor the side's state is
// saved; Restore works the state out from the board.
VersusSideState VersusSide::Save() const {
    return {board_.Cells(),
            colours_.InPlay(),
            launcher_,
            waiting_,
            missesLeft_,
            missesAllowed_,
            shots_,
            sent_,
            received_,
            pending_,
            ballRandom_.State(),
            rowRandom_.State()};
}

bool VersusSide::Restore(const VersusSideState& state) {
    const auto isColour = [](int value) { return value >= 0 && value < kBlackBall; };
    // Every check runs before anything is written, so a false answer leaves the side as it was. A
    // colour is 0 up to kBlackBall - 1, and cells may also be kEmpty. The colour list holds 1 to 6
    // entries, both miss counts are at least 1, the counters are non-negative, and at most kCells
    // balls may be pending.
    const bool fits = state.cells.size() == static_cast<std::size_t>(kCells) &&
                      std::all_of(state.cells.begin(), state.cells.end(),
                                  [&](int value) { return value == kEmpty || isColour(value); }) &&
                      !state.colours.empty() && state.colours.size() <= 6 &&
                      std::all_of(state.colours.begin(), state.colours.end(), isColour) &&
                      isColour(state.launcher) && isColour(state.waiting) &&
                      state.missesLeft >= 1 && state.missesAllowed >= 1 && state.shots >= 0 &&
                      state.sent >= 0 && state.received >= 0 && state.pending >= 0 &&
                      state.pending <= kCells;
    if (!fits) {
        return false;
    }
    board_.Cells() = state.cells;
    // The slots are cleared, then set in saved order, and only then given their count, so slot i
    // answers the saved colour i again.
    colours_.Reset(0);
    for (std::size_t slot = 0; slot < state.colours.size(); ++slot) {
        colours_.SetColour(static_cast<int>(slot), state.colours[slot]);
    }
    colours_.SetCount(static_cast<int>(state.colours.size()));
    launcher_ = state.launcher;
    waiting_ = state.waiting;
    missesLeft_ = state.missesLeft;
    missesAllowed_ = state.missesAllowed;
    shots_ = state.shots;
    sent_ = state.sent;
    received_ = state.received;
    pending_ = state.pending;
    // Seeding with the saved states lets each generator carry on where the saved side stopped.
    ballRandom_.Seed(state.ballRandom);
    rowRandom_.Seed(state.rowRandom);
    // A restored board may already be won or lost, and CheckEnd settles that at once.
    state_ = SideState::kPlaying;
    CheckEnd();
    return true;
}

int VersusSide::DrawBall() {
    // The slot is drawn even with no colour in play, so ballRandom_ moves one step per ball; such
    // a ball is kEmpty.
    const int slot = DrawSlot(ballRandom_, colours_.Count());
    return colours_.Count() == 0 ? kEmpty : colours_.ColourOf(slot);
}

int VersusSide::RandomColourInPlay() {
    // Works like DrawBall but on rowRandom_; with no colour in play it answers colour 0 rather
    // than kEmpty.
    const int slot = DrawSlot(rowRandom_, colours_.Count());
    return colours_.Count() == 0 ? 0 : colours_.ColourOf(slot);
}

VersusShot VersusSide::Shoot(int x, int y) {
    VersusShot shot;
    // Outside play a shot changes nothing, not even the shot count.
    if (state_ != SideState::kPlaying) {
        return shot;
    }
    ++shots_;
    shot.trial = TryShot(board_, launcher_, x, y);
    shot.sent = pelloria::BallsSent(shot.trial);
    sent_ += shot.sent;
    // Colours gone from the board are pruned before a miss is counted.
    PruneColours();
    if (shot.trial.burst == 0) {
        CountMiss();
    }
    // This is read after pruning and miss counting may have pushed rows down, and before FillRows
    // runs.
    shot.rowsAdded = board_.rowsAdded;
    if (board_.FillRows([this] { return RandomColourInPlay(); })) {
        board_.DropLoose();
    }
    CheckEnd();
    // The balls advance even when CheckEnd has just ended the side, so ballRandom_ keeps to one
    // draw per shot.
    launcher_ = waiting_;
    waiting_ = DrawBall();
    return shot;
}

void VersusSide::PruneColours() {
    std::vector<int> present;
    // Prune is asked only when the board shows fewer colours than are in play; when it answers
    // true, rows come down.
    if (board_.ColoursPresent(present) < colours_.Count() && colours_.Prune(present, waiting_)) {
        AddRows();
    }
}

void VersusSide::CountMiss() {
    // The call is qualified because the member of the same name would hide the free function.
    pelloria::CountMiss(
        missesLeft_, missesAllowed_, level_, [this] { AddRows(); },
        [this] { return colours_.Count(); });
}

void VersusSide::AddRows() {
    board_.PushRowsDown(
        RowsForColours(level_, colours_.Count())); // balls pushed past the bottom are lost
}

void VersusSide::CheckEnd() {
    bool won = false;
    if (board_.EndTest(won)) {
        state_ = won ? SideState::kWon : SideState::kLost;
    }
}

// Scans up from the bottom row. An occupied cell stops the ball just below it, or gives -1 when
// the occupied cell is in the bottom row. An empty top row keeps the ball there, and a filled
// north-west or north-east neighbour stops it in the current row. For example, column 3 whose
// lowest filled cell is in row 5, with no filled diagonal neighbour lower down, answers 6 *
// kColumns + 3. A wrong board size or column also gives -1.
int StickCell(const std::vector<int>& cells, int column) {
    if (cells.size() != static_cast<std::size_t>(kCells) || column < 0 || column >= kColumns) {
        return -1;
    }
    for (int row = kRows - 1; row >= 0; --row) {
        if (cells[row * kColumns + column] != kEmpty) {
            return row + 1 < kRows ? (row + 1) * kColumns + column : -1;
        }
        if (row == 0) {
            return column;
        }
        for (int direction : {1, 2}) { // north-west, north-east
            const CellPoint above = Neighbour(column, row, direction);
            if (OnBoard(above.x, above.y) && cells[above.y * kColumns + above.x] != kEmpty) {
                return row * kColumns + column;
            }
        }
    }
    return column;
}

int DrawSlot(GameRandomState& random, int colours) {
    // One value is always drawn, even with no colour; for example, a draw of 14 with 4 colours
    // gives slot 2.
    const int value = random.Next();
    return colours > 0 ? value % colours : 0;
}

Landing NextLanding(GameRandomState& random, const std::vector<int>& cells, int colours) {
    // The column is drawn before the slot, two values per ball, so sides on the same sequence land
    // alike.
    const int column = random.Next() % kColumns;
    const int slot = DrawSlot(random, colours);
    return {StickCell(cells, column), slot};
}

std::vector<ArrivedBall> VersusSide::TakeArrivals(int count) {
    std::vector<ArrivedBall> arrived;
    // Stops when the count runs out, nothing is pending, or the side has ended. received_ also
    // counts the ball that finds its column full.
    for (; pending_ > 0 && count > 0 && state_ == SideState::kPlaying; --pending_, --count) {
        const Landing landing = NextLanding(rowRandom_, board_.Cells(), colours_.Count());
        ++received_;
        if (landing.cell < 0) {
            state_ = SideState::kLost; // the column is full to the bottom
            break;
        }
        const int colour = colours_.Count() == 0 ? 0 : colours_.ColourOf(landing.slot);
        board_.Cells()[landing.cell] = colour;
        arrived.push_back({landing.cell, colour});
        CheckEnd();
    }
    // Once the side has ended, balls still on their way are dropped.
    if (state_ != SideState::kPlaying) {
        pending_ = 0;
    }
    return arrived;
}

} // namespace pelloria
