#include "field/FieldRash.h"

#include "field/HeadlessFieldView.h"

namespace pelloria {

FieldRash::FieldRash()
    : Field4(nullptr, [](Field& field) { return std::make_unique<HeadlessFieldView>(field); }) {}

int FieldRash::BurstGroup(int cell, int minimum) {
    if (!HasBoard() || cell < 0 || cell >= kCells) {
        return 0;
    }
    View().ClearGroup(); // only the search uses the list here
    const int count = MarkGroup(cell % kColumns, cell / kColumns, -1, false);
    if (count == 1) {
        Cells()[cell] -= kMarkOffset;
        return count;
    }
    for (int& value : Cells()) {
        if (value >= kMarkOffset) {
            value = count >= minimum ? kEmpty : value - kMarkOffset;
        }
    }
    return count;
}

bool FieldRash::DropLoose() {
    return RemoveLoose([](int) {});
}

bool FieldRash::PushRowsDown(int rows) {
    if (!HasBoard()) {
        return false;
    }
    std::vector<int>& cells = Cells();
    for (int step = 0; step < rows; ++step) {
        for (int i = kCells - 1; i >= 0; --i) {
            if (i + kColumns < kCells) {
                cells[i + kColumns] = cells[i];
            }
            cells[i] = kEmpty;
        }
        for (int i = kCells - kColumns; i < kCells; ++i) {
            if (cells[i] != kEmpty) {
                return false;
            }
        }
    }
    return true;
}

void FieldRash::CopyCells(const Field& other) { Cells() = other.Cells(); }

} // namespace pelloria
