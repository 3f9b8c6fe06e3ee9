/*
 * Implements hit testing and look switching for clickable sprites, where each look is one sequence
 * of the clip. Inside checks the box and, when asked, the pixel under the point. Buttons and check
 * boxes then choose a sequence with ShowLook from their hover, press and release tests, each of
 * which returns whether the point was on the control.
 */
#include "engine/OClipControl.h"

namespace pelloria {

// The box includes its far edges, so a control 20 wide at x 10 accepts 10 through 30. Pixel-exact
// testing looks only at layer 0, shifted by that layer's offset.
bool OClipControl::Inside(int px, int py) const {
    if (!visible || px < x || px > x + width || py < y || py > y + height) {
        return false;
    }
    if (!pixelExact) {
        return true;
    }
    const OBitmap* layer = Layer(0);
    if (!layer) {
        return false;
    }
    const int localX = PixelPosition(px - x - layer->xOffset);
    const int localY = PixelPosition(py - y - layer->yOffset);
    return !layer->IsTransparentAt(localX, localY);
}

// A clip with too few sequences keeps its current look; otherwise frame 0 of the chosen sequence
// is shown.
void OClipControl::ShowLook(int sequence) {
    if (sequence < sequenceCount) {
        SetFrame(0, sequence);
    }
}

void OClipButton::SetFocus(bool on) {
    if (!on) {
        if (currentSequence != 0) {
            ShowLook(0);
        }
        highlighted = false;
    } else if (!focused) {
        ShowLook(2);
        highlighted = true;
    }
}

bool OClipButton::HoverTest(int px, int py, bool mouseDown) {
    if (disabled || !Inside(px, py)) {
        SetFocus(false);
        return false;
    }
    // A mouse held down after a press on the control shows the pressed look; any other hover shows
    // the highlight.
    if (armed && mouseDown) {
        if (currentSequence != 1) {
            ShowLook(1);
        }
    } else {
        ShowLook(2);
    }
    return true;
}

bool OClipButton::PressTest(int px, int py) {
    if (disabled || !Inside(px, py)) {
        SetFrame(0, -1);
        return false;
    }
    // With fewer than two sequences there is no pressed look, so the control just returns to frame
    // 0.
    if (sequenceCount >= 2) {
        ShowLook(1);
    } else {
        SetFrame(0, -1);
    }
    armed = true;
    return true;
}

void OClipCheckBox::ShowState(int offsetFor6) {
    const int base = checked ? 1 : 0;
    // Looks 0 and 1 are unchecked and checked. With six looks, an offset of 2 (pressed) or 4
    // (highlighted) is added, so a checked, highlighted box shows look 5.
    ShowLook(sequenceCount >= 6 && offsetFor6 > 0 ? base + offsetFor6 : base);
}

bool OClipCheckBox::HoverTest(int px, int py, bool mouseDown) {
    if (!Inside(px, py)) {
        ShowState(0);
        return false;
    }
    ShowState(mouseDown ? 0 : 4);
    return true;
}

bool OClipCheckBox::PressTest(int px, int py) {
    if (!Inside(px, py)) {
        ShowState(0);
        return false;
    }
    ShowState(2);
    return true;
}

bool OClipCheckBox::ReleaseTest(int px, int py) {
    if (!Inside(px, py)) {
        ShowState(0);
        return false;
    }
    checked = !checked;
    ShowState(2);
    return true;
}

bool OClipCheckBox::OnKeyDown(int, int) {
    // Any key toggles the box, and the call returns false either way.
    if (checked) {
        SetUnchecked();
    } else {
        SetChecked();
    }
    return false;
}

void OClipCheckBox::SetChecked() {
    checked = true;
    ShowLook(1);
}

void OClipCheckBox::SetUnchecked() {
    checked = false;
    ShowLook(0);
}

} // namespace pelloria
