/*
 * Builds the row of miss slots and balls as sprites on the host's screen and switches them on and
 * off from the misses left and allowed. The constructor places a slot and a ball at each place and
 * hides them all. Show restarts a ball's grow animation only when it newly appears, which
 * ballShown_ tracks between calls. The destructor hands every placed sprite back to the host.
 */
#include "game/MissIndicator.h"

#include "engine/OClip.h"
#include "game/GameHost.h"

namespace pelloria {

namespace {
constexpr int kGrowSequence = 0;
constexpr int kFirstFrame = 2; // a speck that grows to the ball
} // namespace

OClip* MissIndicator::Place(GamePicture picture, int x, int y, int z) {
    std::unique_ptr<OClip> sprite = host_.NewPicture(picture);
    sprite->x = x;
    sprite->y = y;
    sprite->z = z;
    // When AddSprite gives null, a spare owned here takes its place, so every entry of slots_ and
    // balls_ points somewhere.
    OClip* placed = host_.AddSprite(std::move(sprite));
    // A picture the screen refuses still needs a place to keep its state.
    if (!placed) {
        spares_.push_back(std::make_unique<OClip>());
        placed = spares_.back().get();
    }
    return placed;
}

MissIndicator::MissIndicator(GameHost& host) : host_(host) {
    for (int i = 0; i < kPlaces; ++i) {
        // Places lie 42 pixels apart, and each ball sits two pixels right of and below its slot.
        slots_[i] = Place(GamePicture::kIndicatorSlot, 55 + 42 * i, 559, -1 - i);
        balls_[i] = Place(GamePicture::kIndicatorBall, 57 + 42 * i, 561, -9);
    }
    Clear();
    host_.SortByDepth();
}

MissIndicator::~MissIndicator() {
    for (int i = 0; i < kPlaces; ++i) {
        host_.RemoveSprite(slots_[i]);
        host_.RemoveSprite(balls_[i]);
    }
}

void MissIndicator::Clear() {
    for (int i = 0; i < kPlaces; ++i) {
        slots_[i]->visible = false;
        balls_[i]->visible = false;
        ballShown_[i] = false;
    }
}

bool MissIndicator::SlotShown(int place) const { return slots_[place]->visible; }

void MissIndicator::Show(int left, int allowed) {
    for (int i = 0; i < kPlaces; ++i) {
        // With left 3 and allowed 6, balls show at places 0 and 1 and slots at places 0 to 3; a
        // shown ball always has its slot shown.
        const bool ball = i < left - 1;
        OClip& sprite = *balls_[i];
        if (ball && !ballShown_[i]) {
            sprite.stopped = false; // grown balls hold their last frame
            sprite.SetFrame(kFirstFrame, kGrowSequence);
        }
        sprite.visible = ball;
        ballShown_[i] = ball;
        slots_[i]->visible = ball || i < allowed - 2;
    }
    host_.SortByDepth();
}

} // namespace pelloria
