#pragma once

#include "field/ABallStr.h"

#include <array>
#include <memory>
#include <vector>

namespace pelloria {

class GameHost;

// The score display: nine digit sprites, right-aligned, units first; a digit
// that appears drops onto its place and bounces. It applies the scoring rule
// per ball as the board shows the balls.
class ScoreCounter {
public:
    static constexpr int kDigits = 9;
    static constexpr int kDigitPitch = 22;
    static constexpr int kSlideHeight = 400; // a new digit comes down from this far above

    enum class Rule {
        kTriads, // every third ball of a chain is worth one step more
        kChain,  // Marathon: a ball is worth its place in the chain
    };

    ScoreCounter(GameHost& host, int x, int y, int depth, Rule rule);
    ~ScoreCounter();
    ScoreCounter(const ScoreCounter&) = delete;
    ScoreCounter& operator=(const ScoreCounter&) = delete;

    void Reset();
    int Value() const { return score_; }
    void Add(int points);
    void AddOne() { Add(1); } // one Sniper shot
    void AddBurst();
    void AddFall();
    void ResetChain() { chain_ = 1; }
    int Chain() const { return chain_; }

    // Every digit on its place at once: a window over the screen stops its
    // animation, and a digit caught on its way down would stay in the air.
    void Land();

    const ABallStr& Digit(int index) const { return *digits_[index]; }

private:
    void Redraw();
    int DigitX(int index) const { return x_ + (kDigits - 1 - index) * kDigitPitch - xOffset_; }

    GameHost& host_;
    int score_ = 0;
    int x_, y_, depth_;
    Rule rule_;
    int chain_ = 1;
    int xOffset_ = 0;
    std::array<ABallStr*, kDigits> digits_{};
    std::vector<std::unique_ptr<ABallStr>> refused_; // digits the screen would not take
};

} // namespace pelloria
