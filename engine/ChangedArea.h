#pragma once

#include "platform/PixelRect.h"

#include <vector>

namespace pelloria {

// What changed on the screen since it was last shown, as a few rectangles:
// those that overlap or nearly touch become one, so that the window system
// gets a handful of small pictures instead of one box around everything.
// Past `kMostRectangles` the bookkeeping would cost more than it saves, and
// the whole becomes one box again.
class ChangedArea {
public:
    static constexpr int kNearGap = 8; // pixels between rectangles taken as touching
    static constexpr std::size_t kMostRectangles = 32;

    void Add(const PixelRect& rect);
    void Clear() { rects_.clear(); }
    bool IsEmpty() const { return rects_.empty(); }
    const std::vector<PixelRect>& Rectangles() const { return rects_; }

private:
    std::vector<PixelRect> rects_;
};

} // namespace pelloria
