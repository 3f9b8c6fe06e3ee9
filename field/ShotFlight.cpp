/*
 * Moves a shot ball along its planned path in fixed 0.01 s steps and maps a speed index to a step
 * length. FlightStep aims at the path's first point and splits the speed into x and y parts that
 * keep its direction. It then either advances by one step or snaps onto the point and pops it, so
 * repeated calls walk the whole path until it is empty.
 */
#include "field/ShotFlight.h"

#include <cmath>

namespace pelloria {

namespace {
double Sign(double value) { return value > 0 ? 1.0 : (value < 0 ? -1.0 : 0.0); }
} // namespace

double ShotSpeed(int speedIndex) {
    // Example: index 0 gives 7.0; index 4 gives 7 + 8 * 8 / 9, about 14.11.
    return kFlightSlowest + speedIndex * 2 * (kFlightFastest - kFlightSlowest) / 9;
}

FlightStepResult FlightStep(ShotPath& path, double& x, double& y, double speed,
                            PathPoint& reached) {
    if (path.empty()) {
        return FlightStepResult::kNoPath;
    }
    const PathPoint& point = path.front();
    const double dx = point.x - x;
    const double dy = point.y - y;
    double vx = 0;
    double vy = 0;
    // When one offset is almost zero, the ratio dy / dx cannot be used, so the whole speed goes
    // along the other axis and the near-zero axis gets only a token 1e-5.
    const bool smallX = std::fabs(dx) < 1e-5;
    const bool smallY = std::fabs(dy) < 1e-5;
    if (smallX) {
        vx = 1e-5;
        vy = Sign(dy) * speed;
    }
    if (smallY) {
        vy = 1e-5;
        vx = Sign(dx) * speed;
    }
    if (!smallX && !smallY) {
        const double ratio = std::fabs(dy / dx);
        // Splits the speed so that vx² + vy² = speed². Example: speed 10, dx 30, dy -40 gives
        // ratio 4/3, vx = sqrt(100 / (25/9)) = 6 and vy = -8.
        vx = Sign(dx) * std::sqrt(speed * speed / (ratio * ratio + 1));
        vy = std::fabs(vx) * ratio * Sign(dy);
    }
    // Velocities are per second / 100; one step is 0.01 s.
    vx *= 100 * 0.01;
    vy *= 100 * 0.01;
    // Squared lengths are compared, so no square root is needed. The ball only moves freely when a
    // full step falls short of the point; otherwise it lands exactly on it and never overshoots.
    if (vx * vx + vy * vy < dx * dx + dy * dy) {
        x += vx;
        y += vy;
        return FlightStepResult::kMoved;
    }
    x = point.x;
    y = point.y;
    reached = point;
    path.pop_front();
    return path.empty() ? FlightStepResult::kArrived : FlightStepResult::kWaypoint;
}

} // namespace pelloria
