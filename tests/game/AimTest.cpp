/*
 * Tests the aiming code. PointFor maps every allowed angle to a point inside the field that lies
 * along that angle from the shot start, and an angle past the limit gives the limit's point. A
 * held key turns one step at once, waits out a tap's time, then turns faster the longer it is
 * held. Shift makes half-degree steps, and a mouse aim ends key aiming. On a dirty-rectangle
 * screen, showing the same guide again leaves the screen idle, while a new aim costs one frame.
 */
#include "engine/OEngine.h"
#include "field/FieldRash.h"
#include "field/PlainBallPicture.h"
#include "game/AimControl.h"
#include "game/AimSprites.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelloria {
namespace {

double DegreesOf(CellPoint point) {
    // atan2 of the sideways offset and the upward distance gives the angle from straight up,
    // positive to the right, which is then turned into degrees.
    return std::atan2(point.x - kShotStartX, kShotStartY - point.y) * 180 / 3.14159265358979;
}

TEST(AimControl, EveryAngleGivesAPointInTheFieldAlongIt) {
    for (double degrees = -AimControl::kMostDegrees; degrees <= AimControl::kMostDegrees;
         degrees += 0.5) {
        const CellPoint point = AimControl::PointFor(degrees);
        EXPECT_TRUE(point.x > kFieldLeft && point.x < kFieldRight && point.y > kFieldTop &&
                    point.y < kFieldBottom)
            << degrees;
        EXPECT_NEAR(DegreesOf(point), degrees, 0.2) << degrees;
    }
    // -120 lies past the limit, so it must give the same point as the limit itself.
    EXPECT_EQ(AimControl::PointFor(-120), AimControl::PointFor(-AimControl::kMostDegrees));
}

TEST(AimControl, HeldKeysTurnFasterAndShiftStepsByHalfDegrees) {
    AimControl aim;
    aim.SetDegrees(60);
    aim.StartTurn(-1, false);
    EXPECT_DOUBLE_EQ(aim.Degrees(), 59);
    EXPECT_TRUE(aim.FromKeys());
    aim.StartTurn(-1, false); // the key repeating turns no further
    EXPECT_DOUBLE_EQ(aim.Degrees(), 59);
    aim.Tick(200, false); // a tap's time: still
    EXPECT_DOUBLE_EQ(aim.Degrees(), 59);
    // This tick passes the tap's time, so from here the key turns the aim continuously; the next
    // 100 ms measure the early rate.
    aim.Tick(100, false);
    double before = aim.Degrees();
    aim.Tick(100, false);
    const double early = before - aim.Degrees();
    // After 800 ms more of holding, the same 100 ms must turn more than one and a half times as
    // far.
    aim.Tick(800, false);
    before = aim.Degrees();
    aim.Tick(100, false);
    const double late = before - aim.Degrees();
    EXPECT_GT(early, 0);
    EXPECT_GT(late, early * 1.5);
    aim.StopTurn(-1);
    // Once the key is released, a tick turns nothing and reports no change.
    EXPECT_FALSE(aim.Tick(100, false));

    AimControl fine;
    fine.StartTurn(1, true);
    EXPECT_DOUBLE_EQ(fine.Degrees(), 0.5);
    before = fine.Degrees();
    for (int frame = 0; frame < 200; ++frame) {
        fine.Tick(30, true);
        // With Shift held, no frame moves the aim more than half a degree; 1e-9 allows for
        // floating-point error.
        EXPECT_LE(fine.Degrees() - before, 0.5 + 1e-9);
        before = fine.Degrees();
    }
    fine.AimAtPoint(100, 300); // the mouse takes over
    EXPECT_FALSE(fine.FromKeys());
    EXPECT_EQ(fine.Point(), (CellPoint{100, 300}));
}

TEST(AimSprites, AStillGuideLeavesTheScreenIdle) {
    OEngine screen(nullptr, 0, 0, 800, 600);
    screen.drawMode = OEngine::kDirtyRectangles;
    screen.Open(nullptr);
    FieldRash field;
    field.Cells().assign(kCells, kEmpty);
    AimSprites sprites(screen);
    sprites.ShowGuide(PlanAimGuide(field, 30, 470), &PlainBallPicture(2));
    EXPECT_TRUE(sprites.GuideShown());
    screen.Tick(10);
    EXPECT_FALSE(screen.IsBusy());
    // The same aim again: nothing to draw, the frame loop may sleep.
    sprites.ShowGuide(PlanAimGuide(field, 30, 470), &PlainBallPicture(2));
    // The same guide on the same field does not mark the screen busy.
    EXPECT_FALSE(screen.IsBusy());
    // Another aim moves the dots: one frame to draw them.
    sprites.ShowGuide(PlanAimGuide(field, 500, 460), &PlainBallPicture(2));
    EXPECT_TRUE(screen.IsBusy());
    screen.Tick(10);
    EXPECT_FALSE(screen.IsBusy());
    sprites.Hide();
    // Hide leaves every sprite on the screen invisible, not only the guide dots.
    for (const OClip* sprite : screen.Sprites()) {
        EXPECT_FALSE(sprite->visible);
    }
    sprites.ShowArrow(-20);
    EXPECT_TRUE(sprites.ArrowShown());
    // Showing the arrow takes the place of the guide.
    EXPECT_FALSE(sprites.GuideShown());
}

} // namespace
} // namespace pelloria
