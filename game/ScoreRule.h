#pragma once

#include "persist/ModeTable.h"

namespace pelloria {

// The score of one game and how each ball and shot adds to it: the game and
// its model without a screen both count with it. Every row in the score
// table was scored so: none of the rules may change.
class ScoreRule {
public:
    explicit ScoreRule(ScoreKind kind = ScoreKind::kTriads) : kind_(kind) {}

    void Reset() {
        score_ = 0;
        chain_ = 1;
    }
    int Value() const { return score_; }
    void Add(int points) { score_ += points; }
    // A shot leaves the launcher.
    void AddShot();
    void AddBurst();
    void AddFall();
    void ResetChain() { chain_ = 1; }
    int Chain() const { return chain_; }

private:
    ScoreKind kind_;
    int score_ = 0;
    int chain_ = 1;
};

} // namespace pelloria
