#include "game/ScoreCounter.h"

#include "engine/OClip.h"
#include "game/GameHost.h"

namespace pelloria {

namespace {
constexpr double kSlideSpeed = 20.0;
}

ScoreCounter::ScoreCounter(GameHost& host, int x, int y, int depth, Rule rule)
    : host_(host), x_(x), y_(y), depth_(depth), rule_(rule) {
    for (int i = 0; i < kDigits; ++i) {
        OClip* digit = host_.NewPicture(GamePicture::kScoreDigit);
        digit->x = DigitX(i);
        digit->y = y_;
        digit->z = depth_ - i;
        digit->visible = false;
        digits_[i] = digit;
        host_.AddSprite(digit);
    }
    host_.SortByDepth();
    Redraw();
}

ScoreCounter::~ScoreCounter() {
    for (OClip* digit : digits_) {
        host_.RemoveSprite(digit);
    }
}

void ScoreCounter::Reset() {
    score_ = 0;
    chain_ = 1;
    for (OClip* digit : digits_) {
        digit->visible = false;
    }
    Redraw();
}

void ScoreCounter::Add(int points) {
    score_ += points;
    Redraw();
}

void ScoreCounter::AddBurst() {
    score_ += rule_ == Rule::kChain ? chain_ : ((chain_ - 1) / 3 + 1) * 10;
    ++chain_;
    Redraw();
}

void ScoreCounter::AddFall() {
    score_ += rule_ == Rule::kChain ? 2 * chain_ : ((chain_ - 1) / 3 + 1) * 100;
    ++chain_;
    Redraw();
}

void ScoreCounter::Redraw() {
    int rest = score_ > 0 ? score_ : 0;
    for (int i = 0; i < kDigits; ++i) {
        OClip& digit = *digits_[i];
        const bool shown = i == 0 || rest > 0;
        if (shown) {
            digit.SetFrame(rest % 10, -1);
            if (!digit.visible) {
                digit.visible = true;
                digit.x = DigitX(i);
                digit.y = y_ - kSlideHeight;
                digit.path = {{static_cast<double>(DigitX(i)), static_cast<double>(y_), digit.z,
                               kSlideSpeed}};
            }
        } else {
            digit.visible = false;
        }
        rest /= 10;
    }
}

} // namespace pelloria
