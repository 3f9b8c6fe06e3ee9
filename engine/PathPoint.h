#pragma once

#include <deque>

namespace pelloria {

// One point of a sprite's path: its top-left position, depth and the speed
// to travel there with.
struct PathPoint {
    double x = 0;
    double y = 0;
    double z = 0;
    double speed = 0;

    bool operator==(const PathPoint&) const = default;
};

// Sprites consume their path from the front; planners append at the back.
using ShotPath = std::deque<PathPoint>;

} // namespace pelloria
