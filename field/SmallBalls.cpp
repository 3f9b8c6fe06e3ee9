/*
 * Runs the small-ball particle effects. Explode draws one Burst per explosion and creates that
 * many copies of the colour's picture, each with a random velocity, fade and frame rate. It hands
 * them to the host's sprite list and keeps raw pointers in particles_. Each Animate call fades
 * every listed particle and steps its frames toward its stage limits. When a growing stage ends,
 * the particle is finished and a follow-up burst starts at its position. Particles and manager
 * unlink each other when destroyed, so deletion by the host keeps the list in step.
 */
#include "field/SmallBalls.h"

#include "engine/EngineContext.h"
#include "engine/OEngine.h"

#include <algorithm>
#include <map>

namespace pelloria {

namespace {

// Once a particle falls past y 570 it fades faster, and at y 590 it is finished.
constexpr double kFadeStartY = 570.0;
constexpr double kGoneY = 590.0;
constexpr double kGravity = 0.05;
constexpr double kFastestFall = 2.0;
constexpr double kFastestDrift = 0.5;
constexpr double kParticleDepth = -1000000.0;

} // namespace

AKillBall::AKillBall(const OClip& picture, SmallBalls* manager)
    : OClip(picture), manager_(manager) {}

// ~SmallBalls clears manager_ in each listed particle, so a particle that outlives its manager
// does not call into it.
AKillBall::~AKillBall() {
    if (manager_) {
        manager_->Forget(this); // the host may delete a particle at any time
    }
}

// The clamped value is written into every frame and every sub-clip frame, so it holds whichever
// frame shows.
void AKillBall::SetTransparency(int transparency) {
    transparency_ = std::clamp(transparency, 0, 255);
    for (const auto& frame : Frames()) {
        frame->transparencyOffset = transparency_;
    }
    for (const auto& sequence : SubClips()) {
        for (const auto& frame : sequence->Frames()) {
            frame->transparencyOffset = transparency_;
        }
    }
}

// Each call pulls vx toward the host's drift, capped at ±0.5, and adds 0.05 gravity to vy up to 2
// before the base class moves the clip. Example: vy 1.98 becomes 2.0, not 2.03.
void AKillBall::Animate(int elapsedMs) {
    const EngineContext* shared = host ? host->Context() : nullptr;
    const double drift = shared ? shared->horizontalDrift : 0.0;
    vx = std::clamp(vx + drift, -kFastestDrift, kFastestDrift);
    vy = std::min(vy + kGravity, kFastestFall);
    OClip::Animate(elapsedMs);
}

// Row i is blocks_[i]. In a, a[0]..a[1] is the start frame range, a[2]..a[3] the first stage end
// and a[4] the second. In d, d[0] scales speed, d[1] is the base frame rate and d[2] its random
// spread. In q, q[0]..q[1] is the particle count range.
SmallBalls::SmallBalls()
    : blocks_{{{{3, 3, 3, 4, 7, 9}, {2.0, 0.05, 0.1}, {4, 5}},
               {{2, 2, 2, 3, 7, 9}, {1.5, 0.05, 0.1}, {4, 5}},
               {{6, 6, 5, 6, 2, 2}, {0.5, 0.05, 0.1}, {2, 3}},
               {{2, 2, 2, 3, 6, 8}, {0.8, 0.05, 0.1}, {2, 3}},
               {{6, 6, 5, 6, 2, 1}, {0.5, 0.05, 0.1}, {1, 2}}}} {}

SmallBalls::~SmallBalls() {
    for (AKillBall* particle : particles_) {
        particle->manager_ = nullptr;
    }
}

// The effects draw from a generator of their own (the game's kind), so
// that the game's sequence does not depend on what was on screen.
int SmallBalls::Random() { return random_.Next(); }

// Removes every copy of the pointer; a pointer not in the list changes nothing.
void SmallBalls::Forget(AKillBall* particle) {
    particles_.erase(std::remove(particles_.begin(), particles_.end(), particle), particles_.end());
}

bool SmallBalls::HasFrames(const OClip* picture) {
    return picture && (picture->HasFrames() || !picture->SubClips().empty());
}

// Draws once what all particles of one explosion share. A mode not handled gets count 0, so
// Explode creates nothing.
SmallBalls::Burst SmallBalls::DrawBurst(ParticleMode mode) {
    const Block& b1 = blocks_[0];
    const Block& b2 = blocks_[1];
    const Block& b3 = blocks_[2];
    const Block& b4 = blocks_[3];
    const Block& b5 = blocks_[4];
    Burst burst;
    switch (mode) {
    case kSparkleParticles:
        // Rnd(b4.a[4], b4.a[4]) always gives a[4] but still takes a number from the generator. The
        // rate is 0.005 plus up to 0.1.
        burst.start = Rnd(b4.a[0], b4.a[1]), burst.count = Rnd(1, 3),
        burst.grow1 = Rnd(b4.a[2], b4.a[3]);
        burst.grow2 = Rnd(b4.a[4], b4.a[4]), burst.rate = b4.d[1] / 10 + U() * b4.d[2],
        burst.type = kGrowing;
        break;
    case kBallBurstParticles:
        burst.start = 2, burst.count = Rnd(2, 5), burst.grow1 = Rnd(b4.a[2], b4.a[3]),
        burst.grow2 = b4.a[4];
        burst.rate = b4.d[1] + U() * b4.d[2], burst.type = kGrowing;
        break;
    // Example with block 5: start frame 6, one or two particles, first shrink end 5 or 6, second
    // end 2, rate 0.05 plus up to 0.1.
    case kSparkParticles:
        burst.start = Rnd(b5.a[0], b5.a[1]), burst.count = Rnd(b5.q[0], b5.q[1]);
        burst.shrink1 = Rnd(b5.a[2], b5.a[3]), burst.shrink2 = b5.a[4];
        burst.rate = b5.d[1] + U() * b5.d[2], burst.type = kShrinking;
        break;
    case kButtonParticles:
        burst.start = Rnd(b1.a[0], b1.a[1] + 2), burst.count = Rnd(b1.q[0], b1.q[1]);
        burst.grow1 = Rnd(b1.a[2], b1.a[3]), burst.grow2 = Rnd(b1.a[4], b1.a[4] + 2);
        burst.rate = b1.d[1] + U() * (b1.d[2] + 2.0), burst.type = kFireworkGrowing;
        break;
    case kFireworkParticles:
    case kFireworkSecondParticles: {
        const Block& b = mode == kFireworkParticles ? b1 : b2;
        burst.start = Rnd(b.a[0], b.a[1]), burst.count = Rnd(b.q[0], b.q[1]);
        burst.grow1 = Rnd(b.a[2], b.a[3]), burst.grow2 = b.a[4];
        burst.rate = b.d[1] + U() * b.d[2];
        burst.type = mode == kFireworkParticles ? kFireworkGrowing : kFireworkSecondGrowing;
        break;
    }
    case kFireworkLastParticles:
        burst.start = Rnd(b3.a[0], b3.a[1]), burst.count = Rnd(b3.q[0], b3.q[1]);
        burst.shrink1 = Rnd(b3.a[2], b3.a[3]), burst.shrink2 = b3.a[4];
        burst.rate = b3.d[1] + U() * b3.d[2], burst.type = kFireworkShrinking;
        break;
    default: burst.count = 0; break;
    }
    return burst;
}

// Each axis gets a random sign and a magnitude of U() * d0, scaled per mode and shifted. Example:
// a ball burst uses blocks_[3] with d0 0.8, so vx lies within ±3.2 and vy within ±2.4. map::at
// throws for a mode missing from the table.
void SmallBalls::DrawVelocity(ParticleMode mode, double& vx, double& vy) {
    // Sparkles and ball bursts spread wider; a button's burst drifts down and right.
    static const std::map<int, std::array<double, 4>> kSpread = {
        {kSparkleParticles, {2, 2, 0, 3}},     {kBallBurstParticles, {4, 3, 0, 3}},
        {kSparkParticles, {1, 1, 0, 4}},       {kButtonParticles, {1, 1, 1.0, 0}},
        {kFireworkParticles, {1, 1, 0, 0}},    {kFireworkSecondParticles, {1, 1, 0, 1}},
        {kFireworkLastParticles, {1, 1, 0, 2}}};
    const auto& [scaleX, scaleY, shift, block] = kSpread.at(mode);
    const double d0 = blocks_[static_cast<std::size_t>(block)].d[0];
    const int sx = Sign();
    const int sy = Sign();
    vx = scaleX * sx * U() * d0 + shift;
    vy = scaleY * sy * U() * d0 + shift;
}

void SmallBalls::Explode(OEngine* host, int x, int y, int colour, ParticleMode mode,
                         int transparency, double vx0, double vy0) {
    // Refuses the whole explosion without a host or once 100 particles are listed.
    if (!host || particles_.size() >= kMostParticles) {
        return;
    }
    Burst burst = DrawBurst(mode);
    for (int i = 0; i < burst.count; ++i) {
        // Keeps each second stage end at or beyond the first, so a stage never starts past its own
        // end.
        burst.grow2 = std::max(burst.grow2, burst.grow1);
        burst.shrink2 = std::min(burst.shrink2, burst.shrink1);
        // An unusable colour skips that particle only; the loop still runs burst.count times.
        if (colour < 0 || colour >= assetnames::kBallColours || !HasFrames(pictures_[colour])) {
            continue; // hosts take no sprite without frames
        }
        double vx = 0, vy = 0;
        DrawVelocity(mode, vx, vy);
        auto particle = std::make_unique<AKillBall>(*pictures_[colour], this);
        // Button particles always start at transparency 128.
        particle->SetTransparency(mode == kButtonParticles ? 128 : transparency);
        particle->fade = particle->Transparency();
        // Sparkles fade by a fifth of 1..3 per tick, kept as a fraction.
        particle->fadeStep =
            mode == kSparkleParticles ? (Random() % 3 + 1) / 5.0 : Random() % 3 + 1;
        particle->growEnd1 = burst.grow1, particle->growEnd2 = burst.grow2;
        particle->shrinkEnd1 = burst.shrink1, particle->shrinkEnd2 = burst.shrink2;
        particle->type = burst.type;
        particle->vx = vx + vx0;
        particle->vy = vy + vy0;
        particle->frameRate = burst.rate;
        particle->colour = colour;
        const bool firework = mode == kFireworkParticles || mode == kFireworkSecondParticles ||
                              mode == kFireworkLastParticles;
        // Only opaque firework particles can change colour: Rnd(0, 100) must fall below 20, which
        // is 20 of 101 values. The new colour is a plain colour id.
        if (firework && transparency == 0 && Rnd(0, 100) < randomColourChance_) {
            particle->colour = Rnd(0, assetnames::kPlainColours - 1);
        }
        Launch(std::move(particle), host, x, y, burst.start);
    }
}

void SmallBalls::Launch(std::unique_ptr<AKillBall> particle, OEngine* host, int x, int y,
                        int startFrame) {
    particle->host = host;
    // Because the clip is stopped, its frames only move through Step.
    particle->stopped = true; // the manager steps the frames
    particle->x = x;
    particle->y = y;
    particle->z = kParticleDepth;
    particle->subPixel = true;
    particle->SetFrame(startFrame, -1);
    particle->visible = !calm;
    // The raw pointer is taken before ownership moves into the host, which leaves the unique
    // pointer empty.
    particles_.push_back(particle.get());
    host->AddSprite(std::move(particle)); // one refused forgets itself as it goes
}

// Each particle gets lifetime 0 and the list is emptied. When the host later destroys them, Forget
// finds nothing to remove.
void SmallBalls::ClearParticles() {
    for (AKillBall* particle : particles_) {
        particle->lifetime = 0;
    }
    particles_.clear();
    shards_.Clear();
}

void SmallBalls::Finish(AKillBall& particle) {
    particle.lifetime = 0;
    Forget(&particle);
}

void SmallBalls::Step(AKillBall& particle, bool forward) {
    // Fractional rates build up across calls. Example: rate 0.3 gives 0.3, 0.6, 0.9 and then 1.2,
    // so one frame is stepped on the fourth call and 0.2 carries over.
    particle.frameAccumulator += particle.frameRate * 1.0;
    const int steps = static_cast<int>(particle.frameAccumulator);
    particle.frameAccumulator -= steps;
    particle.SetFrame(particle.currentFrame + (forward ? steps : -steps), -1);
}

void SmallBalls::Animate(int) {
    // Iterating a copy keeps the loop valid while Finish removes particles and Explode adds them.
    // Particles added during this pass first step on the next call.
    const std::vector<AKillBall*> live = particles_; // bursts add to the list
    for (AKillBall* particle : live) {
        // Skips particles finished earlier in this same pass.
        if (std::find(particles_.begin(), particles_.end(), particle) == particles_.end()) {
            continue;
        }
        AKillBall& p = *particle;
        // Example: at y 580 the fade rises by (590 - 580) * 5 = 50, capped at 255.
        if (p.y > kFadeStartY) {
            p.fade =
                std::min(255.0, static_cast<double>(static_cast<int>(p.fade + (kGoneY - p.y) * 5)));
        }
        if (p.fade >= 255.0 || p.y >= kGoneY) {
            p.SetTransparency(static_cast<int>(p.fade));
            Finish(p);
            continue;
        }
        // Example: a fadeStep of 0.4 from 0 reaches transparency 1 on the third call (1.2).
        p.fade = std::min(255.0, p.fade + p.fadeStep);
        p.SetTransparency(static_cast<int>(p.fade));
        // The stages run as follows. kGrowing goes up to growEnd1, then kGrowingOn up to growEnd2,
        // then it bursts into sparks. The firework stages chain first, second, last. kShrinking
        // goes down to shrinkEnd1 and kShrinkingOn down to shrinkEnd2, then the particle is
        // finished.
        switch (p.type) {
        case kGrowing:
            if (p.currentFrame < p.growEnd1) {
                Step(p, true);
            } else {
                p.type = kGrowingOn;
            }
            break;
        case kGrowingOn:
        case kFireworkGrowing:
        case kFireworkSecondGrowing:
            if (p.currentFrame < p.growEnd2) {
                Step(p, true);
            } else {
                const ParticleMode mode = p.type == kGrowingOn         ? kSparkParticles
                                          : p.type == kFireworkGrowing ? kFireworkSecondParticles
                                                                       : kFireworkLastParticles;
                // Finishing first frees this particle's place under the 100 limit before its
                // follow-up burst is counted. The children carry on with its velocity and
                // transparency.
                Finish(p);
                Explode(p.host, static_cast<int>(p.x), static_cast<int>(p.y), p.colour, mode,
                        p.Transparency(), p.vx, p.vy);
            }
            break;
        case kShrinking:
            if (p.currentFrame > p.shrinkEnd1) {
                Step(p, false);
            } else {
                p.type = kShrinkingOn;
            }
            break;
        case kShrinkingOn:
        case kFireworkShrinking:
            if (p.currentFrame > p.shrinkEnd2) {
                Step(p, false);
            } else {
                Finish(p);
            }
            break;
        default: break;
        }
    }
}

} // namespace pelloria
