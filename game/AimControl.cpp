/*
 * Converts between the aim angle and the aiming point on the field, and turns the angle while a
 * key is held. SetDegrees and AimAtPoint keep degrees_ and point_ in step, starting from either
 * side. StartTurn, Tick and StopTurn drive turning_ and heldMs_, and Tick takes the milliseconds
 * since its last call.
 */
#include "game/AimControl.h"

#include <algorithm>
#include <cmath>

namespace pelloria {

namespace {
constexpr double kRadians = 3.14159265358979323846 / 180;
// The farthest aiming points: one pixel inside the field on every side.
constexpr double kLeftmost = kFieldLeft + 1;
constexpr double kRightmost = kFieldRight - 1;
constexpr double kTopmost = kFieldTop + 1;
} // namespace

CellPoint AimControl::PointFor(double degrees) {
    const double clamped = std::clamp(degrees, -kMostDegrees, kMostDegrees);
    const double dx = std::sin(clamped * kRadians);
    const double dy = -std::cos(clamped * kRadians);
    // Reach is the distance along the ray to the top line, and a nearer side wall shortens it; dy
    // is negative because y grows downward. At 0 degrees the point is (kShotStartX, kTopmost).
    double reach = (kShotStartY - kTopmost) / -dy;
    // A near-zero dx means straight up: no wall is reached, and dividing by it is avoided.
    if (dx > 1e-9) {
        reach = std::min(reach, (kRightmost - kShotStartX) / dx);
    } else if (dx < -1e-9) {
        reach = std::min(reach, (kLeftmost - kShotStartX) / dx);
    }
    return {static_cast<int>(std::lround(kShotStartX + dx * reach)),
            static_cast<int>(std::lround(kShotStartY + dy * reach))};
}

void AimControl::AimAtPoint(int x, int y) {
    point_ = {x, y};
    // A point level with or below the launcher leaves the angle as it was; only the point changes.
    if (y < kShotStartY) {
        degrees_ = std::atan2(x - kShotStartX, kShotStartY - y) / kRadians;
    }
    fromKeys_ = false;
}

void AimControl::SetDegrees(double degrees) {
    degrees_ = std::clamp(degrees, -kMostDegrees, kMostDegrees);
    point_ = PointFor(degrees_);
    fromKeys_ = true;
}

void AimControl::Turn(double degrees) { SetDegrees(degrees_ + degrees); }

void AimControl::StartTurn(int direction, bool fine) {
    if (direction == turning_) {
        return; // the key repeats
    }
    turning_ = direction;
    heldMs_ = 0;
    // A fresh press moves at once, so a tap shorter than kHoldDelayMs still turns one step.
    Turn(direction * (fine ? kFineStep : kFirstStep));
}

void AimControl::StopTurn(int direction) {
    if (direction == turning_) {
        turning_ = 0;
    }
}

bool AimControl::Tick(int elapsedMs, bool fine) {
    if (turning_ == 0) {
        return false;
    }
    const int before = heldMs_;
    heldMs_ += elapsedMs;
    // Only time held past the delay turns. With before 200 and 40 ms elapsed, heldMs_ is 240 and
    // nothing moves; 30 ms more gives 270 − 250 = 20 ms of turning.
    const int turningMs = heldMs_ - std::max(before, kHoldDelayMs);
    if (turningMs <= 0) {
        return false;
    }
    // The rate climbs linearly from 30 to 100 degrees per second over the second after the delay.
    // At 750 ms held, speedUp is 0.5 and the rate is 65.
    const double speedUp = std::clamp((heldMs_ - kHoldDelayMs) / 1000.0, 0.0, 1.0);
    const double rate = kSlowRate + (kFastRate - kSlowRate) * speedUp;
    double step = rate * turningMs / 1000;
    if (fine) {
        step = std::min(step, kFineStep);
    }
    Turn(turning_ * step);
    return true;
}

} // namespace pelloria
