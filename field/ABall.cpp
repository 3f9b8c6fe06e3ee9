/*
 * Runs a ball sprite through a state machine that Animate advances on every tick. A ball can
 * vanish by stepping its frames back, grow while it flies according to its distance from the
 * path's end, appear until its full frame, pulse, or fall. StartFall starts the fall; Tumble may
 * swap layer 0 for turned pictures and fly the ball itself; FallEnded decides when the fall is
 * over, and EndFall then bursts the ball and reports it to reportHost. TakePicture changes the
 * skin but keeps the ball's place, state and frame.
 */
#include "field/ABall.h"

#include "engine/EngineContext.h"
#include "engine/OEngine.h"
#include "engine/OSoundPlayer.h"
#include "engine/ParticleEffects.h"
#include "field/TurnedPictures.h"

#include <cmath>
#include <cstdlib>

namespace pelloria {

namespace {
constexpr int kPulseStepMs = 50;
constexpr int kVanishFramesPerSecond = 20;
constexpr double kFallSpeed = 4.0;
constexpr int kSoundFall = 4;
constexpr double kLongestTickS = 0.05;
} // namespace

ABall::ABall(const OClip& picture, int colourId) : OClip(picture), colour(colourId) {
    // The engine's own motion stays off until a fall switches it on.
    moving = false;
}

void ABall::SetDelays(int delay) {
    frameDelay = delay;
    // Every sub-sequence gets the same delay, so switching sequence keeps the same timing.
    for (const auto& sequence : SubClips()) {
        sequence->frameDelay = delay;
    }
}

void ABall::ShowFrame(int frame) { SetFrame(frame, 0); }

void ABall::StartAppearing(int delay) {
    SetDelays(delay);
    stopped = false;
    ShowFrame(kFirstAppearFrame);
    state = kAppearing;
}

void ABall::SetHomeHere() {
    homeX = x;
    homeY = y;
    motion = kSprings;
}

void ABall::TakePicture(const OClip& picture) {
    // Copying clears the clip: keep what belongs to this ball.
    const double keep[] = {x, y, z, vx, vy, vz};
    const bool wasVisible = visible, wasStopped = stopped, wasMoving = moving;
    const bool wasSubPixel = subPixel;
    const int keepLifetime = lifetime, keepState = stateNumber, keepDelay = frameDelay;
    const int frame = currentFrame, sequence = currentSequence;
    const int keepId = id;
    const ShotPath keepPath = path;
    const DrawnState keepDrawn = drawn;
    CopyFrom(picture);
    x = keep[0], y = keep[1], z = keep[2], vx = keep[3], vy = keep[4], vz = keep[5];
    visible = wasVisible, stopped = wasStopped, moving = wasMoving, subPixel = wasSubPixel;
    lifetime = keepLifetime, stateNumber = keepState, id = keepId;
    path = keepPath;
    // The delay is set again after CopyFrom, so the new picture's sub-sequences get it too, before
    // the frame is restored.
    SetDelays(keepDelay);
    SetFrame(frame, sequence);
    // Restored after SetFrame, so the record of where the ball was last drawn survives the copy.
    drawn = keepDrawn;
    needsRedraw = true;
    upright_ = nullptr; // that picture has gone with the old frames
}

void ABall::StartFall(int drop) {
    // A second call is ignored, so the start height and the drop from the first call stay in
    // force.
    if (state == kFalling) {
        return;
    }
    moving = true;
    fallDistance = drop;
    fallStartY = static_cast<int>(y);
    state = kFalling;
    vy = kFallSpeed;
    stopped = false;
    OSoundPlayer::Instance().Play(kSoundFall, true);
}

void ABall::Tumble(double speedX, double speedY, double spin_, bool ownFlight_) {
    const OBitmap* shown = Layer(0);
    // Only a falling ball whose layer 0 has turned pictures tumbles; otherwise turns_ stays null
    // and nothing else changes.
    turns_ = state == kFalling && shown ? TurnsOf(*shown) : nullptr;
    if (!turns_) {
        return;
    }
    upright_ = shown;
    tumbleSpeedX = speedX, tumbleSpeedY = speedY, spin = spin_, turn = 0;
    ownFlight = ownFlight_;
    if (ownFlight) {
        moving = false; // it flies by the milliseconds, not the frames
        vx = vy = 0;
    }
    shownTurn_ = 0;
}

void ABall::TumbleStep(int elapsedMs) {
    // Capped at 0.05 s, so a 300 ms gap moves the ball only as far as 50 ms would.
    const double seconds = std::min(kLongestTickS, elapsedMs / 1000.0);
    if (ownFlight) {
        // The speed is updated before the position. Example: starting from a speed of 0, one 50 ms
        // tick gives a speed of 55 and moves y by 2.75.
        tumbleSpeedY += kTumbleGravity * seconds;
        x += tumbleSpeedX * seconds;
        y += tumbleSpeedY * seconds;
    }
    turn += spin * seconds;
    const int index = TurnFrame(turn, static_cast<int>(turns_->turns.size()));
    // A redraw is asked for only when the shown turn changes.
    if (index != shownTurn_) {
        shownTurn_ = index;
        needsRedraw = true;
    }
    layers[0] = turns_->turns[static_cast<std::size_t>(index)].get();
}

bool ABall::FallEnded() const {
    // A ball on its own flight ends below where it started; it may hop first.
    const double fallen = ownFlight ? y - fallStartY : std::fabs(y - fallStartY);
    return fallen > fallDistance || y > kFloorY;
}

void ABall::OnArrived(const PathPoint&) {
    state = kResting;
    SetHomeHere();
    moving = false;
    forceX = forceY = 0;
}

void ABall::Vanish(int elapsedMs) {
    vanishTime += elapsedMs;
    if (currentFrame == 0) {
        visible = false;
        vanish = false;
    } else if (vanishTime * kVanishFramesPerSecond / 1000 > 0) {
        SetFrame(currentFrame - 1, -1);
    }
}

// While pulsing down, each step that waits more than 50 ms lowers the frame by one until frame 5;
// then the frames climb back to 14 and the ball stands still.
void ABall::Pulse(int elapsedMs) {
    if (motion == kPulseDown) {
        pulseTime += elapsedMs;
        if (currentFrame == kPulseLowestFrame) {
            motion = kPulseUp;
        } else if (pulseTime > kPulseStepMs) {
            pulseTime = 0;
            SetFrame(currentFrame - 1, -1);
        }
    } else if (motion == kPulseUp) {
        pulseTime += elapsedMs;
        if (currentFrame == kFullFrame) {
            motion = kStill;
        } else if (pulseTime > kPulseStepMs) {
            pulseTime = 0;
            SetFrame(currentFrame + 1, -1);
        }
    }
}

void ABall::EndFall() {
    // Without a screen, a context or particles there is no burst, but reportHost is still told.
    EngineContext* context = screen ? screen->Context() : nullptr;
    if (ParticleEffects* particles = context ? context->particles : nullptr) {
        particles->Explode(screen, static_cast<int>(x), static_cast<int>(y), colour,
                           kBallBurstParticles, kExplosionTransparency, 0, 0);
        // While the ball tumbles, layer 0 holds a turned picture, so the shards use the picture
        // the ball fell with.
        const OBitmap* picture = upright_ ? upright_ : Layer(0);
        if (picture) {
            particles->Shatter(screen, *picture, x, y, tumbleSpeedX, tumbleSpeedY * 0.3);
        }
    }
    if (reportHost) {
        reportHost->OnSpriteArrived(this);
    }
    // The ball's lifetime ends when its fall ends.
    lifetime = 0;
}

bool ABall::IsBusy() const {
    // Busy while vanishing, in any state but resting, while pulsing, or while the base clip is
    // busy.
    return vanish || state != kResting || motion == kPulseDown || motion == kPulseUp ||
           OClip::IsBusy();
}

void ABall::Animate(int elapsedMs) {
    if (vanish) {
        Vanish(elapsedMs);
    }
    if (state == kGrowingInFlight && !path.empty() && referenceLength != 0) {
        const PathPoint& last = path.back();
        const int distance = static_cast<int>(std::hypot(last.x - x, last.y - y));
        // Example: referenceLength 200 and a distance of 100 give frame 14 - 7 = 7; at the end of
        // the path the frame is 14.
        ShowFrame(kFullFrame - distance * kFullFrame / referenceLength);
    }
    if (state == kAppearing && currentFrame == kFullFrame) {
        state = kResting;
    }
    if (state == kFalling && turns_) {
        TumbleStep(elapsedMs);
    }
    if (state == kFalling && FallEnded()) {
        EndFall();
        // Returning here skips Pulse and the base animation on the tick the fall ends.
        return;
    }
    Pulse(elapsedMs);
    OClip::Animate(elapsedMs);
    if (state == kFalling && turns_) {
        // The base animation can change layer 0, so the shown turned picture is put back
        // afterwards.
        layers[0] = turns_->turns[static_cast<std::size_t>(shownTurn_)].get();
    }
}

} // namespace pelloria
