// The balls that go each way in a Versus match, seen from the player's board:
// the rules the window's game, its replay and the check of a recording share.

#include "game/VersusDuel.h"
#include "field/FieldRash.h"
#include "game/VersusSavedState.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

constexpr std::uint32_t kSeed = 42;
constexpr int kLevel = 2;
constexpr CellPoint kStraightUp{288, 300}; // up the launcher's column, 8

int Cell(int column, int row) { return row * kColumns + column; }

// The player's board, plain, with what the match did to it.
class Home final : public VersusHome {
public:
    explicit Home(std::vector<int> cells) { board.Cells() = std::move(cells); }
    Field& HomeBoard() override { return board; }
    int HomeColours() const override { return 6; }
    int HomeColourId(int slot) const override { return slot; }
    bool HomeReady() const override { return ready; }
    void HomeBuried() override { buried = true; }
    void BallLanded(int cell, int slot) override { landed.push_back({cell, slot}); }
    void Noted(const VersusEvent& event) override { noted.push_back(event); }

    FieldRash board;
    bool ready = false;
    bool buried = false;
    std::vector<ArrivedBall> landed;
    std::vector<VersusEvent> noted;
};

// The colour the other side's launcher starts with in a kSeed match.
int OtherLauncher() {
    VersusDuel duel;
    duel.Begin(kSeed, std::vector<int>(kCells, kEmpty), kLevel);
    return duel.Computer()->Launcher();
}

// A pair of `colour` hanging at column 8 holding six balls of another colour
// along row 1, and a block of a third colour that keeps the board from clearing.
std::vector<int> HangingBoard(int colour) {
    std::vector<int> cells(kCells, kEmpty);
    cells[Cell(8, 0)] = cells[Cell(8, 1)] = colour;
    for (int i = 0; i < 6; ++i) {
        cells[Cell(9 + i, 1)] = (colour + 1) % 6;
    }
    for (int column = 0; column < 4; ++column) {
        cells[Cell(column, 0)] = (colour + 2) % 6;
    }
    return cells;
}

TEST(VersusDuel, AShotOfEitherSideSendsTheBallsFallingBeyondTheFirstTwo) {
    const std::vector<int> cells = HangingBoard(OtherLauncher());
    VersusDuel duel;
    Home home(cells);
    duel.Begin(kSeed, cells, kLevel);
    // The player's ball of the pair's colour lands under it: three burst, six fall.
    EXPECT_EQ(duel.PlayerShotLands(home.board, OtherLauncher(), Cell(8, 2)), 4);
    EXPECT_EQ(duel.PlayerSent(), 4);
    EXPECT_EQ(duel.Computer()->Pending(), 4);
    EXPECT_EQ(home.board.Cells(), cells) << "the player's board is not touched";

    const VersusShot shot = duel.ComputerShoots(home, kStraightUp);
    EXPECT_EQ(shot.sent, 4);
    EXPECT_EQ(duel.PendingForPlayer(), 4);
    EXPECT_EQ(home.noted, (std::vector<VersusEvent>{{VersusEventKind::kComputerShoots, 288, 300}}));
}

TEST(VersusDuel, RecordedStepsWaitForThePlayersTurn) {
    const std::vector<int> cells = HangingBoard(OtherLauncher());
    VersusDuel duel;
    Home home(cells);
    duel.Begin(kSeed, cells, kLevel);
    duel.PlayerShotLands(home.board, OtherLauncher(), Cell(8, 2)); // 4 for the computer
    duel.ComputerShoots(home, kStraightUp);                        // 4 for the player
    home.noted.clear();

    struct Case {
        VersusEvent event;
        bool ready;
        bool played;
        int pendingForPlayer; // after the step
        int computerPending;
    };
    const VersusEvent playerTakes{VersusEventKind::kPlayerTakes, 3, 0};
    const VersusEvent computerTakesMore{VersusEventKind::kComputerTakes, 9, 0};
    const VersusEvent computerTakes{VersusEventKind::kComputerTakes, 1, 0};
    for (const Case& c : {
             Case{playerTakes, false, false, 4, 4},       // the player's shot still flies
             Case{playerTakes, true, true, 1, 4},         // three land
             Case{computerTakesMore, false, false, 1, 4}, // more than were sent yet
             Case{computerTakes, false, true, 1, 3},      // as many as were sent: at once
             Case{computerTakesMore, true, true, 1, 0},   // at the turn, what there is
         }) {
        home.ready = c.ready;
        EXPECT_EQ(duel.PlayRecorded(home, c.event), c.played);
        EXPECT_EQ(duel.PendingForPlayer(), c.pendingForPlayer);
        EXPECT_EQ(duel.Computer()->Pending(), c.computerPending);
    }
    EXPECT_EQ(duel.PlayerReceived(), 3);
    ASSERT_EQ(home.landed.size(), 3u);
    for (const ArrivedBall& ball : home.landed) {
        EXPECT_EQ(home.board.Cells()[ball.cell], ball.colour) << "on the board before it shows";
    }
    EXPECT_FALSE(home.buried);
}

TEST(VersusDuel, ABallLandingOnTheBottomRowBuriesThePlayer) {
    std::vector<int> cells(kCells, kEmpty);
    for (int i = 0; i < (kRows - 1) * kColumns; ++i) {
        cells[i] = i / kColumns % 2; // rows 0..14 full
    }
    // The other side starts on the hanging board, so that its shot sends.
    VersusDuel duel;
    Home home(cells);
    duel.Begin(kSeed, HangingBoard(OtherLauncher()), kLevel);
    duel.ComputerShoots(home, kStraightUp);
    home.ready = true;
    duel.LetBallsArrive(home, 1);
    EXPECT_TRUE(home.buried);
    EXPECT_EQ(duel.PlayerReceived(), 1);
}

TEST(VersusDuel, TheOtherBoardsEndWaitsForThePlayersShotToRest) {
    struct Case {
        bool otherEnded; // the other side's board reached the bottom
        bool ownEnd, ownWon, ready;
        int outcome;
        bool otherBoard;
    };
    for (const Case& c : {
             Case{false, false, false, true, 0, false}, Case{false, true, true, false, 1, false},
             Case{false, true, false, false, -1, false},
             Case{true, false, false, false, 0, false}, // the player's shot under way
             Case{true, false, false, true, 1, true},
             Case{true, true, false, false, 1, true}, // its end stands over the player's own
         }) {
        VersusDuel duel;
        duel.Begin(kSeed, std::vector<int>(kCells, kEmpty), kLevel);
        if (c.otherEnded) {
            VersusSavedState match;
            duel.Save(match);
            match.computer.cells.assign(kCells, kEmpty);
            match.computer.cells[Cell(0, 0)] = 0;
            match.computer.cells[Cell(0, kRows - 1)] = 0;
            ASSERT_TRUE(duel.Computer()->Restore(match.computer));
            duel.Restore(match);
        }
        const VersusVerdict verdict = duel.Verdict(c.ownEnd, c.ownWon, c.ready);
        EXPECT_EQ(verdict.outcome, c.outcome);
        EXPECT_EQ(verdict.otherBoard, c.otherBoard);
    }
}

} // namespace
} // namespace pelloria
