/*
 * Holds what every game shares besides its rules: the host, a recorder built from the host's game
 * folder with a callback that asks the host whether it is watching, the banner labels and the
 * pause. SetPaused(true) pauses the music and adds the sign with its hint beneath it. Each frame,
 * BlinkPauseSign then fades the sign in steps, and BlinkDeadlineMs says when the next step is due.
 */
#include "game/GameAll.h"

#include "engine/Deadline.h"
#include "engine/OClip.h"
#include "engine/SpriteText.h"
#include "engine/TextWatch.h"
#include "game/ClipTransparency.h"
#include "game/GameHost.h"
#include "platform/Translate.h"

namespace pelloria {

namespace {
constexpr int kBlinkEveryMs = 25;
constexpr int kBlinkStride = 10;
constexpr int kFaintest = 120; // of 255, fully transparent
constexpr int kHintGap = 4;
} // namespace

GameAll::GameAll(GameHost& host)
    : host_(host), recorder_(host.GameFolder(), [&host] { return host.Watching(); }),
      bannerLabels_(host) {}

// Takes the sign and hint off the host's screen, so a game destroyed while paused leaves neither
// behind.
GameAll::~GameAll() { HidePauseSign(); }

bool GameAll::InField(int x, int y) const {
    return x > kFieldLeft && x < kFieldRight && y > kFieldTop && y < kFieldBottom;
}

void GameAll::NameRecordings() { recorder_.SetFiles(RecordName(), host_.PlayerName()); }

void GameAll::SetPaused(bool on) {
    // A repeated call does nothing, so the sign is never added twice and the music is not paused
    // or resumed twice.
    if (on == paused_) {
        return;
    }
    paused_ = on;
    host_.PauseMusic(on);
    if (on) {
        ShowPauseSign();
    } else {
        HidePauseSign();
    }
}

void GameAll::ShowPauseSign() {
    const CellPoint centre = PauseSignCentre();
    std::unique_ptr<OClip> sign = host_.NewPicture(GamePicture::kPauseSign);
    sign->x = centre.x - sign->width / 2;
    sign->y = centre.y - sign->height / 2;
    sign->z = -500;
    // Taken while the sign is still held here, before AddSprite receives it.
    const double hintTop = sign->y + sign->height + kHintGap;
    pauseSign_ = host_.AddSprite(std::move(sign));
    // The way back: a paused board shows nothing else.
    TextStyle style;
    style.textColour = 0xFFFFFF;
    style.flags = TextStyle::kBold;
    style.points = 14;
    const std::string text = Tr("Click or press a key to play on");
    auto hint = std::make_unique<OClip>();
    hint->AddFrame(TextPicture(text, style));
    TellShownText(text, hint->width <= kFieldRight - kFieldLeft, "pause hint");
    hint->x = centre.x - hint->width / 2;
    hint->y = hintTop;
    hint->z = -500;
    resumeHint_ = host_.AddSprite(std::move(hint));
    host_.SortByDepth();
}

void GameAll::HidePauseSign() {
    // Each pointer is cleared once removed, so a later call, such as the destructor's, skips it.
    for (OClip** sprite : {&pauseSign_, &resumeHint_}) {
        if (*sprite) {
            host_.RemoveSprite(*sprite);
            *sprite = nullptr;
        }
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
    // The step waits until more than 25 ms have gathered; with 16 ms frames it runs every second
    // frame, and any time beyond 25 ms is dropped when the count resets.
    if (blinkGathered_ <= kBlinkEveryMs) {
        return;
    }
    blinkGathered_ = 0;
    // Alpha climbs 0, 10 … 250, clamps 260 to 255 and turns down, then clamps −5 to 0 and turns
    // up; 255 gives a transparency of 255 × 120 / 255 = 120.
    blinkAlpha_ += kBlinkStride * blinkStep_;
    if (blinkAlpha_ >= 256) {
        blinkAlpha_ = 255;
        blinkStep_ = -1;
    } else if (blinkAlpha_ < 0) {
        blinkAlpha_ = 0;
        blinkStep_ = 1;
    }
    // Never fainter than half: the sign must read at every step.
    // A calm sign stands still, at its clearest.
    SetClipTransparency(*pauseSign_,
                        host_.Settings().reduceMotion ? 0 : blinkAlpha_ * kFaintest / 255);
}

} // namespace pelloria
