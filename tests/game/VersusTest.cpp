// The Versus rules on two boards without a screen, and the computer players.

#include "game/ComputerPlayer.h"
#include "game/VersusContest.h"
#include "game/VersusMatch.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

constexpr std::uint32_t kSeed = 42;
constexpr int kStraightUpX = 288; // a shot straight up the launcher's column
constexpr int kStraightUpY = 300;

int Cell(int column, int row) { return row * kColumns + column; }

// The colour the launcher of every side of a kSeed match starts with.
int FirstLauncher() { return VersusMatch(kSeed).Side(0).Launcher(); }

// A pair of the launcher's colour hanging at column 8 and, held only by
// them, `hanging` balls of another colour along row 1; a block of a third
// colour in the top-left corner keeps the board from being cleared.
std::vector<int> HangingBoard(int hanging) {
    const int launcher = FirstLauncher();
    std::vector<int> board(kCells, kEmpty);
    board[Cell(8, 0)] = board[Cell(8, 1)] = launcher;
    for (int i = 0; i < hanging; ++i) {
        board[Cell(9 + i, 1)] = (launcher + 1) % 6;
    }
    for (int column = 0; column < 4; ++column) {
        board[Cell(column, 0)] = (launcher + 2) % 6;
    }
    return board;
}

// Rows 0..14 full, in colours the launcher ball never joins.
std::vector<int> FullBoard() {
    const int launcher = FirstLauncher();
    std::vector<int> board(kCells, kEmpty);
    for (int i = 0; i < (kRows - 1) * kColumns; ++i) {
        board[i] = (launcher + 1 + (i / kColumns) % 2) % 6;
    }
    return board;
}

TEST(VersusAttack, BallsFallingBeyondTheFirstTwoOfAShotAreSent) {
    struct Case {
        int hanging;
        int sent;
    };
    for (const Case& c : {Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{6, 4}}) {
        VersusMatch match(HangingBoard(c.hanging), kSeed);
        const VersusShot shot = match.Shoot(0, kStraightUpX, kStraightUpY);
        EXPECT_EQ(shot.trial.burst, 3) << c.hanging;
        EXPECT_EQ(shot.trial.fallen, c.hanging);
        EXPECT_EQ(shot.sent, c.sent);
        EXPECT_EQ(match.Side(0).BallsSent(), c.sent);
        EXPECT_EQ(match.Side(1).Pending(), c.sent);
        EXPECT_EQ(match.Side(0).Pending(), 0);
    }
}

TEST(VersusAttack, ABallSticksWhereAShotStraightUpItsColumnStops) {
    std::vector<int> board(kCells, kEmpty);
    board[Cell(5, 3)] = 0;      // odd row: the cells below reach up to it from columns 5 and 6
    board[Cell(10, 15)] = 1;    // column 10 is full to the bottom
    board[Cell(12, 14)] = 2;    // column 12 has room for one more, in the bottom row
    board[Cell(1, 6)] = 3;      // even row: held from below by columns 0 and 1
    VersusSide side(board, 2, MatchSeeds(kSeed));
    struct Case {
        int column;
        int cell;
    };
    for (const Case& c : {Case{5, Cell(5, 4)}, Case{6, Cell(6, 4)}, Case{7, Cell(7, 0)},
                          Case{10, -1}, Case{12, Cell(12, 15)}, Case{0, Cell(0, 7)},
                          Case{1, Cell(1, 7)}, Case{2, Cell(2, 0)}}) {
        EXPECT_EQ(side.StickCell(c.column), c.cell) << "column " << c.column;
    }
}

TEST(VersusAttack, SentBallsArriveBeforeTheOtherSidesNextShotInColoursInPlay) {
    VersusMatch match(HangingBoard(6), kSeed);
    match.Shoot(0, kStraightUpX, kStraightUpY);
    ASSERT_EQ(match.Side(1).Pending(), 4);
    const int ballsBefore = CountBalls(match.Side(1).Board());
    const std::vector<ArrivedBall> arrived = match.Arrive(1);
    ASSERT_EQ(arrived.size(), 4u);
    EXPECT_EQ(match.Side(1).Pending(), 0);
    EXPECT_EQ(match.Side(1).BallsReceived(), 4);
    EXPECT_EQ(CountBalls(match.Side(1).Board()), ballsBefore + 4);
    const std::vector<int>& colours = match.Side(1).ColoursInPlay();
    for (const ArrivedBall& ball : arrived) {
        EXPECT_EQ(match.Side(1).Board().Cells()[ball.cell], ball.colour);
        EXPECT_NE(std::find(colours.begin(), colours.end(), ball.colour), colours.end());
    }
    // A shot takes its arrivals first.
    VersusMatch again(HangingBoard(6), kSeed);
    again.Shoot(0, kStraightUpX, kStraightUpY);
    again.Shoot(1, 100, 300);
    EXPECT_EQ(again.Side(1).BallsReceived(), 4);
}

TEST(VersusEnd, AMatchEndsOnEitherSide) {
    {
        VersusMatch match(HangingBoard(0), kSeed); // only the pair and the corner block
        std::vector<int> two(kCells, kEmpty);
        two[Cell(8, 0)] = two[Cell(8, 1)] = FirstLauncher();
        VersusMatch clearing(two, kSeed);
        clearing.Shoot(1, kStraightUpX, kStraightUpY);
        EXPECT_EQ(clearing.Side(1).State(), SideState::kWon);
        EXPECT_EQ(clearing.Winner(), 1);
        EXPECT_FALSE(match.Over());
    }
    {
        VersusMatch match(FullBoard(), kSeed);
        match.Shoot(0, kStraightUpX, kStraightUpY); // the ball rests in the bottom row
        EXPECT_EQ(match.Side(0).State(), SideState::kLost);
        EXPECT_EQ(match.Winner(), 1);
        const VersusShot after = match.Shoot(1, kStraightUpX, kStraightUpY);
        EXPECT_EQ(after.trial.legs, 0) << "no shot after the end";
    }
    {
        VersusMatch match(FullBoard(), kSeed);
        match.Side(0).Receive(1);
        match.Arrive(0); // an arriving ball reaches the bottom row
        EXPECT_EQ(match.Winner(), 1);
    }
}

TEST(VersusBoards, BothSidesStartAlikeAndGetTheSameBalls) {
    VersusMatch match(kSeed);
    EXPECT_EQ(match.Side(0).Board().Cells(), match.Side(1).Board().Cells());
    EXPECT_EQ(CountBalls(match.Side(0).Board()), kStartRows * kColumns);
    // The same shots on both sides keep both boards and balls equal, attacks included.
    ComputerPlayer player(Contestant::kNovice, 7);
    for (int turn = 0; turn < 40 && !match.Over(); ++turn) {
        const CellPoint aim = player.Choose(match.Side(0));
        for (int side = 0; side < 2 && !match.Over(); ++side) {
            EXPECT_EQ(match.Side(side).Launcher(), match.Side(1 - side).Launcher());
            match.Shoot(side, aim.x, aim.y);
        }
        if (match.Over()) {
            break;
        }
        EXPECT_EQ(match.Side(0).Board().Cells(), match.Side(1).Board().Cells()) << turn;
        EXPECT_EQ(match.Side(0).Waiting(), match.Side(1).Waiting());
        EXPECT_EQ(match.Side(0).ColoursInPlay(), match.Side(1).ColoursInPlay());
    }
    // Another seed, another board.
    EXPECT_NE(VersusMatch(kSeed + 1).Side(0).Board().Cells(),
              VersusMatch(kSeed).Side(0).Board().Cells());
}

TEST(VersusBoards, MissesBringRowsAsInStrategy) {
    // "Expert" allows 4 misses, then a row; the board moves down one row.
    std::vector<int> board(kCells, kEmpty);
    for (int column = 0; column < kColumns; ++column) {
        board[Cell(column, 0)] = column % 6;
    }
    VersusSide side(board, 2, MatchSeeds(kSeed));
    EXPECT_EQ(side.MissesLeft(), 4);
    int rows = 0;
    for (int shot = 0; shot < 4; ++shot) {
        const int before = side.MissesLeft();
        const VersusShot result = side.Shoot(40, 400); // low on the left: lands alone
        if (result.trial.burst == 0) {
            EXPECT_EQ(side.MissesLeft(), before > 1 ? before - 1 : side.MissesAllowed());
        }
        rows += result.rowsAdded;
    }
    EXPECT_GE(rows, 1);
}

TEST(VersusPlayers, AMatchPlaysTheSameForTheSameSeed) {
    const MatchResult first = PlayMatch(Contestant::kNovice, Contestant::kDemo, 9);
    const MatchResult second = PlayMatch(Contestant::kNovice, Contestant::kDemo, 9);
    EXPECT_GE(first.winner, 0);
    EXPECT_EQ(first.winner, second.winner);
    EXPECT_EQ(first.shots, second.shots);
    EXPECT_EQ(first.sent, second.sent);
    EXPECT_EQ(first.frames, second.frames);
}

TEST(VersusPlayers, EveryAimIsAClickInsideTheField) {
    for (double degrees : {13.0, 30.0, 89.5, 90.0, 120.0, 167.0}) {
        const CellPoint point = AimAt(degrees);
        EXPECT_GT(point.x, kFieldLeft) << degrees;
        EXPECT_LT(point.x, kFieldRight) << degrees;
        EXPECT_GT(point.y, kFieldTop) << degrees;
        EXPECT_LT(point.y, kFieldBottom) << degrees;
        EXPECT_NEAR(AngleOf(point), degrees, 0.5);
    }
    EXPECT_EQ(ParseContestant("master"), Contestant::kMaster);
    EXPECT_EQ(ParseContestant("Easy Ride"), Contestant::kEasyRide);
    EXPECT_EQ(ParseContestant("demo"), Contestant::kDemo);
    EXPECT_FALSE(ParseContestant("grandmaster"));
}

} // namespace
} // namespace pelloria
