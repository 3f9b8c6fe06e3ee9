#pragma once

#include "field/ABallStr.h"
#include "game/ScoreRule.h"

#include <array>
#include <memory>
#include <vector>

namespace pelloria {

class GameHost;

// The score display: nine digit sprites, right-aligned, units first; a digit
// that appears drops onto its place and bounces. It shows a ScoreRule's value
// as the board shows the balls that score.
class ScoreCounter {
public:
    static constexpr int kDigits = 9;
    static constexpr int kDigitPitch = 22;
    static constexpr int kSlideHeight = 400; // a new digit comes down from this far above

    using Rule = ScoreRule::Kind;

    ScoreCounter(GameHost& host, int x, int y, int depth, Rule rule);
    ~ScoreCounter();
    ScoreCounter(const ScoreCounter&) = delete;
    ScoreCounter& operator=(const ScoreCounter&) = delete;

    void Reset();
    int Value() const { return rule_.Value(); }
    void Add(int points);
    void AddOne() { Add(1); } // one Sniper shot
    // A burst or falling ball counts at once and shows when the board shows it.
    void AddBurst();
    void AddFall();
    void Show(int value) { Redraw(value); }
    void ResetChain() { rule_.ResetChain(); }
    int Chain() const { return rule_.Chain(); }

    // Every digit on its place at once: a window over the screen stops its
    // animation, and a digit caught on its way down would stay in the air.
    // True when a digit was still moving.
    bool Land();

    const ABallStr& Digit(int index) const { return *digits_[index]; }

private:
    void Redraw() { Redraw(rule_.Value()); }
    void Redraw(int value);
    int DigitX(int index) const { return x_ + (kDigits - 1 - index) * kDigitPitch - xOffset_; }

    GameHost& host_;
    int x_, y_, depth_;
    ScoreRule rule_;
    int xOffset_ = 0;
    std::array<ABallStr*, kDigits> digits_{};
    std::vector<std::unique_ptr<ABallStr>> refused_; // digits the screen would not take
};

} // namespace pelloria
