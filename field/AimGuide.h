#pragma once

#include "field/Field.h"

#include <vector>

namespace pelloria {

// A point of the guide: a ball centre in screen pixels.
struct GuidePoint {
    double x = 0;
    double y = 0;
    bool operator==(const GuidePoint&) const = default;
};

// Where a shot at an aiming point would go: from the launcher's centre by
// way of each wall bounce to the centre of the cell the ball would take.
struct AimGuide {
    std::vector<GuidePoint> corners; // launcher, bounces, approach, cell
    int cell = 0;
    int bounces = 0;
};

// Asks the very planner that flies the shot, so the guide's cell is the
// shot's cell.
AimGuide PlanAimGuide(const Field& field, int targetX, int targetY);

// Dots every `spacing` pixels along the guide's corners, the first one
// `spacing` after the launcher; the path's end is left to the ghost ball.
std::vector<GuidePoint> GuideDots(const AimGuide& guide, double spacing);

} // namespace pelloria
