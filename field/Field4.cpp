#include "field/Field4.h"

namespace pelloria {

void Field4::FillStartRows() {
    FieldGame* game = Game();
    if (!game || !HasBoard()) {
        return;
    }
    for (int i = 0; i < kStartRows * kColumns; ++i) {
        int colour = game->SlotColourId(game->RandomColour(game->NumberOfColours()));
        if (game->IsMarathon() && RollBlack()) {
            colour = kBlackBall;
        }
        Cells()[i] = colour;
        View().QueueStartAppear(i);
    }
    View().ShuffleAppear();
}

CellPoint Field4::CellPosition(int cell) const {
    const int row = cell / kColumns;
    const int column = cell % kColumns;
    return {column * kBallSize + kFieldLeft + (row % 2 == 1 ? kBallSize / 2 : 0),
            row * kBallSize + kFieldTop};
}

int Field4::MarkGroup(int column, int row, int colour, bool anyColour) {
    std::vector<int>& cells = Cells();
    if (colour == -1) {
        if (column < 0 || column >= kColumns || row < 0 || row >= kRows || !HasBoard()) {
            return 0;
        }
        colour = cells[row * kColumns + column];
        groupCounter_ = 0;
    }
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) {
        return 0;
    }
    int& value = cells[row * kColumns + column];
    if (value == kEmpty || value >= kMarkOffset) {
        return 0;
    }
    if (!anyColour && value != colour) {
        return 0;
    }
    value += kMarkOffset;
    if (!anyColour) {
        View().GroupList().push_back(row * kColumns + column);
    }
    ++groupCounter_;
    // The order of the visits fixes the order in which the view bursts.
    MarkGroup(column + 1, row, colour, anyColour);
    MarkGroup(column - 1, row, colour, anyColour);
    MarkGroup(column, row + 1, colour, anyColour);
    MarkGroup(column, row - 1, colour, anyColour);
    if (row % 2 == 1) {
        MarkGroup(column + 1, row - 1, colour, anyColour);
        MarkGroup(column + 1, row + 1, colour, anyColour);
    } else {
        MarkGroup(column - 1, row - 1, colour, anyColour);
        MarkGroup(column - 1, row + 1, colour, anyColour);
    }
    return groupCounter_;
}

} // namespace pelloria
