#pragma once

#include "field/FieldGeometry.h"

namespace pelloria {

// The aim of keyboard and gamepad play: an angle from straight up (negative
// to the left) that held keys turn, faster the longer they are held, and the
// aiming point on the field that a shot at it fires at and records. Mouse
// aim sets the point and the angle follows.
class AimControl {
public:
    static constexpr double kMostDegrees = 78; // steeper would leave the field's bottom
    static constexpr double kFirstStep = 1.0;
    static constexpr double kFineStep = 0.5; // with Shift
    static constexpr int kHoldDelayMs = 250; // a tap turns one step
    static constexpr double kSlowRate = 30;  // degrees per second, held
    static constexpr double kFastRate = 100; // after a second of holding

    // The aiming point in the field for an angle, as far out as the field allows.
    static CellPoint PointFor(double degrees);

    void AimAtPoint(int x, int y);
    void SetDegrees(double degrees);
    // A turning key went down (-1 left, 1 right): one step at once, then
    // turning while it is held.
    void StartTurn(int direction, bool fine);
    void StopTurn(int direction);
    // Turns while a key is held; true when the aim moved.
    bool Tick(int elapsedMs, bool fine);

    bool Turning() const { return turning_ != 0; }
    double Degrees() const { return degrees_; }
    CellPoint Point() const { return point_; }
    // Last aimed with keys or the gamepad, not the mouse.
    bool FromKeys() const { return fromKeys_; }

private:
    void Turn(double degrees);

    double degrees_ = 0;
    CellPoint point_ = PointFor(0);
    int turning_ = 0;
    int heldMs_ = 0;
    bool fromKeys_ = false;
};

} // namespace pelloria
