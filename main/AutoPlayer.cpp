/*
 * Chooses the computer's aim by trying a fixed grid of points on copies of the board. For each
 * point, ShotValue plans the shot from the launcher's centre, places the ball, bursts and drops,
 * and scores the result; PickShot keeps the best.
 */
#include "main/AutoPlayer.h"

#include "field/FieldRash.h"

#include <algorithm>

namespace pelloria {

namespace {

int CountBalls(const std::vector<int>& cells) {
    return static_cast<int>(
        std::count_if(cells.begin(), cells.end(), [](int cell) { return cell != kEmpty; }));
}

// Higher is better: balls removed first, then the group the ball joins,
// then how high it sticks.
int ShotValue(const Field& field, int colourId, int x, int y) {
    FieldRash copy;
    copy.CopyCells(field);
    ShotPath path;
    copy.PlanShot(x, y, kLauncherX + kBallSize / 2, kLauncherY + kBallSize / 2, 0.0, path);
    const int cell = copy.targetCell;
    if (cell < 0 || cell >= kCells) {
        // An off-board target scores -1,000,000. That is still above the starting -2,000,000, so
        // the first candidate is always taken.
        return -1'000'000;
    }
    const int before = CountBalls(copy.Cells());
    copy.Cells()[cell] = colourId;
    const int group = copy.BurstGroup(cell, 3);
    copy.DropLoose();
    const int removed = before - CountBalls(copy.Cells());
    // `removed` is net of the placed ball, so a shot that bursts nothing scores -1000 plus the
    // rest. Clearing 6 balls (the new one included), joining a group of 3 and sticking in row 4
    // scores 5000 + 200 - 4 = 5196.
    return removed * 1000 + std::min(group, 2) * 100 - cell / kColumns;
}

} // namespace

CellPoint PickShot(const Field& field, int launcherColourId) {
    CellPoint best{kLauncherX + kBallSize / 2, 100};
    int bestValue = -2'000'000;
    for (int y : {60, 200, 340, 440}) {
        for (int x = 12; x < 568; x += 4) {
            const int value = ShotValue(field, launcherColourId, x, y);
            // The strict comparison keeps the first of equal scores: y in list order first, then
            // the smaller x.
            if (value > bestValue) {
                bestValue = value;
                best = {x, y};
            }
        }
    }
    return best;
}

} // namespace pelloria
