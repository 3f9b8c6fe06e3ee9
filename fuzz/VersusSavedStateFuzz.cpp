// Any text as the options tree of an interrupted Versus match: the match read
// back holds the player's counters, the clock and the shots in the range the
// game writes (one of a newer version is left unread), and writing it and
// reading it again gives the same match, in the named keys.

#include "game/VersusSavedState.h"

#include "field/FieldGeometry.h"
#include "persist/ConfigTree.h"

#include <cstdlib>
#include <string_view>

namespace {

using pelloria::VersusSavedOutcome;
using pelloria::VersusSavedState;

bool Within(int value, int low, int high) { return value >= low && value <= high; }

void CheckRanges(const VersusSavedState& s, VersusSavedOutcome outcome) {
    if (outcome != VersusSavedOutcome::kRestore) {
        if (!(s == VersusSavedState{})) {
            std::abort();
        }
        return;
    }
    if (!Within(s.pendingForPlayer, 0, pelloria::kCells) || s.playerSent < 0 ||
        s.playerReceived < 0 ||
        !Within(s.computerClock, -pelloria::kMaxComputerClockMs, pelloria::kMaxComputerClockMs) ||
        (s.playerShots && !Within(*s.playerShots, 0, pelloria::kMaxMatchShots))) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pelloria::ConfigTree tree;
    tree.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const pelloria::VersusSavedRead read = pelloria::ReadVersusSavedState(tree, "GameVersus");
    CheckRanges(read.state, read.outcome);
    if (read.outcome != VersusSavedOutcome::kRestore) {
        return 0;
    }
    pelloria::ConfigTree again;
    pelloria::WriteVersusSavedState(again, "GameVersus", read.state);
    const pelloria::VersusSavedRead reread = pelloria::ReadVersusSavedState(again, "GameVersus");
    if (reread.outcome != VersusSavedOutcome::kRestore || !(reread.state == read.state)) {
        std::abort();
    }
    return 0;
}
