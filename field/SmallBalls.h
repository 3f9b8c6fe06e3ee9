#pragma once

#include "engine/OClip.h"
#include "engine/ParticleEffects.h"
#include "field/Shards.h"
#include "packnames/AssetNames.h"
#include "platform/GameRandom.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace pelloria {

class SmallBalls;

// One particle: a small ball that flies, grows or shrinks frame by frame,
// fades, and at the end of some stages bursts into further particles. Its
// host screen moves and draws it; the manager steps its stages.
class AKillBall : public OClip {
public:
    AKillBall(const OClip& picture, SmallBalls* manager);
    ~AKillBall() override;

    void Animate(int elapsedMs) override;
    void SetTransparency(int transparency);
    int Transparency() const { return transparency_; }

    ParticleType type = kGrowing;
    int growEnd1 = 0, growEnd2 = 0;
    double frameRate = 0;
    int shrinkEnd1 = 0, shrinkEnd2 = 0;
    double frameAccumulator = 0;
    OEngine* host = nullptr;
    int colour = 0;
    double fadeStep = 0;
    double fade = 0; // the transparency with its fraction, for slow fades

private:
    friend class SmallBalls;
    SmallBalls* manager_;
    int transparency_ = 0;
};

// The one particle manager: starts explosions in a screen's sprite list,
// steps every particle's stages and chains the bursts, up to 100 particles.
class SmallBalls : public OClip, public ParticleEffects {
public:
    static constexpr std::size_t kMostParticles = 100;

    SmallBalls();
    ~SmallBalls() override;

    // The particle picture of each colour id (not owned).
    using Pictures = std::array<const OClip*, assetnames::kBallColours>;
    void SetPictures(const Pictures& pictures) { pictures_ = pictures; }

    void Explode(OEngine* host, int x, int y, int colour, ParticleMode mode, int transparency,
                 double vx0, double vy0) override;
    void Shatter(OEngine* host, const OBitmap& picture, double x, double y, double vx,
                 double vy) override {
        shards_.Shatter(host, picture, x, y, vx, vy, !calm);
    }
    void ClearParticles() override;
    void Animate(int elapsedMs) override;

    std::size_t Count() const { return particles_.size(); }
    const Shards& Pieces() const { return shards_; }
    bool IsBusy() const override { return !particles_.empty() || shards_.Count() > 0; }
    const std::vector<AKillBall*>& Live() const { return particles_; }
    void Forget(AKillBall* particle);

private:
    struct Block {
        int a[6];
        double d[3];
        int q[2];
    };
    // What one explosion draws once for all its particles.
    struct Burst {
        int start = 2, count = 0, grow1 = 0, grow2 = 0, shrink1 = 0, shrink2 = 0;
        ParticleType type = kGrowing;
        double rate = 0;
    };
    static bool HasFrames(const OClip* picture);
    Burst DrawBurst(ParticleMode mode);
    void DrawVelocity(ParticleMode mode, double& vx, double& vy);
    void Launch(std::unique_ptr<AKillBall> particle, OEngine* host, int x, int y, int startFrame);
    int Random();
    int Rnd(int low, int high) { return low + Random() % (high - low + 1); }
    double U() { return Random() / 32767.0; }
    int Sign() { return Random() % 2 == 0 ? 1 : -1; }
    void Finish(AKillBall& particle); // lifetime 0 and out of the list
    void Step(AKillBall& particle, bool forward);

    std::array<Block, 5> blocks_;
    int randomColourChance_ = 20;
    Pictures pictures_{};
    std::vector<AKillBall*> particles_;
    GameRandomState random_;
    Shards shards_;
};

} // namespace pelloria
