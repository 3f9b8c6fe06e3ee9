/*
 * Builds the score display's nine digit sprites from one score-digit picture, hands each to the
 * host's screen and keeps a pointer to it in digits_, so Show, Land, Reset and the destructor all
 * work through those pointers. Show sets the digits units first and drops a newly shown one from
 * above; Land puts any moving digit on its place at once.
 */
#include "game/ScoreCounter.h"

#include "field/ABallStr.h"
#include "game/GameHost.h"

#include <algorithm>

namespace pelloria {

ScoreCounter::ScoreCounter(GameHost& host, int x, int y, int depth)
    : host_(host), x_(x), y_(y), depth_(depth) {
    const std::unique_ptr<OClip> picture = host_.NewPicture(GamePicture::kScoreDigit);
    for (int i = 0; i < kDigits; ++i) {
        auto digit = std::make_unique<ABallStr>(*picture);
        digit->x = DigitX(i);
        digit->y = y_;
        // The units digit sits at depth_ and each higher digit one less; SortByDepth below orders
        // the screen once all nine are added.
        digit->z = depth_ - i;
        digit->visible = false;
        digit->playSound = [this](int number) { host_.PlaySound(number); };
        ABallStr* kept = digit.get();
        if (!host_.AddSprite(std::move(digit))) {
            // A refused digit is still backed by an object kept here, so no slot of digits_ is
            // null when Show, Land or Reset dereference it.
            refused_.push_back(std::make_unique<ABallStr>(*picture));
            kept = refused_.back().get();
        }
        digits_[i] = kept;
    }
    host_.SortByDepth();
    Show(0);
}

ScoreCounter::~ScoreCounter() {
    for (ABallStr* digit : digits_) {
        host_.RemoveSprite(digit);
    }
}

void ScoreCounter::Reset() {
    for (ABallStr* digit : digits_) {
        digit->visible = false;
    }
    Show(0);
}

bool ScoreCounter::Land() {
    bool landed = false;
    for (int i = 0; i < kDigits; ++i) {
        ABallStr& digit = *digits_[i];
        if (digit.visible && digit.state != ABallStr::kResting) {
            landed = true;
            digit.state = ABallStr::kResting;
            digit.x = DigitX(i);
            digit.y = y_;
            digit.floorY = y_;
            digit.vx = digit.vy = 0;
            digit.needsRedraw = true;
        }
    }
    return landed;
}

void ScoreCounter::Show(int value) {
    int rest = std::max(value, 0);
    for (int i = 0; i < kDigits; ++i) {
        ABallStr& digit = *digits_[i];
        // The units digit always shows and higher ones only while digits remain: 305 shows 5, 0, 3
        // and hides the other six, and a negative value shows 0.
        const bool shown = i == 0 || rest > 0;
        if (shown) {
            digit.SetFrame(rest % 10, -1);
            if (!digit.visible) {
                digit.visible = true;
                digit.x = DigitX(i);
                digit.y = y_ - kSlideHeight;
                digit.DropOnto(y_, 0);
            }
        } else {
            digit.visible = false;
        }
        rest /= 10;
    }
}

} // namespace pelloria
