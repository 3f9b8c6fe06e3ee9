/*
 * Merges each added rectangle with every stored one it overlaps or comes within kNearGap of,
 * repeating until the merged rectangle reaches none, then collapses everything into one bounding
 * rectangle once the count passes kMostRectangles.
 */
#include "engine/ChangedArea.h"

#include <algorithm>

namespace pelloria {

namespace {

// With the gap of 8, a rectangle whose right is 10 reaches one whose left is 18, but not one whose
// left is 19.
bool NearlyTouch(const PixelRect& a, const PixelRect& b) {
    const int gap = ChangedArea::kNearGap;
    return a.left <= b.right + gap && b.left <= a.right + gap && a.top <= b.bottom + gap &&
           b.top <= a.bottom + gap;
}

} // namespace

void ChangedArea::Add(const PixelRect& rect) {
    if (pelloria::IsEmpty(rect)) {
        return;
    }
    // A grown rectangle may now reach others: take them in until none does.
    PixelRect merged = rect;
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = rects_.begin(); it != rects_.end();) {
            if (NearlyTouch(*it, merged)) {
                merged = Union(merged, *it);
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
            all = Union(all, r);
        }
        rects_.assign(1, all);
    }
}

} // namespace pelloria
