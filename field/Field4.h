#pragma once

#include "field/Field.h"

namespace pelloria {

// The hexagonal board: odd rows sit half a ball to the right.
class Field4 : public Field {
public:
    using Field::Field;

    void FillStartRows() override;
    int MarkGroup(int column, int row, int colour, bool anyColour) override;

protected:
    RowBits HangingBalls(const RowBits& balls) const override;

private:
    int MarkReachable(int start);
};

} // namespace pelloria
