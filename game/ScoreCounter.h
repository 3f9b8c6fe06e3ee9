#pragma once

#include "field/ABallStr.h"

#include <array>
#include <memory>
#include <vector>

namespace pelloria {

class GameHost;

// The score display: nine digit sprites, right-aligned, units first; a digit
// that appears drops onto its place and bounces. It shows what it is given:
// the game's ScoreRule counts, and the display follows the balls the board
// shows scoring.
class ScoreCounter {
public:
    static constexpr int kDigits = 9;
    static constexpr int kDigitPitch = 22;
    static constexpr int kSlideHeight = 400; // a new digit comes down from this far above

    ScoreCounter(GameHost& host, int x, int y, int depth);
    ~ScoreCounter();
    ScoreCounter(const ScoreCounter&) = delete;
    ScoreCounter& operator=(const ScoreCounter&) = delete;

    // No digit but a 0, which comes down afresh.
    void Reset();
    void Show(int value);

    // Every digit on its place at once: a window over the screen stops its
    // animation, and a digit caught on its way down would stay in the air.
    // True when a digit was still moving.
    bool Land();

    const ABallStr& Digit(int index) const { return *digits_[index]; }

private:
    int DigitX(int index) const { return x_ + (kDigits - 1 - index) * kDigitPitch - xOffset_; }

    GameHost& host_;
    int x_, y_, depth_;
    int xOffset_ = 0;
    std::array<ABallStr*, kDigits> digits_{};
    std::vector<std::unique_ptr<ABallStr>> refused_; // digits the screen would not take
};

} // namespace pelloria
