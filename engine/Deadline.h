#pragma once

#include <algorithm>
#include <climits>

namespace pelloria {

// Milliseconds from the last frame until a timer changes what is shown, so
// that the frame loop sleeps until then instead of waking every frame
// interval. kNoDeadline: no timer is waiting.
inline constexpr int kNoDeadline = INT_MAX;

// The deadline of a timer that acts once `gathered` exceeds `threshold`.
inline int DeadlineAfter(int gathered, int threshold) {
    return std::max(1, threshold + 1 - gathered);
}

} // namespace pelloria
