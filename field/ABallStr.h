#pragma once

#include "engine/OClip.h"

#include <functional>

namespace pelloria {

// A digit of the score display: it drops from above its place, bounces on
// its floor a few times (the first bounce clinks) and rests there; it can
// also fade out. The host screen moves it by its velocity.
class ABallStr : public OClip {
public:
    enum State { kResting = 0, kWaiting = 1, kDropping = 2, kStartDrop = 3, kFading = 4 };

    static constexpr double kGravity = 9.81;     // pixels per frame interval, per second
    static constexpr double kLongestFallS = 2.0; // the fall speeds up for this long at most
    static constexpr int kMostBounces = 4;
    static constexpr int kBounceSound = 9;

    // A copy of `picture`, resting.
    explicit ABallStr(const OClip& picture);

    void Animate(int elapsedMs) override;
    bool IsBusy() const override { return state != kResting || OClip::IsBusy(); }

    // Drops from where it stands onto `floor` after `delayMs`.
    void DropOnto(int floor, int delayMs);

    // How the first bounce is heard; by default the sound player.
    std::function<void(int)> playSound;

    bool soundFlag = true; // the first bounce is still to be heard
    int fadeTime = 0;
    int bounces = 0;
    int state = kResting;
    int floorY = 0;
    double bounceSpeed = 0;
    int delay = 0;
    int time = 0;

private:
    void Drop(int elapsedMs);
    void Bounce(int elapsedMs);
    void Fade(int elapsedMs);
    int transparency_ = 0;
};

} // namespace pelloria
