/*
 * Flying pieces of burst balls, each an AShard sprite owned by the host screen, with Shards
 * keeping only raw pointers to the ones still alive. Shatter launches one shard per piece of the
 * ball's turned picture. Each shard then moves itself per tick under gravity, spins, picks its
 * frame from its turn and fades out. The link runs both ways: a dying shard removes itself from
 * its owner, and Clear or the owner's destructor unlinks every shard so that none calls back into
 * a cleared or destroyed owner.
 */
#include "field/Shards.h"

#include "engine/OEngine.h"
#include "field/TurnedPictures.h"

#include <algorithm>
#include <cmath>

namespace pelloria {

namespace {

// A 200 ms tick moves a shard as if only 50 ms had passed, while its age still grows by the full
// 200 ms.
constexpr double kLongestTickS = 0.05; // a slow frame does not fling a shard away
constexpr double kGoneY = 600.0;
constexpr double kFadeFrom = 0.4;                         // of its life, then it fades to nothing
constexpr double kLeastSpeed = 110.0, kMoreSpeed = 140.0; // pixels per second, outwards
constexpr double kLift = 110.0;                           // upwards, pixels per second
constexpr double kLeastSpin = 5.0, kMoreSpin = 9.0;       // radians per second
constexpr int kShortestLifeMs = 600, kMoreLifeMs = 350;

} // namespace

AShard::AShard(const OClip& turns, Shards* owner) : OClip(turns), owner_(owner) {
    moving = false; // it moves itself
    stopped = true; // its turn picks the frame
}

AShard::~AShard() {
    if (owner_) {
        owner_->Forget(this); // the host may delete a shard at any time
    }
}

// Clamps the value, skips the work when it is unchanged, and writes the offset into every frame so
// that whichever frame the turn picks is equally faded.
void AShard::SetTransparency(int transparency) {
    transparency = std::clamp(transparency, 0, 255);
    if (transparency == transparency_) {
        return;
    }
    transparency_ = transparency;
    for (const auto& frame : Frames()) {
        frame->transparencyOffset = transparency_;
    }
    needsRedraw = true;
}

void AShard::Animate(int elapsedMs) {
    const double seconds = std::min(kLongestTickS, elapsedMs / 1000.0);
    speedY += Shards::kGravity * seconds;
    x += speedX * seconds;
    y += speedY * seconds;
    turn += spin * seconds;
    // Only a change of frame calls SetFrame.
    const int frame = TurnFrame(turn, frameCount);
    if (frame != currentFrame) {
        SetFrame(frame, -1);
    }
    ageMs += elapsedMs;
    // Fading starts at 40% of the life. For lifeMs 800 it starts at 320 ms; at 560 ms the
    // transparency is 255·240/480 = 127. Past the end of life the value exceeds 255 and is
    // clamped.
    const double fadeFromMs = lifeMs * kFadeFrom;
    if (ageMs > fadeFromMs) {
        SetTransparency(static_cast<int>(255 * (ageMs - fadeFromMs) / (lifeMs - fadeFromMs)));
    }
    if (ageMs >= lifeMs || y > kGoneY) {
        // A zero lifetime marks the shard for the host to remove.
        lifetime = 0;
    }
}

Shards::~Shards() {
    for (AShard* shard : live_) {
        shard->owner_ = nullptr;
    }
}

// Erase-remove: a shard that is not in the list leaves it unchanged.
void Shards::Forget(AShard* shard) {
    live_.erase(std::remove(live_.begin(), live_.end(), shard), live_.end());
}

void Shards::Clear() {
    for (AShard* shard : live_) {
        shard->lifetime = 0;
        shard->owner_ = nullptr;
    }
    live_.clear();
}

void Shards::Shatter(OEngine* host, const OBitmap& picture, double x, double y, double vx,
                     double vy, bool seen) {
    // The bound is checked once per ball, so a ball started just below it still launches all of
    // its pieces.
    if (!host || live_.size() >= kMostShards) {
        return;
    }
    const std::shared_ptr<const TurnedBall> turned = TurnsOf(picture);
    // A picture with no turned pieces breaks into nothing.
    if (!turned) {
        return;
    }
    const double left = x + picture.xOffset, top = y + picture.yOffset;
    for (int piece = 0; piece < static_cast<int>(turned->pieces.size()); ++piece) {
        Launch(host, turned->pieces[static_cast<std::size_t>(piece)], picture, left, top, vx, vy,
               seen);
    }
}

void Shards::Launch(OEngine* host, const TurnedBall::Piece& piece, const OBitmap& upright,
                    double left, double top, double vx, double vy, bool seen) {
    // Outwards from the ball's middle; the middle piece pops up.
    double dx = piece.middleX - upright.Width() / 2.0, dy = piece.middleY - upright.Height() / 2.0;
    const double length = std::hypot(dx, dy);
    // A piece within 2 pixels of the middle has no clear outward direction, so it goes up with a
    // sideways drift between -0.5 and 0.5.
    if (length < 2.0) {
        dx = U() - 0.5, dy = -1.0;
    }
    const double norm = std::hypot(dx, dy);
    // Outward speed runs from 110 to 250 pixels per second, spin magnitude from 5 to 14 radians
    // per second, and life from 600 to 950 ms. The draws come in a fixed order from the shards'
    // own generator.
    const double speed = kLeastSpeed + kMoreSpeed * U();
    auto shard = std::make_unique<AShard>(*piece.turns, this);
    shard->x = left + piece.middleX;
    shard->y = top + piece.middleY;
    shard->z = Shards::kDepth;
    shard->visible = seen;
    shard->speedX = vx + dx / norm * speed;
    shard->speedY = vy + dy / norm * speed - kLift;
    shard->spin = (U() < 0.5 ? -1 : 1) * (kLeastSpin + kMoreSpin * U());
    shard->lifeMs = kShortestLifeMs + static_cast<int>(kMoreLifeMs * U());
    shard->SetFrame(0, -1);
    // The pointer is recorded before ownership moves to the host; once moved, `shard` no longer
    // holds it.
    live_.push_back(shard.get());
    host->AddSprite(std::move(shard)); // one refused forgets itself as it goes
}

} // namespace pelloria
