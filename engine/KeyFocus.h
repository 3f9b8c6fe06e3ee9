#pragma once

namespace pelloria {

class OClip;
class OClipControl;
class OEngine;

// The keyboard's way through a window object's controls: Tab (or the
// gamepad's X) goes to the next control, Shift+Tab (Y) back, the arrows too
// where the window lets them, and Enter presses the control in focus as a
// click on it would. A frame round the control shows where the focus is.
class KeyFocus {
public:
    explicit KeyFocus(OEngine& window) : window_(window) {}

    // True when the key moved or used the focus.
    bool OnKey(int key, int modifiers, bool arrowsMove);
    // Back to no focus (a window object that opens again starts without).
    void Reset();
    // The control in focus, or null.
    OClipControl* Focused() const;
    // Into a window opened from the keys: to `preferred` when it can take
    // the focus, else to a field that takes the typing, else to the first
    // control.
    void Enter(const OClipControl* preferred);
    // While a window opened over this one has the keys, the frame goes and
    // the control is kept for Restore, when that window closes.
    void Withdraw();
    void Restore();

    // One switch: the focus rests `stepMs` on each control, then moves on by
    // itself, past the fields that take typing; true when it moved. Without
    // `wrap`, the step past the last control leaves the focus nowhere.
    bool Scan(int elapsedMs, int stepMs, bool wrap = true);
    // The next step of the scan goes to the first control.
    void RestartScan();
    // Presses the control in focus as Enter does; false when there is none.
    bool Choose();

private:
    bool Move(int step);
    void FocusOn(OClipControl* control);
    void Activate(OClipControl& control);
    void ShowFrame(const OClipControl* control);
    bool FrameInWindow() const;

    OEngine& window_;
    const OClipControl* focused_ = nullptr;
    const OClipControl* withdrawn_ = nullptr;
    int scanMs_ = 0;
    bool restart_ = false;
    OClip* frame_ = nullptr;
};

} // namespace pelloria
