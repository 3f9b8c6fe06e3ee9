#include "game/MissRule.h"

#include "persist/GameMode.h"

#include <algorithm>

namespace pelloria {

int StartingMisses(int level) { return level == kEasyRide ? 6 : 8 - 2 * level; }

int RefilledMisses(int level, int colours) {
    return std::max(level == kEasyRide ? colours + 2 : colours - (2 * level - 2), 1);
}

} // namespace pelloria
