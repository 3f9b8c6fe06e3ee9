#pragma once

namespace pelloria {

// Play with one switch: Space, Enter, the gamepad's lowest face button or
// the mouse button. A press shorter than kHoldMs is a press; one held that
// long is a hold, told once while it is still down. The pace sets how fast
// the aim sweeps and how long the focus rests on each control.
class OneSwitch {
public:
    static constexpr int kHoldMs = 1000;
    enum Pace { kSlow, kNormal, kFast }; // as the options store them

    // Whether `key` (a Windows key code or a gamepad code) is the switch.
    static bool IsSwitchKey(int key);

    void SetOn(bool on, int pace);
    bool On() const { return on_; }
    // Went down; a held key's repeats change nothing.
    void Down();
    // Came up: true for a press (a hold was told already).
    bool Up();
    // True once, when the switch has been held kHoldMs.
    bool Tick(int elapsedMs);

    // Milliseconds the focus rests on a control.
    int ScanStepMs() const;
    // Degrees a second the aim sweeps.
    double SweepRate() const;

private:
    bool on_ = false;
    int pace_ = kNormal;
    bool down_ = false;
    bool held_ = false;
    int heldMs_ = 0;
};

} // namespace pelloria
