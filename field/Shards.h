#pragma once

#include "engine/OClip.h"
#include "field/TurnedPictures.h"
#include "platform/GameRandom.h"

#include <memory>
#include <vector>

namespace pelloria {

class OEngine;
class Shards;

// One piece of a burst ball: it flies out, turns, falls and fades. It moves
// itself by the milliseconds of each tick, so that it looks the same at
// every speed; its host screen draws it and removes it when it has gone.
class AShard : public OClip {
public:
    AShard(const OClip& turns, Shards* owner);
    ~AShard() override;

    void Animate(int elapsedMs) override;
    bool IsBusy() const override { return true; }
    int Transparency() const { return transparency_; }

    double speedX = 0, speedY = 0; // pixels per second
    double spin = 0;               // radians per second
    double turn = 0;               // radians
    int ageMs = 0;
    int lifeMs = 800;

private:
    friend class Shards;
    void SetTransparency(int transparency);
    Shards* owner_;
    int transparency_ = 0;
};

// The shards of the board's bursts: a ball breaks into the pieces of its own
// picture, up to a bound on the pieces alive at once. Decoration only, so its
// random numbers come from a generator of its own.
class Shards {
public:
    static constexpr std::size_t kMostShards = 140;
    static constexpr double kGravity = 900.0;   // pixels per second per second
    static constexpr double kDepth = -500000.0; // over the balls, under the particles

    Shards() = default;
    ~Shards();
    Shards(const Shards&) = delete;
    Shards& operator=(const Shards&) = delete;

    // Breaks `picture`, shown with its top-left at (x, y) and moving at
    // (vx, vy) pixels per second, into shards in the host's sprites; unseen
    // shards fly all the same.
    void Shatter(OEngine* host, const OBitmap& picture, double x, double y, double vx, double vy,
                 bool seen = true);
    // Every shard ends (its host removes it).
    void Clear();
    std::size_t Count() const { return live_.size(); }
    const std::vector<AShard*>& Live() const { return live_; }
    void Forget(AShard* shard);

private:
    double U() { return random_.Next() / static_cast<double>(kGameRandMax); }
    void Launch(OEngine* host, const TurnedBall::Piece& piece, const OBitmap& upright, double left,
                double top, double vx, double vy, bool seen);

    std::vector<AShard*> live_;
    GameRandomState random_{20261213};
};

} // namespace pelloria
