#pragma once

#include "engine/PathPoint.h"

namespace pelloria {

inline constexpr double kFlightSlowest = 7.0;
inline constexpr double kFlightFastest = 15.0;

// Pixels per 0.01 s step at a speed index 0..8.
double ShotSpeed(int speedIndex);

enum class FlightStepResult { kMoved, kWaypoint, kArrived, kNoPath };

// One 0.01 s step of a shot ball at top-left (x, y) along `path`: it moves
// `speed` pixels towards the first point or lands exactly on it, which is
// then removed and copied to `reached`.
FlightStepResult FlightStep(ShotPath& path, double& x, double& y, double speed, PathPoint& reached);

} // namespace pelloria
