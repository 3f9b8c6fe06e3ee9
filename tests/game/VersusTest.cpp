// The Versus rules on two boards without a screen, and the computer players.

#include "game/ComputerPlayer.h"
#include "game/ComputerThinker.h"
#include "game/VersusContest.h"
#include "game/VersusMatch.h"

#include <gtest/gtest.h>

#include <thread>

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
    board[Cell(5, 3)] = 0;   // odd row: the cells below reach up to it from columns 5 and 6
    board[Cell(10, 15)] = 1; // column 10 is full to the bottom
    board[Cell(12, 14)] = 2; // column 12 has room for one more, in the bottom row
    board[Cell(1, 6)] = 3;   // even row: held from below by columns 0 and 1
    VersusSide side(board, 2, MatchSeeds(kSeed));
    struct Case {
        int column;
        int cell;
    };
    for (const Case& c :
         {Case{5, Cell(5, 4)}, Case{6, Cell(6, 4)}, Case{7, Cell(7, 0)}, Case{10, -1},
          Case{12, Cell(12, 15)}, Case{0, Cell(0, 7)}, Case{1, Cell(1, 7)}, Case{2, Cell(2, 0)}}) {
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

// Plays a match between two computer players to its end.
void PlayOut(VersusMatch& match, Contestant first, Contestant second) {
    ComputerPlayer players[2] = {ComputerPlayer(first, 1), ComputerPlayer(second, 2)};
    for (int shot = 0; shot < 2000 && !match.Over(); ++shot) {
        const int side = shot % 2;
        match.Arrive(side);
        if (!match.Over()) {
            const CellPoint aim = players[side].Choose(match.Side(side));
            match.Shoot(side, aim.x, aim.y);
        }
    }
}

TEST(VersusEnd, AMatchEndsOnEitherSide) {
    {
        VersusMatch match(FullBoard(), kSeed);
        match.Shoot(0, kStraightUpX, kStraightUpY); // the ball rests in the bottom row
        EXPECT_EQ(match.Side(0).State(), SideState::kLost);
        EXPECT_EQ(match.Winner(), 1);
        const VersusShot after = match.Shoot(1, kStraightUpX, kStraightUpY);
        EXPECT_EQ(after.trial.legs, 0) << "no shot after the end";
        EXPECT_EQ(match.Side(1).Shots(), 0);
    }
    {
        VersusMatch match(FullBoard(), kSeed);
        match.Side(0).Receive(1);
        match.Arrive(0); // an arriving ball reaches the bottom row
        EXPECT_EQ(match.Winner(), 1);
    }
    {
        // Down to one colour, the last group burst: the board is cleared.
        const int launcher = FirstLauncher();
        std::vector<int> two(kCells, kEmpty);
        two[Cell(8, 0)] = two[Cell(8, 1)] = launcher;
        VersusMatch match(two, kSeed);
        VersusSideState last = match.Side(1).Save();
        last.colours = {launcher};
        last.waiting = launcher;
        ASSERT_TRUE(match.Side(1).Restore(last));
        match.Shoot(1, kStraightUpX, kStraightUpY);
        EXPECT_EQ(match.Side(1).State(), SideState::kWon);
        EXPECT_EQ(match.Winner(), 1);
    }
    {
        // Played out between computer players.
        VersusMatch match(3);
        PlayOut(match, Contestant::kNovice, Contestant::kEasyRide);
        ASSERT_TRUE(match.Over());
        EXPECT_EQ(match.Side(1 - match.Winner()).State(), SideState::kLost);
    }
}

TEST(VersusBoards, ASavedSideResumesAsItWasAndABadOneIsRefused) {
    VersusMatch match(kSeed);
    match.Shoot(0, 200, 300);
    match.Side(0).Receive(2);
    const VersusSideState saved = match.Side(0).Save();
    VersusMatch resumed(kSeed + 5);
    ASSERT_TRUE(resumed.Side(0).Restore(saved));
    EXPECT_EQ(resumed.Side(0).Save(), saved);
    // Both go on alike.
    match.Shoot(0, 400, 300);
    resumed.Shoot(0, 400, 300);
    EXPECT_EQ(resumed.Side(0).Save(), match.Side(0).Save());

    VersusSideState bad = saved;
    bad.cells[5] = 9;
    VersusSideState shortBoard = saved;
    shortBoard.cells.pop_back();
    VersusSideState noColours = saved;
    noColours.colours.clear();
    VersusSideState badBall = saved;
    badBall.launcher = 7;
    for (const VersusSideState& state : {bad, shortBoard, noColours, badBall}) {
        const VersusSideState before = resumed.Side(0).Save();
        EXPECT_FALSE(resumed.Side(0).Restore(state));
        EXPECT_EQ(resumed.Side(0).Save(), before);
    }
}

TEST(VersusBoards, BothSidesStartAlikeAndGetTheSameBalls) {
    VersusMatch match(kSeed);
    EXPECT_EQ(match.Side(0).Board().Cells(), match.Side(1).Board().Cells());
    EXPECT_EQ(CountBalls(match.Side(0).Board()), kStartRows * kColumns);
    // The same shots on both sides keep both boards and balls equal, attacks included.
    ComputerPlayer player(Contestant::kNovice, 7);
    int equalTurns = 0;
    for (int turn = 0; turn < 40 && !match.Over(); ++turn) {
        const CellPoint aim = player.Choose(match.Side(0));
        EXPECT_EQ(match.Side(0).Launcher(), match.Side(1).Launcher());
        for (int side = 0; side < 2 && !match.Over(); ++side) {
            match.Shoot(side, aim.x, aim.y);
        }
        if (match.Over() || match.Side(0).Pending() > 0 || match.Side(1).Pending() > 0 ||
            match.Side(0).BallsReceived() > 0) {
            break; // arrivals land in random columns of each side's own
        }
        EXPECT_EQ(match.Side(0).Board().Cells(), match.Side(1).Board().Cells()) << turn;
        EXPECT_EQ(match.Side(0).Waiting(), match.Side(1).Waiting());
        EXPECT_EQ(match.Side(0).ColoursInPlay(), match.Side(1).ColoursInPlay());
        ++equalTurns;
    }
    EXPECT_GE(equalTurns, 5);
    // Another seed, another board.
    EXPECT_NE(VersusMatch(kSeed + 1).Side(0).Board().Cells(),
              VersusMatch(kSeed).Side(0).Board().Cells());
}

TEST(VersusBoards, MissesBringRowsAsInStrategy) {
    // "Expert" allows 4 misses, then rows come and the next cycle allows 3.
    VersusMatch match(kSeed);
    VersusSide& side = match.Side(0);
    EXPECT_EQ(side.MissesLeft(), 4);
    int misses = 0;
    for (int shot = 0; shot < 200 && misses < 4; ++shot) {
        const int before = side.MissesLeft();
        const VersusShot result = side.Shoot(40 + (shot * 97) % 500, 420);
        if (result.trial.burst > 0) {
            EXPECT_EQ(side.MissesLeft(), before);
            continue;
        }
        ++misses;
        if (misses < 4) {
            EXPECT_EQ(side.MissesLeft(), before - 1);
        } else {
            EXPECT_GE(result.rowsAdded, 1);
            EXPECT_EQ(side.MissesAllowed(), 3);
            EXPECT_EQ(side.MissesLeft(), 3);
        }
    }
    EXPECT_EQ(misses, 4);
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

TEST(VersusPlayers, ThinkingOnAThreadChoosesAsThinkingInPlace) {
    VersusMatch match(kSeed);
    for (Contestant who : {Contestant::kEasyRide, Contestant::kMaster}) {
        ComputerPlayer inPlace(who, 5);
        ComputerThinker thinker(who, 5);
        for (int shot = 0; shot < 3; ++shot) {
            thinker.Think(match.Side(0));
            EXPECT_TRUE(thinker.Thinking());
            std::optional<CellPoint> answer;
            while (!(answer = thinker.Answer())) {
                std::this_thread::yield();
            }
            EXPECT_FALSE(thinker.Thinking());
            EXPECT_EQ(*answer, inPlace.Choose(match.Side(0)));
            match.Shoot(0, answer->x, answer->y);
        }
    }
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
