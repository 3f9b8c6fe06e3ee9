#include "engine/ChangedArea.h"

#include <algorithm>

namespace pelloria {

namespace {

bool IsEmptyRect(const PixelRect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool NearlyTouch(const PixelRect& a, const PixelRect& b) {
    const int gap = ChangedArea::kNearGap;
    return a.left <= b.right + gap && b.left <= a.right + gap && a.top <= b.bottom + gap &&
           b.top <= a.bottom + gap;
}

PixelRect Around(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

void ChangedArea::Add(const PixelRect& rect) {
    if (IsEmptyRect(rect)) {
        return;
    }
    // A grown rectangle may now reach others: take them in until none does.
    PixelRect merged = rect;
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = rects_.begin(); it != rects_.end();) {
            if (NearlyTouch(*it, merged)) {
                merged = Around(merged, *it);
                it = rects_.erase(it);
                grew = true;
            } else {
                ++it;
            }
        }
    }
    rects_.push_back(merged);
    if (rects_.size() > kMostRectangles) {
        PixelRect all = rects_.front();
        for (const PixelRect& r : rects_) {
            all = Around(all, r);
        }
        rects_.assign(1, all);
    }
}

} // namespace pelloria
