#pragma once

// The particle effects as the engine sees them. The particle manager lives
// with the board (it draws ball pictures); the game hands it to the main
// window's context, so that the main window and the dialogs can start and
// clear explosions.

namespace pelloria {

class OBitmap;
class OEngine;

// How an explosion starts. The chained modes are started by the particles of
// an earlier stage when they burst.
enum ParticleMode : int {
    kSparkleParticles = 0,        // the dialogs' background sparkles
    kBallBurstParticles = 2,      // a ball of the board bursts or ends its fall
    kSparkParticles = 4,          // chained from a ball burst: shrinking sparks
    kButtonParticles = 5,         // a dialog's button is clicked
    kFireworkParticles = 6,       // the celebration, its rockets, a ball the game removes
    kFireworkSecondParticles = 7, // chained from a firework
    kFireworkLastParticles = 8,   // chained from the second stage: shrinking
};

// How transparent a ball's explosion starts: the board's bursts, falls that
// end, and the game's fireworks all use it.
inline constexpr int kExplosionTransparency = 50;

// A particle's stage: it grows or shrinks frame by frame to an end frame,
// then takes the next stage, bursts into a chained mode, or ends.
enum ParticleType : int {
    kFireworkGrowing = 1,       // to its second end, then bursts: kFireworkSecondParticles
    kFireworkSecondGrowing = 3, // to its second end, then bursts: kFireworkLastParticles
    kFireworkShrinking = 5,     // to its second end, then ends
    kGrowing = 7,               // to its first end, then kGrowingOn
    kGrowingOn = 8,             // to its second end, then bursts: kSparkParticles
    kShrinking = 9,             // to its first end, then kShrinkingOn
    kShrinkingOn = 10,          // to its second end, then ends
};

class ParticleEffects {
public:
    virtual ~ParticleEffects() = default;
    virtual void Explode(OEngine* host, int x, int y, int colour, ParticleMode mode,
                         int transparency, double vx0, double vy0) = 0;
    // Breaks a ball's picture, shown with its top-left at (x, y) and moving
    // at (vx, vy) pixels per second, into pieces that fly apart, turn and fade.
    virtual void Shatter(OEngine* /*host*/, const OBitmap& /*picture*/, double /*x*/, double /*y*/,
                         double /*vx*/, double /*vy*/) {}
    virtual void ClearParticles() = 0;
    virtual void Animate(int elapsedMs) = 0;
    // True while any particle lives (and so moves).
    virtual bool IsBusy() const = 0;

    // Calm: particles and shards live and end as ever, unseen, so that
    // nothing that waits for them waits otherwise.
    bool calm = false;
};

} // namespace pelloria
