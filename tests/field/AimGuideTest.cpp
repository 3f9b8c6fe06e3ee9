#include "field/AimGuide.h"
#include "field/FieldRash.h"
#include "field/ShotFlight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace pelloria {
namespace {

// A board of `rows` rows from the top, each cell filled with chance `fill`.
void RandomBoard(FieldRash& field, std::mt19937& random) {
    std::uniform_int_distribution<int> rows(0, 12);
    std::uniform_real_distribution<double> share(0.2, 1.0);
    std::uniform_int_distribution<int> colour(0, 6);
    const int depth = rows(random);
    const double fill = share(random);
    std::bernoulli_distribution filled(fill);
    field.Cells().assign(kCells, kEmpty);
    for (int cell = 0; cell < depth * kColumns; ++cell) {
        if (filled(random)) {
            field.Cells()[cell] = colour(random);
        }
    }
}

// An aiming point inside the field, half of them low and far to one side,
// where the flight bounces off the walls more than once.
CellPoint RandomAim(std::mt19937& random) {
    std::uniform_int_distribution<int> x(kFieldLeft + 1, kFieldRight - 1);
    std::uniform_int_distribution<int> y(kFieldTop + 1, kFieldBottom - 1);
    std::uniform_int_distribution<int> lowY(kFieldBottom - 40, kFieldBottom - 1);
    std::uniform_int_distribution<int> sideX(0, 60);
    std::bernoulli_distribution low(0.5), left(0.5);
    if (!low(random)) {
        return {x(random), y(random)};
    }
    const int offset = sideX(random);
    return {left(random) ? kFieldLeft + 1 + offset : kFieldRight - 1 - offset, lowY(random)};
}

TEST(AimGuide, TheGuidesCellIsTheCellTheFlownShotTakes) {
    std::mt19937 random(20261213);
    FieldRash field;
    int twoOrMoreBounces = 0;
    constexpr int kTrials = 10000;
    for (int trial = 0; trial < kTrials; ++trial) {
        RandomBoard(field, random);
        const CellPoint aim = RandomAim(random);
        const AimGuide guide = PlanAimGuide(field, aim.x, aim.y);

        // The game's own shot, flown step by step to where the ball rests.
        ShotPath path;
        field.PlanShot(aim.x, aim.y, kShotStartX, kShotStartY, 0.0, path);
        ASSERT_EQ(field.targetCell, guide.cell) << "aim " << aim.x << "," << aim.y;
        double x = kLauncherX;
        double y = kLauncherY;
        PathPoint reached;
        size_t corner = 1;
        FlightStepResult step = FlightStepResult::kMoved;
        for (int steps = 0; steps < 5000 && step != FlightStepResult::kArrived; ++steps) {
            step = FlightStep(path, x, y, ShotSpeed(8), reached);
            if (step == FlightStepResult::kWaypoint || step == FlightStepResult::kArrived) {
                // The ball passes every corner the guide draws.
                ASSERT_LT(corner, guide.corners.size());
                EXPECT_EQ(reached.x + kBallSize / 2, guide.corners[corner].x);
                EXPECT_EQ(reached.y + kBallSize / 2, guide.corners[corner].y);
                ++corner;
            }
        }
        ASSERT_EQ(step, FlightStepResult::kArrived) << "aim " << aim.x << "," << aim.y;
        EXPECT_EQ(corner, guide.corners.size());
        const CellPoint rest = field.CellPosition(guide.cell);
        ASSERT_EQ(CellPoint(static_cast<int>(x), static_cast<int>(y)), rest);
        if (guide.bounces >= 2) {
            ++twoOrMoreBounces;
        }
    }
    EXPECT_GT(twoOrMoreBounces, kTrials / 10);
}

TEST(AimGuide, CornersFollowTheBouncesAndDotsAreEvenlySpaced) {
    FieldRash field;
    field.Cells().assign(kCells, kEmpty);
    const AimGuide guide = PlanAimGuide(field, 100, 400); // off the left wall at y 342
    ASSERT_EQ(guide.corners.size(), 4u);
    EXPECT_EQ(guide.bounces, 1);
    EXPECT_EQ(guide.corners[0], (GuidePoint{288, 543}));
    EXPECT_EQ(guide.corners[1], (GuidePoint{25, 342}));
    EXPECT_EQ(guide.cell, 13);

    const std::vector<GuidePoint> dots = GuideDots(guide, 20);
    ASSERT_GT(dots.size(), 10u);
    EXPECT_NEAR(std::hypot(dots[0].x - 288, dots[0].y - 543), 20, 1e-9);
    for (size_t i = 1; i < dots.size(); ++i) {
        // Along one leg a dot is 20 px from the one before; round a bounce, less.
        const double gap = std::hypot(dots[i].x - dots[i - 1].x, dots[i].y - dots[i - 1].y);
        EXPECT_LE(gap, 20 + 1e-9);
        EXPECT_GT(gap, 10);
    }
    const GuidePoint end = guide.corners.back();
    EXPECT_GE(std::hypot(dots.back().x - end.x, dots.back().y - end.y), 18);
    EXPECT_TRUE(GuideDots(guide, 0).empty());
}

} // namespace
} // namespace pelloria
