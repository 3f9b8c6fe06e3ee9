#pragma once

// The board's geometry in pixels of the 800 x 600 game screen.

namespace pelloria {

inline constexpr int kColumns = 17;
inline constexpr int kRows = 16;
inline constexpr int kCells = kColumns * kRows; // index = row x 17 + column
inline constexpr int kBallSize = 32;            // ball diameter and grid pitch
inline constexpr int kFieldLeft = 9;            // left edge of column 0 in even rows
inline constexpr int kFieldTop = 9;
inline constexpr int kFieldRight = 570;
inline constexpr int kFieldBottom = 487; // lowest y for aiming and wall hits
inline constexpr int kStartRows = 9;
inline constexpr int kLauncherX = kFieldLeft - kBallSize / 2 + (kFieldRight - kFieldLeft) / 2 - 1;
inline constexpr int kLauncherY = 527;
static_assert(kLauncherX == 272);
// The launcher ball's centre, where every shot starts.
inline constexpr double kShotStartX = kLauncherX + kBallSize / 2;
inline constexpr double kShotStartY = 543.0;

inline constexpr int kEmpty = -1;
inline constexpr int kBlackBall = 6;
inline constexpr int kMarkOffset = 10; // added to a cell while a search visits it

struct CellPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CellPoint&) const = default;
};

// The top-left corner of the ball at (column, row), also for places just
// off the board; odd rows (row -1 too) sit half a ball to the right.
constexpr CellPoint NominalPosition(int column, int row) {
    return {column * kBallSize + kFieldLeft + ((row & 1) != 0 ? kBallSize / 2 : 0),
            row * kBallSize + kFieldTop};
}

// The top-left corner of the ball in `cell` (cells off the board too).
constexpr CellPoint CellCorner(int cell) {
    const int row = cell / kColumns;
    const int column = cell % kColumns;
    return {column * kBallSize + kFieldLeft + (row % 2 == 1 ? kBallSize / 2 : 0),
            row * kBallSize + kFieldTop};
}

// The six neighbours in the view's order: west, north-west, north-east,
// east, south-east, south-west. Answers (column, row), possibly off the board.
constexpr CellPoint Neighbour(int column, int row, int direction) {
    const int shift = (row & 1) != 0 ? 1 : 0; // odd rows reach one column further right
    switch (direction) {
    case 0: return {column - 1, row};
    case 1: return {column - 1 + shift, row - 1};
    case 2: return {column + shift, row - 1};
    case 3: return {column + 1, row};
    case 4: return {column + shift, row + 1};
    default: return {column - 1 + shift, row + 1};
    }
}

constexpr bool OnBoard(int column, int row) {
    return column >= 0 && column < kColumns && row >= 0 && row < kRows;
}

} // namespace pelloria
