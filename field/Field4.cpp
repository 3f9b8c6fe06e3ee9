#include "field/Field4.h"

#include <array>
#include <cstdint>

namespace pelloria {

namespace {

// Each cell's neighbours in the order the group search visits them (east,
// west, below, above, then the two diagonals on its row's side, above
// first), -1 off the board.
using Visits = std::array<std::array<std::int16_t, 6>, kCells>;
constexpr Visits MakeVisits() {
    Visits visits{};
    for (int cell = 0; cell < kCells; ++cell) {
        const int c = cell % kColumns;
        const int r = cell / kColumns;
        const int diagonal = r % 2 == 1 ? c + 1 : c - 1;
        const CellPoint next[] = {{c + 1, r}, {c - 1, r},        {c, r + 1},
                                  {c, r - 1}, {diagonal, r - 1}, {diagonal, r + 1}};
        for (int k = 0; k < 6; ++k) {
            visits[cell][k] = static_cast<std::int16_t>(
                OnBoard(next[k].x, next[k].y) ? next[k].y * kColumns + next[k].x : -1);
        }
    }
    return visits;
}
constexpr Visits kVisits = MakeVisits();

} // namespace

// What hangs together, whatever its colour: only what is reached counts,
// not the order, so each ball is marked as it is found and taken once.
int Field4::MarkReachable(int start) {
    std::vector<int>& cells = Cells();
    if (cells[start] == kEmpty || cells[start] >= kMarkOffset) {
        return 0;
    }
    std::array<int, kCells> stack;
    int top = 0;
    cells[start] += kMarkOffset;
    ++groupCounter_;
    stack[top++] = start;
    while (top > 0) {
        for (const int next : kVisits[stack[--top]]) {
            if (next >= 0 && cells[next] != kEmpty && cells[next] < kMarkOffset) {
                cells[next] += kMarkOffset;
                ++groupCounter_;
                stack[top++] = next;
            }
        }
    }
    return groupCounter_;
}

namespace {

// The balls of row `to` beside those of the row just above or below it:
// the same column, and the diagonal on the row's side.
std::uint32_t Beside(std::uint32_t from, int to) {
    return from | (to % 2 == 1 ? from >> 1 : from << 1);
}

// `seeds` grown along the runs of `balls` in one row.
std::uint32_t AlongRow(std::uint32_t seeds, std::uint32_t balls) {
    std::uint32_t reached = seeds & balls;
    for (;;) {
        const std::uint32_t next = (reached | reached << 1 | reached >> 1) & balls;
        if (next == reached) {
            return reached;
        }
        reached = next;
    }
}

} // namespace

// A row at a time rather than a ball at a time: sweeps down and up the
// board until a sweep reaches nothing more.
Field::RowBits Field4::HangingBalls(const RowBits& balls) const {
    RowBits reached{};
    reached[0] = balls[0];
    const auto grow = [&](int row) {
        const auto r = static_cast<std::size_t>(row);
        std::uint32_t seeds = reached[r];
        if (row > 0) {
            seeds |= Beside(reached[r - 1], row);
        }
        if (row + 1 < kRows) {
            seeds |= Beside(reached[r + 1], row);
        }
        const std::uint32_t grown = AlongRow(seeds, balls[r]);
        const bool changed = grown != reached[r];
        reached[r] = grown;
        return changed;
    };
    for (bool down = true;; down = !down) {
        bool changed = false;
        for (int step = 0; step < kRows; ++step) {
            changed = grow(down ? step : kRows - 1 - step) || changed;
        }
        if (!changed) {
            return reached;
        }
    }
}

void Field4::FillStartRows() {
    FieldGame* game = Game();
    if (!game || !HasBoard()) {
        return;
    }
    std::vector<TurnEvent> appear;
    for (int i = 0; i < kStartRows * kColumns; ++i) {
        int colour = game->SlotColourId(game->RandomColour(game->NumberOfColours()));
        if (game->IsMarathon() && RollBlack()) {
            colour = kBlackBall;
        }
        Cells()[i] = colour;
        appear.push_back({TurnEvent::Kind::kAppear, i, colour});
    }
    QueueBoardAppearing(std::move(appear));
}

// A depth-first search on a stack of its own: it visits the cells in the
// order the neighbours are listed, each before the ones found from it, and
// that order fixes the order in which the view bursts the group.
int Field4::MarkGroup(int column, int row, int colour, bool anyColour) {
    if (!OnBoard(column, row) || !HasBoard()) {
        return 0;
    }
    std::vector<int>& cells = Cells();
    if (colour == -1) {
        colour = cells[row * kColumns + column];
        groupCounter_ = 0;
    }
    if (anyColour) {
        return MarkReachable(row * kColumns + column);
    }
    std::array<int, 1 + 6 * kCells> stack; // each cell marked adds six at most
    int top = 0;
    stack[top++] = row * kColumns + column;
    bool visited = false;
    while (top > 0) {
        const int cell = stack[--top];
        int& value = cells[cell];
        if (value == kEmpty || value >= kMarkOffset || (!anyColour && value != colour)) {
            continue;
        }
        value += kMarkOffset;
        visited = true;
        if (!anyColour) {
            View().GroupList().push_back(cell);
        }
        ++groupCounter_;
        const auto& next = kVisits[cell];
        for (int k = 5; k >= 0; --k) { // the first to visit goes on top
            if (next[k] >= 0) {
                stack[top++] = next[k];
            }
        }
    }
    return visited ? groupCounter_ : 0;
}

} // namespace pelloria
