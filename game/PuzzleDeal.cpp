/*
 * Deals puzzle balls in one of two ways: from a fixed list taken in turn, or at random among the
 * colours still on the board. The random draws are seeded from the rule, so the same level deals
 * the same balls.
 */
#include "game/PuzzleDeal.h"

#include <algorithm>

namespace pelloria {

int PuzzleDeal::Draw(const std::vector<int>& colours) {
    if (rule_.kind == BallRule::Kind::kList) {
        if (rule_.list.empty()) {
            return kEmpty;
        }
        // listed_ counts every draw and wraps around the list, so a list of 3 gives its entries 0,
        // 1, 2, 0, 1 and so on.
        return rule_.list[listed_++ % rule_.list.size()];
    }
    if (colours.empty()) {
        return kEmpty;
    }
    return colours[static_cast<std::size_t>(random_.Next()) % colours.size()];
}

int PuzzleDeal::NextLauncher(int waiting, const std::vector<int>& colours) {
    if (rule_.kind == BallRule::Kind::kRandom &&
        std::find(colours.begin(), colours.end(), waiting) == colours.end()) {
        return Draw(colours);
    }
    return waiting;
}

std::vector<int> ColoursAmong(const std::vector<int>& cells) {
    std::vector<int> colours;
    for (int cell : cells) {
        // Negative cells and values from kBlackBall up are not counted as colours; each colour is
        // listed once.
        if (cell >= 0 && cell < kBlackBall &&
            std::find(colours.begin(), colours.end(), cell) == colours.end()) {
            colours.push_back(cell);
        }
    }
    std::sort(colours.begin(), colours.end());
    return colours;
}

} // namespace pelloria
