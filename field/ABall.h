#pragma once

#include "engine/OClip.h"

#include <memory>

namespace pelloria {

class OEngine;
struct TurnedBall;

// A ball sprite of the board, the launcher or the waiting place: it grows
// in, rests where the springs hold it, pulses, vanishes or falls off the
// board and bursts at the end of its fall.
class ABall : public OClip {
public:
    enum State { kResting = 0, kAppearing = 2, kFalling = 6, kGrowingInFlight = 8 };
    enum Motion { kStill = 0, kPulseDown = 1, kPulseUp = 2, kSprings = 3 };

    static constexpr int kFullFrame = 14;
    static constexpr int kFirstAppearFrame = 2;
    static constexpr int kPulseLowestFrame = 5;
    static constexpr int kAnimationDelay = 20;       // ms per frame while growing in
    static constexpr double kFloorY = 455.0;         // a falling ball bursts below this
    static constexpr double kTumbleGravity = 1100.0; // pixels per second per second

    // A copy of `picture` with colour id `colour`; engine motion starts off
    // (the springs or the flight move a ball, until it glides or falls).
    ABall(const OClip& picture, int colour);

    void OnArrived(const PathPoint& point) override;
    void Animate(int elapsedMs) override;
    bool IsBusy() const override;

    // Takes another picture (a new skin) and keeps place, state and frame.
    void TakePicture(const OClip& picture);
    // Grows in from frame 2 with `frameDelay` ms per frame.
    void StartAppearing(int frameDelay);
    // Shows frame `frame` of the growing sequence.
    void ShowFrame(int frame);
    // Starts falling by `drop` pixels, unless already falling.
    void StartFall(int drop);
    // A falling ball turns at `spin` radians per second. With `ownFlight` it
    // leaves the straight fall for a hop at (speedX, speedY) pixels per
    // second under gravity, and ends `drop` pixels below where it started.
    void Tumble(double speedX, double speedY, double spin, bool ownFlight);
    bool Tumbling() const { return turns_ != nullptr; }
    // The home becomes the current position, held by the springs.
    void SetHomeHere();

    int colour = 0;
    int referenceLength = 0; // the flight's length, for growing in flight
    int state = kResting;
    int motion = kStill;
    double homeX = 0, homeY = 0;
    double forceX = 0, forceY = 0;
    bool atRest = true;
    OEngine* reportHost = nullptr; // told when a fall ends
    OEngine* screen = nullptr;     // where the end of a fall bursts
    bool vanish = false;
    int fallStartY = 0;
    int vanishTime = 0;
    int fallDistance = 0;
    int pulseTime = 0;
    double tumbleSpeedX = 0, tumbleSpeedY = 0, spin = 0, turn = 0;
    bool ownFlight = false;

private:
    void TumbleStep(int elapsedMs);
    bool FallEnded() const;
    void Vanish(int elapsedMs);
    void Pulse(int elapsedMs);
    void EndFall();
    void SetDelays(int frameDelay);

    std::shared_ptr<const TurnedBall> turns_;
    const OBitmap* upright_ = nullptr; // the picture it fell with, for its shards
    int shownTurn_ = 0;
};

} // namespace pelloria
