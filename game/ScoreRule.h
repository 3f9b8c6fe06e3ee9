#pragma once

namespace pelloria {

// The score of one game and how each ball adds to it. Every row in the score
// table was scored so: neither rule may change.
class ScoreRule {
public:
    enum class Kind {
        kTriads, // every third ball of a chain is worth one step more
        kChain,  // Marathon: a ball is worth its place in the chain
    };

    explicit ScoreRule(Kind kind = Kind::kTriads) : kind_(kind) {}

    void Reset() {
        score_ = 0;
        chain_ = 1;
    }
    int Value() const { return score_; }
    void Add(int points) { score_ += points; }
    void AddBurst();
    void AddFall();
    void ResetChain() { chain_ = 1; }
    int Chain() const { return chain_; }

private:
    Kind kind_;
    int score_ = 0;
    int chain_ = 1;
};

} // namespace pelloria
