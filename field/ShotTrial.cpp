/*
 * Plays shots on a board that has no view and counts what they did. TryShot plans the flight with
 * the board's own planner from the launcher centre and reads the resting cell from it. LandShot
 * then puts the ball there, bursts its group when it reaches three, drops what was cut loose and
 * counts the fallen from ball counts taken before and after.
 */
#include "field/ShotTrial.h"

#include <algorithm>

namespace pelloria {

int CountBalls(const Field& board) {
    const std::vector<int>& cells = board.Cells();
    return static_cast<int>(
        std::count_if(cells.begin(), cells.end(), [](int value) { return value != kEmpty; }));
}

int ShotTarget(FieldRash& board, int x, int y) {
    ShotPath path;
    // Planning stores the resting cell in board.targetCell as it goes; the path itself is thrown
    // away here.
    board.PlanShot(x, y, kShotFromX, kShotFromY, 0.0, path);
    return board.targetCell;
}

ShotTrial TryShot(FieldRash& board, int colour, int x, int y) {
    ShotTrial trial;
    if (!board.HasBoard()) {
        return trial;
    }
    ShotPath path;
    board.PlanShot(x, y, kShotFromX, kShotFromY, 0.0, path);
    trial = LandShot(board, colour, board.targetCell);
    // The number of flight points left by planning becomes the trial's leg count.
    trial.legs = static_cast<int>(path.size());
    return trial;
}

ShotTrial LandShot(FieldRash& board, int colour, int cell) {
    ShotTrial trial;
    // With no board or a cell outside 0..kCells-1, the trial stays all zero.
    if (!board.HasBoard() || cell < 0 || cell >= kCells) {
        return trial;
    }
    trial.cell = cell;
    board.Cells()[cell] = colour;
    // The count is taken after the shot ball is placed, so it is included. Example: 20 balls
    // before, a burst of 3 and 14 left gives 3 fallen.
    const int before = CountBalls(board);
    const int group = board.BurstGroup(cell, 3);
    if (group >= 3) {
        trial.burst = group;
        board.DropLoose();
        trial.fallen = before - group - CountBalls(board);
    } else {
        trial.group = group;
    }
    return trial;
}

} // namespace pelloria
