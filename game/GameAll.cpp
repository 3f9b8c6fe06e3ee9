#include "game/GameAll.h"

#include "engine/Deadline.h"
#include "engine/OClip.h"
#include "game/ClipTransparency.h"
#include "game/GameHost.h"

namespace pelloria {

namespace {
constexpr int kBlinkEveryMs = 25;
constexpr int kBlinkStride = 10;
} // namespace

GameAll::GameAll(GameHost& host)
    : host_(host), recorder_(host.GameFolder(), [&host] { return host.Watching(); }),
      bannerLabels_(host) {}

GameAll::~GameAll() {
    if (pauseSign_) {
        host_.RemoveSprite(pauseSign_);
    }
}

bool GameAll::InField(int x, int y) const {
    return x > kFieldLeft && x < kFieldRight && y > kFieldTop && y < kFieldBottom;
}

void GameAll::NameRecordings() { recorder_.SetFiles(RecordName(), host_.PlayerName()); }

void GameAll::SetPaused(bool on) {
    if (on == paused_) {
        return;
    }
    paused_ = on;
    host_.PauseMusic(on);
    if (on) {
        std::unique_ptr<OClip> sign = host_.NewPicture(GamePicture::kPauseSign);
        const CellPoint at = PauseSignPos();
        sign->x = at.x;
        sign->y = at.y;
        sign->z = -500;
        pauseSign_ = host_.AddSprite(std::move(sign));
        host_.SortByDepth();
    } else if (pauseSign_) {
        host_.RemoveSprite(pauseSign_);
        pauseSign_ = nullptr;
    }
}

int GameAll::BlinkDeadlineMs() const {
    return paused_ && pauseSign_ ? DeadlineAfter(blinkGathered_, kBlinkEveryMs) : kNoDeadline;
}

void GameAll::BlinkPauseSign(int elapsedMs) {
    if (!paused_ || !pauseSign_) {
        return;
    }
    blinkGathered_ += elapsedMs;
    if (blinkGathered_ <= kBlinkEveryMs) {
        return;
    }
    blinkGathered_ = 0;
    blinkAlpha_ += kBlinkStride * blinkStep_;
    if (blinkAlpha_ >= 256) {
        blinkAlpha_ = 255;
        blinkStep_ = -1;
    } else if (blinkAlpha_ < 0) {
        blinkAlpha_ = 0;
        blinkStep_ = 1;
    }
    SetClipTransparency(*pauseSign_, blinkAlpha_);
}

} // namespace pelloria
