// The large letters of the questions: a fall with gravity and a few bounces.

#include "screens/ABallStr.h"

#include "assets/AssetNames.h"
#include "engine/EngineContext.h"
#include "engine/OSoundPlayer.h"

#include <algorithm>
#include <cmath>

namespace pelloria {

namespace {

namespace names = assetnames;

constexpr double kGravity = 9.81;     // pixels per 10 ms, gained each second
constexpr double kMaxFallSeconds = 2; // the gain stops growing here
// A bounce reverses the speed and keeps a third: landing at 6 sends the letter up at 2, and
// landing near 2 again leaves about 0.67, below kRestSpeed, so it rests.
constexpr double kBounceKeeps = 1.0 / 3;
constexpr double kRestSpeed = 1;

void PlayBounce() { OSoundPlayer::Instance().Play(names::kSoundDigitBounce, true); }

} // namespace

// Animate checks this for null, so setting it to null silences the tick.
void (*ABallStr::bounceSound)() = PlayBounce;

ABallStr::ABallStr(const OClip& letters, int picture, double px, double py, int delayMs,
                   double startSpeed)
    : OClip(letters), restY_(py), delayMs_(delayMs), startSpeed_(startSpeed) {
    stopped = true;
    moving = false; // it moves itself, by time rather than by frames
    // A negative picture still selects frame 0 and is hidden instead.
    SetFrame(std::max(0, picture), 0);
    visible = picture >= 0;
    x = px;
    y = py - kDropHeight;
}

// Digits are pictures 0 to 9; both cases share a picture, so 'b' and 'B' both give
// kFontFirstLetter + 1.
int ABallStr::PictureOf(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'Z') {
        return names::kFontFirstLetter + (c - 'A');
    }
    if (c >= 'a' && c <= 'z') {
        return names::kFontFirstLetter + (c - 'a');
    }
    if (c == '-') {
        return names::kFontDash;
    }
    if (c == '?') {
        return names::kFontQuestion;
    }
    return -1;
}

void ABallStr::Animate(int elapsedMs) {
    OClip::Animate(elapsedMs);
    if (resting_) {
        return;
    }
    // The frame that ends the delay already falls with its whole elapsed time.
    if (!falling_) {
        delayMs_ -= elapsedMs;
        if (delayMs_ > 0) {
            return;
        }
        falling_ = true;
        speed_ = startSpeed_;
    }
    const double seconds = elapsedMs / 1000.0;
    fallSeconds_ = std::min(kMaxFallSeconds, fallSeconds_ + seconds);
    // The speed grows by gravity until the fall has lasted two seconds.
    if (fallSeconds_ < kMaxFallSeconds) {
        speed_ += kGravity * seconds;
    }
    // At 5 pixels per 10 ms, a 20 ms frame drops the letter 10 pixels.
    y += speed_ * elapsedMs / 10.0;
    if (y < restY_) {
        return;
    }
    y = restY_;
    // Only the first bounce plays the sound, since bounces_ is tested before it grows.
    if (bounces_++ == 0 && bounceSound) {
        bounceSound();
    }
    speed_ = -speed_ * kBounceKeeps;
    fallSeconds_ = 0;
    if (std::fabs(speed_) < kRestSpeed || bounces_ >= kMaxBounces) {
        resting_ = true;
        speed_ = 0;
    }
}

std::vector<OClip*> AddLargeText(OEngine& host, const OClip& letters, std::string_view text, int x,
                                 int y) {
    const int count = static_cast<int>(text.size());
    if (x == -1) {
        // Ten letters on a 640-wide host start at (640 - 220) / 2 = 210.
        x = (host.width - count * ABallStr::kSpacing) / 2;
    }
    if (y == -1) {
        y = (host.height - letters.height) / 3;
    }
    EngineContext* context = host.Context();
    // Without a context, every letter gets speed 4 and no delay.
    auto random = [context] { return context ? context->DecorationRandom() : 0; };
    std::vector<OClip*> added;
    for (int i = 0; i < count; ++i) {
        const char c = text[static_cast<std::size_t>(i)];
        // A space is given a picture but hidden, and a character the sprite lacks is skipped; both
        // keep their place, because the left edge comes from the index.
        const int picture = c == ' ' ? names::kFontDash : ABallStr::PictureOf(c);
        if (picture < 0 && c != ' ') {
            continue;
        }
        const int left = x + i * ABallStr::kSpacing - (c == '?' ? ABallStr::kQuestionShift : 0);
        // The start speed lies between 4 and 6, and the delay between 0 and 499 ms.
        const double startSpeed = 4 + (random() % 2001) / 1000.0;
        auto letter =
            std::make_unique<ABallStr>(letters, picture, left, y, random() % 500, startSpeed);
        letter->visible = c != ' ';
        if (OClip* kept = host.AddSprite(std::move(letter))) {
            added.push_back(kept);
        }
    }
    return added;
}

} // namespace pelloria
