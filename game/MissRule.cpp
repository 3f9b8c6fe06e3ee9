#include "game/MissRule.h"

#include "persist/GameMode.h"

#include <algorithm>

namespace pelloria {

// Easy Ride is made easy by its four colours, not by misses: it starts with Novice's six.
int StartingMisses(int level) { return level == kEasyRide ? 6 : 8 - 2 * level; }

// With every colour of the level still in play this gives back the level's
// starting misses; each colour cleared since takes one away.
int RefilledMisses(int level, int colours) {
    return std::max(level == kEasyRide ? colours + 2 : colours - (2 * level - 2), 1);
}

void EndArcadeCycle(int& left, int& allowed, int level, int colours) {
    if (--allowed < 1) {
        allowed = std::max(level == kEasyRide ? colours + 2 : colours - 2 * level, 1);
    }
    left = allowed;
}

} // namespace pelloria
