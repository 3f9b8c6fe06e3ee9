/*
 * Shuffles queued slide moves only within each row section, so the -1 row marks stay where they
 * are and rows keep their order.
 */
#include "field/FieldView.h"

#include "platform/GameRandom.h"

namespace pelloria {

void ShuffleMoveSections(std::deque<int>& moves) {
    auto sectionStart = moves.begin();
    for (auto it = moves.begin(); it != moves.end(); ++it) {
        if (*it == -1) {
            GameShuffle(sectionStart, it);
            sectionStart = it + 1;
        }
    }
    GameShuffle(sectionStart, moves.end());
}

} // namespace pelloria
