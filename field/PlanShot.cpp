// The shot planner: the whole flight is decided at the click, from the
// launcher along a straight line, off the side walls, to the first ball or
// the ceiling, and into the nearest empty cell.

#include "field/Field.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

namespace pelloria {

namespace {

constexpr double kLeftLine = kFieldLeft + kBallSize / 2;   // 25: centre x touching the left wall
constexpr double kRightLine = kFieldRight - kBallSize / 2; // 554
constexpr double kCeilingLine = kFieldTop + kBallSize / 2; // 25
constexpr double kNone = 99999999999.0;                    // a hit that does not exist
constexpr double kVerticalSlope = 9999999999999998.0;
constexpr double kApproach = 40.0;
constexpr double kPi = 3.1415926; // the planner's own value, kept for identical paths
constexpr double kShotSpeed = 10.0;
constexpr double kLastPointSpeed = 5.0;
// Every leg rises, so a flight has a handful of legs; this only guards
// against a degenerate line that would bounce for ever.
constexpr int kMaxLegs = 64;

// Truncation toward zero as the 32-bit processor does it: a value outside
// the int range (or not a number) becomes INT_MIN.
int Truncate(double value) {
    if (!(value >= -2147483648.0 && value < 2147483648.0)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

double Square(double value) { return value * value; }

struct Wall {
    int y = 0; // screen y of the hit
    double distance = kNone;
};

// Where the line Y = m x + b crosses the wall at x, if above the floor.
Wall WallHit(double m, double b, double x, double x0, double y0) {
    const int upward = Truncate(m * x + b);
    if (upward < -kFieldBottom) {
        return {};
    }
    Wall wall;
    wall.y = -upward;
    wall.distance = Square(x - x0) + Square(wall.y - y0);
    return wall;
}

} // namespace

void Field::PlanShot(int targetX, int targetY, double fromX, double fromY, double slope,
                     ShotPath& path) {
    targetCell = PlanLeg(targetX, targetY, fromX, fromY, slope, path, 0);
}

ShotPlan Field::PlanLauncherShot(int targetX, int targetY) const {
    ShotPlan plan;
    plan.cell = PlanLeg(targetX, targetY, kShotStartX, kShotStartY, 0.0, plan.path, 0);
    return plan;
}

int Field::PlanLeg(int tx, int ty, double x0, double y0, double slope, ShotPath& path,
                   int depth) const {
    const double Y0 = -y0;
    if (tx == 0 && ty == 0) {
        // The leg after a bounce mirrors the old line: Y = -k x + t.
        const double t = slope * x0 + Y0;
        tx = x0 == kLeftLine ? static_cast<int>(kRightLine) : kFieldLeft;
        ty = Truncate(-(-slope * tx + t));
    }
    const double m = std::fabs(tx - x0) < 1e-12 ? kVerticalSlope : ((-ty) - Y0) / (tx - x0);
    const double b = Y0 - m * x0;

    const Wall left = WallHit(m, b, kLeftLine, x0, y0);
    const Wall right = WallHit(m, b, kRightLine, x0, y0);
    const int xc = Truncate((-kCeilingLine - b) / m);
    const double ceiling = Square(xc - x0) + Square(kCeilingLine - y0);

    const Contact ball = NearestBallContact(tx, ty, x0, y0, m, b);
    const double best = ball.distance;
    if (depth < kMaxLegs) {
        if (ceiling > left.distance && best > left.distance && x0 != kLeftLine) {
            path.push_back({kLeftLine - kBallSize / 2, left.y - kBallSize / 2.0, 0, kShotSpeed});
            return PlanLeg(0, 0, kLeftLine, left.y, m, path, depth + 1);
        }
        if (ceiling > right.distance && best > right.distance && x0 != kRightLine) {
            path.push_back({kRightLine - kBallSize / 2, right.y - kBallSize / 2.0, 0, kShotSpeed});
            return PlanLeg(0, 0, kRightLine, right.y, m, path, depth + 1);
        }
    }
    if (best <= ceiling) {
        path.push_back({static_cast<double>(ball.x) - kBallSize / 2,
                        static_cast<double>(ball.y) - kBallSize / 2, 0, kShotSpeed});
    } else {
        path.push_back(
            {static_cast<double>(xc) - kBallSize / 2, kCeilingLine - kBallSize / 2, 0, kShotSpeed});
    }
    return SnapToCell(path);
}

namespace {

struct ColumnSpan {
    int first;
    int last;
};

// The columns of a row whose ball centres lie within reach (measured as |m x + y + b|, y the
// centre's height) of the line y = -(m x + b), widened by a column each side.
ColumnSpan ColumnsNear(int row, double m, double b, double reach) {
    constexpr ColumnSpan kWholeRow{0, kColumns - 1};
    if (std::fabs(m) < 1e-6) {
        return kWholeRow;
    }
    const double cy = row * kBallSize + kFieldTop + kBallSize / 2;
    double low = (-cy - b - reach) / m;
    double high = (-cy - b + reach) / m;
    if (low > high) {
        std::swap(low, high);
    }
    if (!std::isfinite(low) || !std::isfinite(high)) {
        return kWholeRow;
    }
    const double left = kFieldLeft + (row % 2 == 1 ? kBallSize / 2 : 0) + kBallSize / 2;
    const double first =
        std::clamp(std::floor((low - left) / kBallSize) - 1, 0.0, double{kColumns});
    const double last =
        std::clamp(std::ceil((high - left) / kBallSize) + 1, -1.0, double{kColumns - 1});
    return {static_cast<int>(first), static_cast<int>(last)};
}

// The bits of the span's columns.
std::uint32_t SpanBits(ColumnSpan span) {
    if (span.first > span.last) {
        return 0;
    }
    return ((2u << span.last) - 1) & ~((1u << span.first) - 1);
}

} // namespace

// The contact nearest to the leg's start among the balls the line passes
// within the hit distance of (ties to the lower cell).
Field::Contact Field::NearestBallContact(int tx, int ty, double x0, double y0, double m,
                                         double b) const {
    const double Y0 = -y0;
    const double hitDistance = kBallSize * HitFactor();
    const double slopeFactor = Square(m) + 1;
    // Past this a ball is out of reach whatever the division below rounds to: most balls are
    // told apart without dividing.
    const double clearlyOut = hitDistance * hitDistance * slopeFactor * (1 + 1e-9);
    double a = std::atan(m);
    if (a < 0) {
        a += kPi;
    }
    Contact nearest;
    const int count = std::min(kCells, static_cast<int>(Cells().size()));
    const double reach = std::sqrt(clearlyOut);
    const RowBits filled = FilledCells();
    for (int row = 0; row * kColumns < count; ++row) {
        if (filled[static_cast<std::size_t>(row)] == 0) {
            continue;
        }
        // Only the columns the line passes near can be in reach, with a column to spare on each
        // side for rounding; each of their balls still gets the full test below, in the same
        // order.
        const ColumnSpan span = ColumnsNear(row, m, b, reach);
        for (std::uint32_t balls = filled[static_cast<std::size_t>(row)] & SpanBits(span);
             balls != 0; balls &= balls - 1) {
            const int i = row * kColumns + std::countr_zero(balls);
            if (i >= count) {
                break;
            }
            const CellPoint corner = CellCorner(i);
            const double cx = corner.x + kBallSize / 2;
            const double cy = corner.y + kBallSize / 2;
            const double across = Square(m * cx + cy + b);
            if (across > clearlyOut) {
                continue;
            }
            const double d2 = std::fabs(across / slopeFactor);
            if (!(d2 < hitDistance * hitDistance)) {
                continue;
            }
            // The angle at the contact point between the line and the line
            // joining the two centres, which are then exactly a ball apart.
            const double e = std::asin(std::sqrt(d2) / kBallSize);
            const double side = (cx - x0) * (-ty - Y0) - (tx - x0) * (-cy - Y0);
            const double a2 = side >= 0 ? a - e : a + e;
            const double k2 = std::tan(a2);
            const double b2 = -cy - k2 * cx;
            double px = kNone;
            double py = kNone;
            if (std::fabs(k2 - m) > 1e-12) {
                px = (b - b2) / (k2 - m);
                py = -((k2 * b - m * b2) / (k2 - m));
            }
            const double distance = Square(px - x0) + Square(py - y0);
            if (distance < nearest.distance) {
                nearest = {distance, Truncate(px), Truncate(py)};
            }
        }
    }
    return nearest;
}

int Field::SnapToCell(ShotPath& path) const {
    const PathPoint last = path.back();
    path.pop_back();
    const PathPoint previous = path.empty() ? PathPoint{kLauncherX, kLauncherY, 0, 0} : path.back();
    double distance = std::sqrt(Square(last.x - previous.x) + Square(last.y - previous.y));
    const double step = std::min(distance, kApproach);
    if (std::fabs(distance) < 1e-6) {
        distance = 1e-6;
    }
    // The ball flies to a point up to 40 pixels short of the contact, then
    // into its cell.
    path.push_back({last.x + (previous.x - last.x) * step / distance,
                    last.y + (previous.y - last.y) * step / distance, 0, kShotSpeed});
    const int target = NearestEmptyCell(Truncate(last.x), Truncate(last.y));
    const CellPoint cell = CellPosition(target);
    path.push_back({static_cast<double>(cell.x), static_cast<double>(cell.y), 0, kLastPointSpeed});
    return target;
}

} // namespace pelloria
