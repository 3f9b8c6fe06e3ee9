#include "game/MissIndicator.h"

#include "engine/OClip.h"
#include "game/GameHost.h"

namespace pelloria {

namespace {
constexpr int kGrowSequence = 0;
constexpr int kFirstFrame = 2; // a speck that grows to the ball
} // namespace

MissIndicator::MissIndicator(GameHost& host) : host_(host) {
    for (int i = 0; i < kPlaces; ++i) {
        slots_[i] = host_.NewPicture(GamePicture::kIndicatorSlot);
        slots_[i]->x = 55 + 42 * i;
        slots_[i]->y = 559;
        slots_[i]->z = -1 - i;
        balls_[i] = host_.NewPicture(GamePicture::kIndicatorBall);
        balls_[i]->x = 57 + 42 * i;
        balls_[i]->y = 561;
        balls_[i]->z = -9;
        host_.AddSprite(slots_[i]);
        host_.AddSprite(balls_[i]);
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
        const bool ball = i < left - 1;
        OClip& sprite = *balls_[i];
        if (ball && !ballShown_[i]) {
            sprite.SetFrame(kFirstFrame, kGrowSequence);
        }
        sprite.visible = ball;
        ballShown_[i] = ball;
        slots_[i]->visible = ball || i < allowed - 2;
    }
    host_.SortByDepth();
}

} // namespace pelloria
