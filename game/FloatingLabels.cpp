/*
 * Keeps text sprites on the host. Each label counts down its show time, then fades, drifting up
 * and growing transparent, until its alpha reaches 255 and its sprite is removed. The frame loop
 * feeds Advance the elapsed time and asks NextDeadlineMs when to run next.
 */
#include "game/FloatingLabels.h"

#include "engine/Deadline.h"
#include "engine/OClip.h"
#include "engine/TextWatch.h"
#include "game/ClipTransparency.h"
#include "game/GameHost.h"

#include <algorithm>

namespace pelloria {

namespace {
constexpr int kScreenWidth = 800; // the game screen's
constexpr int kMargin = 4;
} // namespace

OClip* FloatingLabels::Add(int x, int y, const std::string& text, int font, int showMs) {
    std::unique_ptr<OClip> label = host_.NewLabel(text, font);
    // A longer word (another language's) moves left rather than off the screen.
    label->x = std::max(0, std::min(x, kScreenWidth - kMargin - label->width));
    label->y = y;
    label->z = -200;
    TellShownText(text, label->x + label->width <= kScreenWidth, "game screen label");
    OClip* sprite = host_.AddSprite(std::move(label));
    host_.SortByDepth();
    if (sprite) {
        labels_.push_back({sprite, showMs});
    }
    return sprite;
}

void FloatingLabels::AddCentred(int centreX, int y, const std::string& text, int font, int showMs) {
    if (OClip* sprite = Add(centreX, y, text, font, showMs)) {
        sprite->x -= sprite->width / 2;
    }
}

void FloatingLabels::FinishAll() {
    for (Label& label : labels_) {
        label.fading = true;
    }
}

bool FloatingLabels::IsFading() const {
    return std::any_of(labels_.begin(), labels_.end(), [](const Label& l) { return l.fading; });
}

int FloatingLabels::NextDeadlineMs() const {
    int deadline = kNoDeadline;
    for (const Label& label : labels_) {
        // Floored at 1 ms, so a label already due or fading asks for the next frame at once;
        // kNoDeadline when there are no labels.
        deadline = std::min(deadline, std::max(1, label.showLeft));
    }
    return deadline;
}

void FloatingLabels::Advance(int elapsedMs) {
    for (Label& label : labels_) {
        if (!label.fading) {
            label.showLeft -= elapsedMs;
            label.fading = label.showLeft <= 0;
            continue;
        }
        // At 16 ms a frame alpha rises by 8, reaching 255 after about 32 frames; the step is at
        // least 1, so short frames still advance.
        label.alpha = std::min(255, label.alpha + std::max(1, elapsedMs * 255 / kFadeMs));
        label.sprite->vy = kDrift;
        SetClipTransparency(*label.sprite, label.alpha);
    }
    std::erase_if(labels_, [this](const Label& label) {
        if (label.alpha < 255) {
            return false;
        }
        host_.RemoveSprite(label.sprite);
        return true;
    });
}

void FloatingLabels::Clear() {
    for (const Label& label : labels_) {
        host_.RemoveSprite(label.sprite);
    }
    labels_.clear();
}

} // namespace pelloria
