#pragma once

#include "engine/OEngine.h"
#include "screens/DialogParts.h"

#include <array>

namespace pelloria {

// A level bar of the options window: nine round segments in a row; the value
// is the last lit one. A disabled bar is drawn faded, ignores the mouse and
// the keys, and keeps its value. The keyboard reaches it through a control
// over the whole row that shows nothing of its own: the focus frame goes
// round the row, and Left and Right step the value.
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
    // One segment more (+1) or less (-1), within the row: true when the value changed.
    bool Step(int direction);
    // Whether (x, y) is on a segment of an enabled bar.
    bool Contains(int x, int y) const { return enabled_ && SegmentAt(x, y) >= 0; }
    const std::array<OClip*, kSegments>& Segments() const { return segments_; }
    // The bar's stop for the keyboard's focus (disabled with the bar).
    const OClipControl* FocusStop() const { return focusStop_; }

private:
    int SegmentAt(int x, int y) const;

    std::array<OClip*, kSegments> segments_{};
    OClipControl* focusStop_ = nullptr;
    int value_ = 0;
    bool enabled_ = true;
};

} // namespace pelloria
