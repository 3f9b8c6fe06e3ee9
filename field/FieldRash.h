#pragma once

#include "field/Field4.h"

namespace pelloria {

// A throw-away copy of a board for trying shots: no view, no score, no game.
class FieldRash : public Field4 {
public:
    FieldRash();

    double HitFactor() const override { return 0.7; }
    bool BurstFrom(int cell, int minimum) override { return BurstGroup(cell, minimum) >= minimum; }
    bool DropLoose() override;

    void CopyCells(const Field& other);
};

} // namespace pelloria
