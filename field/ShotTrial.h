#pragma once

#include "field/FieldRash.h"

// One shot played out on a board without a view: the game's own flight
// planning, burst and fall rules, with the counts a player needs to judge it.

namespace pelloria {

struct ShotTrial {
    int cell = 0;   // where the ball came to rest
    int burst = 0;  // balls of the burst group, the shot ball included; 0 when nothing burst
    int group = 0;  // size of the shot ball's group when it did not burst (1 or 2)
    int fallen = 0; // balls that fell after the burst
    int legs = 0;   // points of the flight: 2 plus one per wall bounce
};

// The launcher's centre, where every shot starts.
inline constexpr double kShotFromX = kLauncherX + kBallSize / 2;
inline constexpr double kShotFromY = kLauncherY + kBallSize / 2;

// Shoots a ball of colour id `colour` at (x, y) on `board`, which changes.
ShotTrial TryShot(FieldRash& board, int colour, int x, int y);

// A ball of colour id `colour` put into `cell` of `board`, which changes:
// what bursts and falls.
ShotTrial LandShot(FieldRash& board, int colour, int cell);

// The cell a shot at (x, y) would rest in; the board does not change.
int ShotTarget(FieldRash& board, int x, int y);

// Balls on the board.
int CountBalls(const Field& board);

} // namespace pelloria
