#include "game/ScoreRule.h"

namespace pelloria {

// Bursts count by tens and falls by hundreds, rising with every third ball
// of one shot: cutting a big cluster loose is the shot the game rewards.
// Marathon counts its chain in ones and twos instead.
void ScoreRule::AddBurst() {
    score_ += kind_ == Kind::kChain ? chain_ : ((chain_ - 1) / 3 + 1) * 10;
    ++chain_;
}

void ScoreRule::AddFall() {
    score_ += kind_ == Kind::kChain ? 2 * chain_ : ((chain_ - 1) / 3 + 1) * 100;
    ++chain_;
}

} // namespace pelloria
