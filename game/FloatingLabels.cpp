#include "game/FloatingLabels.h"

#include "engine/OClip.h"
#include "game/ClipTransparency.h"
#include "game/GameHost.h"

#include <algorithm>

namespace pelloria {

OClip* FloatingLabels::Add(int x, int y, const std::string& text, int font, int showMs) {
    std::unique_ptr<OClip> label = host_.NewLabel(text, font);
    label->x = x;
    label->y = y;
    label->z = -200;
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

void FloatingLabels::Advance(int elapsedMs) {
    for (Label& label : labels_) {
        if (!label.fading) {
            label.showLeft -= elapsedMs;
            label.fading = label.showLeft <= 0;
            continue;
        }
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
