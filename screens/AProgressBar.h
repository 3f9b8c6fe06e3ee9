#pragma once

#include "engine/OEngine.h"
#include "screens/DialogParts.h"

#include <array>

namespace pelloria {

// A level bar of the options window: nine round segments in a row; the value
// is the last lit one. A disabled bar is drawn faded, ignores the mouse and
// keeps its value.
class AProgressBar {
public:
    static constexpr int kSegments = 9;
    static constexpr int kPitch = 30;

    // Adds the segments (the pack's level bar picture) to `host` from (x, y).
    AProgressBar(OEngine& host, PackLoader& loader, int x, int y);

    // Lights segments 0..value (9 lights them all, as 8 does).
    void SetValue(int value);
    int Value() const { return value_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    // A press or a drag at window-relative (x, y): true when the value changed.
    bool Press(int x, int y);
    bool Drag(int x, int y) { return Press(x, y); }
    // Whether (x, y) is on a segment of an enabled bar.
    bool Contains(int x, int y) const { return enabled_ && SegmentAt(x, y) >= 0; }
    const std::array<OClip*, kSegments>& Segments() const { return segments_; }

private:
    int SegmentAt(int x, int y) const;

    std::array<OClip*, kSegments> segments_{};
    int value_ = 0;
    bool enabled_ = true;
};

} // namespace pelloria
