#pragma once

#include "field/Field.h"
#include "platform/Clock.h"

#include <array>
#include <cstdint>

// How the demonstration chooses its shot: thirty fixed aiming points are
// tried on copies of the board and the board each would leave is scored.

namespace pelloria {

inline constexpr int kCandidates = 30;
inline constexpr int kDiscardedScore = 999999;

// Left sweep from (280, 239) down to the left, then right sweep.
const std::array<CellPoint, kCandidates>& AimingPoints();

// The score of a shot at (x, y) with the game's launcher ball; lower is better.
int EvaluateShot(const Field& field, FieldGame& game, int x, int y);

// Lets the game and its screen run a frame when `clock` has moved on since
// `lastTime`; answers the clock's time.
std::uint32_t KeepAlive(FieldGame* game, std::uint32_t lastTime, const MillisecondClock& clock);

// The best aiming point; ties go to the point tried first. The game passes
// its own clock, so that a run on a virtual clock repeats itself.
CellPoint FindShot(const Field& field, FieldGame& game, const MillisecondClock& clock = TimeMs);

} // namespace pelloria
