/*
 * Builds the aim guide from the same planner that flies the shot, then spaces dots along it.
 * PlanAimGuide turns the plan's path into ball centres, starting at the launcher; GuideDots walks
 * those corners segment by segment, carrying leftover length across each bend.
 */
#include "field/AimGuide.h"

#include <cmath>

namespace pelloria {

AimGuide PlanAimGuide(const Field& field, int targetX, int targetY) {
    const ShotPlan plan = field.PlanLauncherShot(targetX, targetY);
    AimGuide guide;
    guide.cell = plan.cell;
    guide.corners.push_back({kShotStartX, kShotStartY});
    constexpr double kHalf = kBallSize / 2;
    for (const PathPoint& point : plan.path) {
        // Path points are shifted by half a ball, because guide points are ball centres.
        guide.corners.push_back({point.x + kHalf, point.y + kHalf});
    }
    // Every point before the approach and the cell is a wall.
    guide.bounces = plan.path.size() > 2 ? static_cast<int>(plan.path.size()) - 2 : 0;
    return guide;
}

std::vector<GuidePoint> GuideDots(const AimGuide& guide, double spacing) {
    std::vector<GuidePoint> dots;
    // Zero or negative spacing would never advance the loop below.
    if (spacing <= 0) {
        return dots;
    }
    double carried = 0; // length walked since the last dot
    for (size_t i = 1; i < guide.corners.size(); ++i) {
        const GuidePoint from = guide.corners[i - 1];
        const GuidePoint to = guide.corners[i];
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        double along = spacing - carried;
        for (; along < length; along += spacing) {
            const double share = along / length;
            dots.push_back({from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share});
        }
        // Spacing 10 on a segment of 25 puts dots at 10 and 20, leaving carried 5, so the next
        // segment's first dot lands 5 in.
        carried = length - (along - spacing);
    }
    // The last dot would sit under the ghost ball.
    while (!dots.empty() && !guide.corners.empty()) {
        const GuidePoint end = guide.corners.back();
        // Dots closer than half a ball plus two pixels to the cell centre are dropped.
        if (std::hypot(dots.back().x - end.x, dots.back().y - end.y) >= kBallSize / 2 + 2) {
            break;
        }
        dots.pop_back();
    }
    return dots;
}

} // namespace pelloria
