/*
 * Drops a digit sprite onto a floor. DropOnto sets the floor and the delay and puts the sprite in
 * the waiting state. Animate then waits out the delay and drops the digit under gravity; each
 * bounce keeps a third of the speed, until the digit is too slow or has bounced too often, and
 * then it lies still. A fading digit grows more transparent in random steps until it is hidden.
 */
#include "field/ABallStr.h"

#include "engine/OSoundPlayer.h"
#include "platform/GameRandom.h"

#include <algorithm>
#include <cmath>

namespace pelloria {

namespace {
constexpr int kFadeStepMs = 10;
constexpr int kFadeStride = 20;
constexpr double kBounceLoss = 3.0;    // a bounce keeps a third of the speed
constexpr double kSlowestBounce = 1.0; // slower than this, the digit lies still
} // namespace

ABallStr::ABallStr(const OClip& picture) : OClip(picture) { moving = true; }

void ABallStr::DropOnto(int floor, int delayMs) {
    floorY = floor;
    delay = delayMs;
    time = 0;
    bounces = 0;
    bounceSpeed = 0;
    soundFlag = true;
    vx = vy = vz = 0;
    state = kWaiting;
}

void ABallStr::Animate(int elapsedMs) {
    switch (state) {
    case kWaiting:
        // The tick that passes the delay only changes the state; the next tick resets the time and
        // starts the drop.
        if (time > delay) {
            state = kStartDrop;
        } else {
            time += elapsedMs;
        }
        break;
    case kStartDrop:
        time = 0;
        state = kDropping;
        break;
    case kDropping: Drop(elapsedMs); break;
    case kFading: Fade(elapsedMs); break;
    default: break;
    }
    OClip::Animate(elapsedMs);
}

void ABallStr::Drop(int elapsedMs) {
    const double t = std::min(time / 1000.0, kLongestFallS);
    time += elapsedMs;
    vx = vz = 0;
    // The speed comes from the time since the drop or the last bounce, read before this tick is
    // added, plus the speed the last bounce gave.
    vy = kGravity * t + bounceSpeed;
    if (y >= floorY) {
        Bounce(elapsedMs);
    }
}

void ABallStr::Bounce(int elapsedMs) {
    ++bounces;
    // soundFlag is cleared on the first bounce, so each drop plays the sound at most once.
    if (soundFlag) {
        soundFlag = false;
        if (playSound) {
            playSound(kBounceSound);
        } else {
            OSoundPlayer::Instance().Play(kBounceSound, true);
        }
    }
    // Example: landing at a speed of 9 gives a bounce speed of -3; anything under 1 either way
    // stops the digit.
    bounceSpeed = -vy / kBounceLoss;
    if (std::fabs(bounceSpeed) < kSlowestBounce || bounces > kMostBounces) {
        y = floorY;
        vx = vy = 0;
        state = kResting;
        return;
    }
    vy = bounceSpeed;
    // Lifting the digit one pixel above the floor keeps the next Drop from bouncing again at once.
    y = floorY - 1;
    time = elapsedMs;
}

void ABallStr::Fade(int elapsedMs) {
    fadeTime += elapsedMs;
    if (fadeTime <= kFadeStepMs) {
        return;
    }
    fadeTime = 0;
    // Each step adds a random 0 to 19, capped at 255.
    transparency_ = std::min(255, transparency_ + GameRand() % kFadeStride);
    for (const auto& frame : Frames()) {
        frame->transparencyOffset = transparency_;
    }
    for (const auto& sequence : SubClips()) {
        for (const auto& frame : sequence->Frames()) {
            frame->transparencyOffset = transparency_;
        }
    }
    if (transparency_ >= 255) {
        visible = false;
    }
}

} // namespace pelloria
