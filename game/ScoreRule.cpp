#include "game/ScoreRule.h"

namespace pelloria {

// Counted as the ball leaves the launcher, so the shot that clears the board
// counts too. Only a mode that scores its shots counts them.
void ScoreRule::AddShot() {
    if (kind_ == ScoreKind::kShots) {
        ++score_;
    }
}

// Bursts count by tens and falls by hundreds, rising with every third ball
// of one shot: cutting a big cluster loose is the shot the game rewards.
// Marathon counts its chain in ones and twos instead; a mode that scores its
// shots counts no ball.
void ScoreRule::AddBurst() {
    if (kind_ != ScoreKind::kShots) {
        score_ += kind_ == ScoreKind::kChain ? chain_ : ((chain_ - 1) / 3 + 1) * 10;
    }
    ++chain_;
}

void ScoreRule::AddFall() {
    if (kind_ != ScoreKind::kShots) {
        score_ += kind_ == ScoreKind::kChain ? 2 * chain_ : ((chain_ - 1) / 3 + 1) * 100;
    }
    ++chain_;
}

} // namespace pelloria
