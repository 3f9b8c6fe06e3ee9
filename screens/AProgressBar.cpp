// The level bar: segments lit up to the value.

#include "screens/AProgressBar.h"

#include "assets/AssetNames.h"

#include <algorithm>

namespace pelloria {

namespace {

constexpr int kUnlit = 0;
constexpr int kLit = 1;

} // namespace

AProgressBar::AProgressBar(OEngine& host, PackLoader& loader, int x, int y) {
    for (int i = 0; i < kSegments; ++i) {
        auto segment = loader.General(assetnames::kLevelBarSegment, x + i * kPitch, y);
        segments_[static_cast<std::size_t>(i)] = host.AddSprite(std::move(segment));
    }
    SetValue(0);
}

void AProgressBar::SetValue(int value) {
    value_ = std::clamp(value, 0, kSegments);
    for (int i = 0; i < kSegments; ++i) {
        if (OClip* segment = segments_[static_cast<std::size_t>(i)]) {
            segment->SetFrame(0, i <= value_ ? kLit : kUnlit);
            segment->needsRedraw = true;
        }
    }
}

void AProgressBar::SetEnabled(bool enabled) {
    enabled_ = enabled;
    for (OClip* segment : segments_) {
        if (segment) {
            SetFaded(*segment, !enabled);
        }
    }
}

int AProgressBar::SegmentAt(int x, int y) const {
    for (int i = 0; i < kSegments; ++i) {
        const OClip* segment = segments_[static_cast<std::size_t>(i)];
        if (segment && x >= segment->x && x < segment->x + segment->width && y >= segment->y &&
            y < segment->y + segment->height) {
            return i;
        }
    }
    return -1;
}

bool AProgressBar::Press(int x, int y) {
    const int segment = enabled_ ? SegmentAt(x, y) : -1;
    if (segment < 0 || segment == value_) {
        return false;
    }
    SetValue(segment);
    return true;
}

} // namespace pelloria
