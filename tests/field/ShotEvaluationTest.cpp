#include "field/ShotEvaluation.h"
#include "field/FieldTestSupport.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

using testing::TestField;

TEST(ShotEvaluation, AimingPoints) {
    const auto& points = AimingPoints();
    EXPECT_EQ(points[0], (CellPoint{280, 239}));
    EXPECT_EQ(points[14], (CellPoint{42, 463}));
    EXPECT_EQ(points[15], (CellPoint{280, 239}));
    EXPECT_EQ(points[29], (CellPoint{546, 463}));
}

TEST(ShotEvaluation, AnEmptyBoardScoresTheBallLeftInRowZero) {
    TestField t;
    for (const CellPoint& aim : AimingPoints()) {
        ShotPath path;
        t.field.PlanShot(aim.x, aim.y, 288, 543, 0, path);
        const int points = static_cast<int>(path.size());
        const int score = EvaluateShot(t.field, t.game, aim.x, aim.y);
        // 101 for the ball left in row 0, -10 for its lone group, +- the path length.
        EXPECT_TRUE(score == 91 + points || score == 91 - points) << aim.x << "," << aim.y;
    }
    EXPECT_EQ(t.field.Cells(), std::vector<int>(kCells, kEmpty)); // the board is untouched
}

TEST(ShotEvaluation, BurstsAndPairsScoreBetter) {
    // A vertical shot meets (8, 0) and rests at (8, 1), weight 102, touching (8, 0) and (9, 0).
    TestField t;
    t.Set({"........11"});
    t.game.launcher = 1;
    const int burst = EvaluateShot(t.field, t.game, 288, 100);
    EXPECT_NEAR(burst, -2 * 101, 2); // two balls of row 0 removed; no group penalty
    t.game.launcher = 2;
    const int alone = EvaluateShot(t.field, t.game, 288, 100);
    EXPECT_NEAR(alone, 102 - 10, 2);
    t.Set({"........1"});
    t.game.launcher = 1;
    const int pair = EvaluateShot(t.field, t.game, 288, 100);
    EXPECT_NEAR(pair, 102 - 20, 2);

    // Balls that hang from nothing fall in the trial too.
    t.Set({"", "", "", "", "", "", "", "", "........11"});
    t.game.launcher = 2;
    EXPECT_NEAR(EvaluateShot(t.field, t.game, 288, 100), -2 * 109 - 10, 2);
}

TEST(ShotEvaluation, FindShotKeepsTheGameAliveAndTakesTheBest) {
    TestField t;
    std::uint32_t now = 1000;
    t.Set({"........11"});
    t.game.launcher = 1;
    const CellPoint aim = FindShot(t.field, t.game, [&now] { return now += 3; });
    // 24 candidates are not multiples of 5, plus one between the sweeps.
    EXPECT_EQ(t.game.frames.size(), 25u);
    EXPECT_EQ(t.game.frames.front(), 3);
    EXPECT_LT(EvaluateShot(t.field, t.game, aim.x, aim.y), 0); // it bursts the pair
}

} // namespace
} // namespace pelloria
