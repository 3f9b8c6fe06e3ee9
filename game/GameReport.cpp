#include "game/GameReport.h"

#include <algorithm>

namespace pelloria {

bool PlayerWon(const GameReport& report) {
    if (report.versus) {
        return report.versus->outcome > 0;
    }
    // Black balls may stay: only the coloured ones must go.
    return std::none_of(report.board.begin(), report.board.end(),
                        [](int cell) { return cell >= 0 && cell < 6; });
}

} // namespace pelloria
