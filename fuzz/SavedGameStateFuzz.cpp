// Any text as the options tree of an interrupted game: the state read back
// holds every value in the range the rules can take (one of a newer version
// is left unread), a restorable state has a whole board, and writing it and
// reading it again gives the same state.

#include "game/SavedGameState.h"

#include "persist/ConfigTree.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

using pelloria::SavedGameOutcome;
using pelloria::SavedGameState;

bool Within(int value, int low, int high) { return value >= low && value <= high; }

void CheckRanges(const SavedGameState& s, SavedGameOutcome outcome) {
    // A newer version's keys are not read at all: the game plays beside that
    // kept game and never looks at the state, which stays as constructed.
    if (outcome == SavedGameOutcome::kNewer) {
        if (!(s == SavedGameState{})) {
            std::abort();
        }
        return;
    }
    if (!Within(s.maxLeft, 1, pelloria::kMaxMissesAllowed) || !Within(s.left, 1, s.maxLeft) ||
        !Within(s.score, 0, pelloria::kMaxScore) || !Within(s.oldBonus, 0, pelloria::kMaxScore) ||
        !Within(s.levelNumber, 0, pelloria::kMaxLevelNumber)) {
        std::abort();
    }
    if (outcome != SavedGameOutcome::kRestore) {
        return;
    }
    auto slotInPlay = [&](const std::optional<int>& slot) {
        return slot && Within(*slot, 0, s.colourCount - 1);
    };
    // Saved before the turn's balls: no launcher ball and no waiting ball.
    const bool noBalls = s.launcherSlot == pelloria::kNoLauncherBall && !s.waitingSlot;
    if (!Within(s.colourCount, 1, 6) ||
        (!noBalls && (!slotInPlay(s.launcherSlot) || !slotInPlay(s.waitingSlot))) ||
        s.colourIds.size() > 7 || s.field.size() != 272 ||
        !std::all_of(s.colourIds.begin(), s.colourIds.end(),
                     [](int id) { return Within(id, 0, 6); }) ||
        !std::all_of(s.field.begin(), s.field.end(),
                     [](int cell) { return Within(cell, -1, 6); })) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int level = data[0] % 4;
    pelloria::ConfigTree tree;
    tree.Parse(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    for (std::string_view record : {"GameOrig", "GameTime", "GameSniper"}) {
        const pelloria::SavedGameRead read = pelloria::ReadSavedGameState(tree, record, level);
        CheckRanges(read.state, read.outcome);
        if (read.outcome != SavedGameOutcome::kRestore) {
            continue;
        }
        pelloria::ConfigTree again;
        pelloria::WriteSavedGameState(again, record, read.state);
        const pelloria::SavedGameRead reread = pelloria::ReadSavedGameState(again, record, level);
        if (reread.outcome != SavedGameOutcome::kRestore || !(reread.state == read.state)) {
            std::abort();
        }
    }
    return 0;
}
