// The level bar: segments lit up to the value.

#include "screens/AProgressBar.h"

#include "packnames/AssetNames.h"

#include <algorithm>

namespace pelloria {

namespace {

// Frame indices of the segment picture: frame 1 is shown for a lit segment and frame 0 for an
// unlit one.
constexpr int kUnlit = 0;
constexpr int kLit = 1;
constexpr int kClear = 0xFF00FF; // the focus stop's picture is this colour only, and it is the key

} // namespace

AProgressBar::AProgressBar(OEngine& host, PackLoader& loader, int x, int y) {
    for (int i = 0; i < kSegments; ++i) {
        auto segment = loader.General(assetnames::kLevelBarSegment, x + i * kPitch, y);
        segments_[static_cast<std::size_t>(i)] = host.AddSprite(std::move(segment));
    }
    // The focus stop spans from the first segment's left edge to the last segment's right edge.
    // With the pitch of 30 and segments, say, 24 wide, that is 8 * 30 + 24 = 264 pixels. It is
    // built only when both end segments were added.
    const OClip* last = segments_.back();
    if (last && segments_.front()) {
        auto clear = std::make_unique<OBitmap>(static_cast<int>(last->x) + last->width - x,
                                               last->height, nullptr, kClear);
        // The picture is filled all over with the key colour, so the stop draws nothing of its own
        // over the segments.
        clear->Fill();
        clear->SetColourKey(kClear);
        auto stop = std::make_unique<OClipControl>();
        stop->AddFrame(std::move(clear));
        stop->x = x, stop->y = y;
        stop->stopped = true;
        focusStop_ = host.AddControl(std::move(stop));
    }
    // The bar starts at 0, which still lights segment 0, because SetValue lights every segment up
    // to and including the value.
    SetValue(0);
}

void AProgressBar::SetValue(int value) {
    // A value of 9 is kept as 9 but lights the same nine segments as 8.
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
    if (focusStop_) {
        focusStop_->disabled = !enabled;
    }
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

bool AProgressBar::Step(int direction) {
    // A stored 9 counts as 8 here. So stepping down from 9 gives 7, and stepping up from 8 or 9
    // returns false.
    const int from = std::min(value_, kSegments - 1);
    const int to = std::clamp(from + direction, 0, kSegments - 1);
    if (!enabled_ || to == from) {
        return false;
    }
    SetValue(to);
    return true;
}

bool AProgressBar::Press(int x, int y) {
    // A disabled bar finds no segment. Pressing the segment already equal to the value reports no
    // change.
    const int segment = enabled_ ? SegmentAt(x, y) : -1;
    if (segment < 0 || segment == value_) {
        return false;
    }
    SetValue(segment);
    return true;
}

} // namespace pelloria
