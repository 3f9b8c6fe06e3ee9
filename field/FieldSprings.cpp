// The springs that let the resting balls wobble: each ball is pulled to its
// home and to its six neighbours, pushed away by the launcher ball, and
// damped; a burst kicks its neighbours away in the direction it travels.

#include "field/ABall.h"
#include "field/Field.h"
#include "field/FieldVisual.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pelloria {

namespace {

// Both forces and speeds are compared squared, so anything under 0.1 in magnitude counts as zero.
constexpr double kRestThreshold = 0.01; // squared force or speed that counts as still
// Replaces the launcher's push while the board slides or new rows appear. It also feeds the
// damping's logarithm.
constexpr double kPushWhileFast = 1000000.0;

// One row per vibration volume 0..8. VibrationRow picks the row.
constexpr std::array<Vibration, 9> kVibration = {{
    {8.0, 1.1, 6.0, 0.2, 0.6, 1.3, 0.2},
    {8.0, 1.1, 6.0, 0.2, 0.6, 1.3, 0.2},
    {10.0, 1.3, 6.0, 0.2, 0.75, 1.5, 0.3},
    {15.0, 1.5, 7.0, 0.2, 0.9, 1.6, 0.4},
    {20.0, 1.7, 6.0, 0.2, 1.5, 1.7, 0.5},
    {25.0, 1.9, 6.0, 0.2, 2.0, 1.8, 0.6},
    {30.0, 2.1, 6.0, 0.2, 3.5, 1.9, 0.7},
    {35.0, 2.3, 6.0, 0.2, 4.75, 2.0, 0.8},
    {35.0, 2.5, 6.0, 0.2, 6.0, 2.1, 0.9},
}};

struct Vec {
    double x, y;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// A force too small to matter is no force; otherwise the ball is not at rest.
Vec Significant(Vec force, bool& atRest) {
    if (Dot(force, force) <= kRestThreshold) {
        return {0, 0};
    }
    atRest = false;
    return force;
}

} // namespace

// Clamps out-of-range volumes: 12 picks row 8 and -3 picks row 0.
const Vibration& VibrationRow(int volume) {
    return kVibration[std::clamp(volume, 0, static_cast<int>(kVibration.size()) - 1)];
}

// Stiffness to home is 20k and to neighbours 5k. Push grows with speed: speedIndex 3 gives 100k ×
// √4 = 200k. Damping is ln(push / 0.01) × 5 divided by the damping base, so a stronger push is
// damped harder.
FieldVisual::Springs FieldVisual::SpringsFor(const ViewSettings& settings, int speedIndex) const {
    const Vibration& row = VibrationRow(settings.vibrationVolume);
    double k = row.k;
    double dampingBase = row.c1 / 2;
    double push = 100 * k * std::sqrt(speedIndex + 1.0);
    // While Fast, the row's second constants replace the first and the push is fixed.
    if (Fast()) {
        k = row.k2;
        dampingBase = row.c2;
        push = kPushWhileFast;
    }
    return {20 * k, 5 * k, push, std::log(push / 0.01) * 5 / dampingBase, &row};
}

// Balls update in place in cell order. A ball therefore sees the new positions of neighbours that
// have lower cells and the old positions of the rest.
void FieldVisual::SpringStep(const Springs& springs, const ABall* launcher) {
    for (int cell = 0; cell < static_cast<int>(sprites_.size()); ++cell) {
        ABall* ball = sprites_[cell];
        if (ball && ball->state == ABall::kResting) {
            MoveBallOnSprings(cell, *ball, springs, launcher);
        }
    }
}

void FieldVisual::MoveBallOnSprings(int cell, ABall& ball, const Springs& springs,
                                    const ABall* launcher) {
    const Vec p{ball.x, ball.y};
    const Vec v{ball.vx, ball.vy};
    bool atRest = true;

    // Each force term is weighed by its own constant divided by 32, a ball's size.
    Vec force = Significant(Vec{ball.homeX - p.x, ball.homeY - p.y} * (springs.home / 32), atRest);

    // Each neighbour pulls like a spring of zero length; in the undisturbed
    // grid the six pulls cancel. Empty places pull from where a ball would be.
    Vec pull{0, 0};
    const int column = cell % kColumns;
    const int row = cell / kColumns;
    for (int direction = 0; direction < 6; ++direction) {
        const CellPoint at = Neighbour(column, row, direction);
        const ABall* other = OnBoard(at.x, at.y) ? sprites_[at.y * kColumns + at.x] : nullptr;
        Vec q;
        if (other && other->state == ABall::kResting) {
            q = {other->x, other->y};
        } else {
            const CellPoint nominal = NominalPosition(at.x, at.y);
            q = {static_cast<double>(nominal.x), static_cast<double>(nominal.y)};
        }
        const Vec d = p - q;
        // The pull stiffens with distance: at one ball's distance, 32 pixels, the factor is 1024 /
        // 1024 + 1 = 2.
        pull = pull - d * (springs.neighbour * (Dot(d, d) / 1024 + 1) / 32);
    }
    pull = Significant(pull, atRest);
    force = {force.x + pull.x, force.y + pull.y};

    // The launcher pushes only within r × 32 pixels and never pushes itself. The force points away
    // from it and falls with the squared distance. squared > 0 avoids dividing by zero.
    if (launcher && launcher != &ball) {
        const Vec d = p - Vec{launcher->x, launcher->y};
        const double squared = Dot(d, d);
        const double radius = springs.row->r * 32;
        Vec push{0, 0};
        if (squared < radius * radius && squared > 0) {
            push =
                d * (1 / std::sqrt(squared)) * (springs.push * springs.row->q / squared * 32 * 32);
        }
        push = Significant(push, atRest);
        force = {force.x + push.x, force.y + push.y};
    }

    force = force - v * (springs.damping / 32);
    ball.forceX = force.x;
    ball.forceY = force.y;
    // A ball not driven by springs keeps its computed force but is not moved. Velocity is updated
    // before position, using the new velocity.
    if (ball.motion == ABall::kSprings) {
        ball.vx += force.x * kStep;
        ball.vy += force.y * kStep;
        if (ball.vx * ball.vx + ball.vy * ball.vy > kRestThreshold) {
            atRest = false;
        }
        ball.x += ball.vx * kStep;
        ball.y += ball.vy * kStep;
    }
    ball.atRest = atRest;
    // A resting ball snaps exactly home so tiny residues cannot build up.
    if (atRest) {
        ball.x = ball.homeX;
        ball.y = ball.homeY;
        ball.vx = ball.vy = 0;
        ball.forceX = ball.forceY = 0;
    }
    // Ors into the flag that SimulationStep cleared, so one moving ball makes the whole step count
    // as moving.
    springsMoving_ = springsMoving_ || (ball.motion == ABall::kSprings && !atRest);
}

void FieldVisual::Kick(int cell, double fromX, double fromY, double strength) {
    // The direction runs from the previous burst's cell to this ball. For the first ball of a
    // group the two coincide, and the length check returns without a kick.
    const CellPoint previous = field_.CellPosition(previousBurst_);
    Vec e{fromX - previous.x, fromY - previous.y};
    const double length = std::sqrt(Dot(e, e));
    if (length <= 0.0001) {
        return;
    }
    e = e * (1 / length);
    const double weakest = std::max(strength - 2.0, 0.0);
    const int column = cell % kColumns;
    const int row = cell / kColumns;
    for (int direction = 0; direction < 6; ++direction) {
        const CellPoint at = Neighbour(column, row, direction);
        ABall* other = OnBoard(at.x, at.y) ? sprites_[at.y * kColumns + at.x] : nullptr;
        if (!other) {
            continue;
        }
        Vec u{other->x - fromX, other->y - fromY};
        const double distance = std::sqrt(Dot(u, u));
        // The kick is drawn between strength − 2 (never below 0) and strength. Strength 3 gives a
        // kick from 1 up to 3.
        const double kick = weakest + Decoration() * (strength - weakest);
        if (distance <= 0) {
            continue;
        }
        u = u * (1 / distance);
        // A neighbour straight ahead along the burst's travel moves 2 × kick, one to the side
        // moves kick, and one straight behind doesn't move.
        const Vec step = u * ((Dot(u, e) + 1) * kick);
        other->x += step.x;
        other->y += step.y;
    }
}

} // namespace pelloria
