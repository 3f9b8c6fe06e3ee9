#include "field/FieldTestSupport.h"
#include "field/ShotFlight.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelloria {
namespace {

using testing::CellAt;
using testing::TestField;

ShotPath Plan(TestField& t, int x, int y) {
    ShotPath path;
    t.field.PlanShot(x, y, 288.0, 543.0, 0.0, path);
    return path;
}

TEST(PlanShot, VerticalShotStopsUnderTheFirstBall) {
    TestField t;
    t.Set({"", "", "", "", "", "", "", "", "........1"}); // centre (281, 281): 7 off the line
    ShotPath path = Plan(t, 288, 100);
    ASSERT_EQ(path.size(), 2u);
    // Contact: centre 7 px beside the ball's, a ball apart: y = 281 + sqrt(32^2 - 7^2).
    const int contactY = static_cast<int>(281 + std::sqrt(32.0 * 32 - 49)) - 16;
    EXPECT_EQ(contactY, 296);
    EXPECT_EQ(path[0], (PathPoint{272, contactY + 40.0, 0, 10.0})); // 40 px short of it
    EXPECT_EQ(t.field.targetCell, CellAt(8, 9));
    EXPECT_EQ(path[1], (PathPoint{281, 297, 0, 5.0}));

    TestField empty; // nothing to hit: the ceiling
    path = Plan(empty, 288, 100);
    EXPECT_EQ(path.back(), (PathPoint{265, 9, 0, 5.0}));
    EXPECT_EQ(empty.field.targetCell, 8);
}

TEST(PlanShot, BouncesOffTheLeftWallOnceAndMirrorsTheLine) {
    TestField t;
    ShotPath path = Plan(t, 100, 400);
    // m = 143 / -188; the left wall is met at y = 342, then the mirrored line
    // rises to the ceiling at x = 442 without touching the left wall again.
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0], (PathPoint{9, 326, 0, 10.0}));
    EXPECT_EQ(t.field.targetCell, 13);
    EXPECT_EQ(path[2], (PathPoint{425, 9, 0, 5.0}));
    // The approach point lies 40 px from the ceiling contact (426, 9) towards the wall point.
    const double dx = path[1].x - 426, dy = path[1].y - 9;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 40.0, 1e-9);

    // Mirror image: the right wall first.
    TestField right;
    path = Plan(right, 476, 400);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0].x, 538);
}

TEST(PlanShot, WallHitsBelowTheFloorLineDoNotCount) {
    TestField t;
    ShotPath path = Plan(t, 30, 500); // the left wall would be met at y = 499
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(t.field.targetCell, 0);
}

TEST(PlanShot, ANearContactStartsTheApproachAtTheLauncher) {
    TestField t;
    std::vector<std::string> rows(15, "");
    rows[14] = "........1"; // centre (281, 473): contact 38.8 px from the launcher
    t.Set(rows);
    ShotPath path = Plan(t, 288, 100);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0], (PathPoint{272, 527, 0, 10.0}));
}

TEST(PlanShot, AFullBoardSnapsToCellZero) {
    TestField t;
    t.field.Cells().assign(kCells, 1);
    ShotPath path = Plan(t, 200, 200);
    EXPECT_EQ(t.field.targetCell, 0);
    EXPECT_EQ(path.back(), (PathPoint{9, 9, 0, 5.0}));
}

TEST(PlanShot, DegenerateAimsEndWithoutRunningAway) {
    // Aims that no click can make must still give a short, finite path.
    for (auto [x, y] : {std::pair{600, 543}, {288, 543}, {-100000, 100000}, {0, 0}, {288, -5}}) {
        TestField t;
        ShotPath path = Plan(t, x, y);
        EXPECT_GE(path.size(), 2u) << x << "," << y;
        EXPECT_LE(path.size(), 70u) << x << "," << y;
        EXPECT_GE(t.field.targetCell, 0);
        EXPECT_LT(t.field.targetCell, kCells);
    }
}

TEST(ShotFlight, MovesAtItsSpeedAndLandsExactly) {
    EXPECT_DOUBLE_EQ(ShotSpeed(0), 7.0);
    EXPECT_NEAR(ShotSpeed(4), 14.111111, 1e-6);
    EXPECT_NEAR(ShotSpeed(8), 21.222222, 1e-6);

    ShotPath path = {{272, 500, 0, 10}, {300, 500, 0, 5}};
    double x = 272, y = 527;
    PathPoint reached;
    EXPECT_EQ(FlightStep(path, x, y, 10, reached), FlightStepResult::kMoved);
    EXPECT_NEAR(x, 272, 1e-4); // straight up: dx is 0
    EXPECT_DOUBLE_EQ(y, 517);
    EXPECT_EQ(FlightStep(path, x, y, 10, reached), FlightStepResult::kMoved);
    EXPECT_EQ(FlightStep(path, x, y, 10, reached), FlightStepResult::kWaypoint);
    EXPECT_EQ(y, 500);
    EXPECT_EQ(reached, (PathPoint{272, 500, 0, 10}));
    int steps = 0;
    FlightStepResult result;
    while ((result = FlightStep(path, x, y, 10, reached)) == FlightStepResult::kMoved) {
        ++steps;
    }
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(result, FlightStepResult::kArrived);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(FlightStep(path, x, y, 10, reached), FlightStepResult::kNoPath);

    // A diagonal step keeps its length.
    path = {{372, 627, 0, 5}};
    x = 272, y = 527;
    FlightStep(path, x, y, 10, reached);
    EXPECT_NEAR(std::hypot(x - 272, y - 527), 10.0, 1e-9);
}

} // namespace
} // namespace pelloria
