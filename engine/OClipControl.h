#pragma once

#include "engine/OClip.h"

namespace pelloria {

// A sprite that takes the mouse and keys; its sequences are its looks.
// Coordinates given to the tests are relative to the window object.
class OClipControl : public OClip {
public:
    using OClip::OClip;

    virtual void SetFocus(bool /*on*/) {}
    virtual bool HoverTest(int /*x*/, int /*y*/, bool /*mouseDown*/) { return false; }
    virtual bool PressTest(int /*x*/, int /*y*/) { return false; }
    virtual bool ReleaseTest(int /*x*/, int /*y*/) { return false; }
    virtual bool OnKeyDown(int /*key*/, int /*modifiers*/) { return false; }
    virtual void OnChar(int /*ch*/, int /*modifiers*/) {}

    // Whether (x, y) is on the control: its box (bounds included), visible,
    // and with pixel-exact testing an opaque pixel of layer 0.
    bool Inside(int x, int y) const;
    // Shows sequence `sequence` when the clip has it.
    void ShowLook(int sequence);

    bool armed = false;   // a press began on it
    bool focused = false; // receives keys and characters
    bool spare = false;
    bool pixelExact = false;
    bool disabled = false;
};

// Sequences: 0 normal, 1 pressed, 2 highlighted.
class OClipButton : public OClipControl {
public:
    using OClipControl::OClipControl;

    void SetFocus(bool on) override;
    bool HoverTest(int x, int y, bool mouseDown) override;
    bool PressTest(int x, int y) override;
    bool ReleaseTest(int x, int y) override { return HoverTest(x, y, false); }

    bool highlighted = false;
};

// Sequences: 0 unchecked, 1 checked, 2/3 pressed, 4/5 highlighted.
class OClipCheckBox : public OClipControl {
public:
    using OClipControl::OClipControl;

    bool HoverTest(int x, int y, bool mouseDown) override;
    bool PressTest(int x, int y) override;
    bool ReleaseTest(int x, int y) override;
    bool OnKeyDown(int key, int modifiers) override;
    void SetChecked();
    void SetUnchecked();

    bool checked = false;

private:
    void ShowState(int offsetFor6); // 1/0, or with six looks 1/0 + offset
};

} // namespace pelloria
