#pragma once

#include "screens/ADialog.h"

#include <functional>
#include <string>
#include <vector>

namespace pelloria {

class EnterFieldClp;

// A key of the on-screen keyboard: a click, Enter or the switch presses it.
class AKeyCap : public OClipControl {
public:
    using OClipControl::OClipControl;
    bool HoverTest(int x, int y, bool) override { return Inside(x, y); }
    bool PressTest(int x, int y) override { return armed = Inside(x, y); }
    bool ReleaseTest(int x, int y) override { return Inside(x, y); }
};

// Letters for a name without a keyboard: keys the field allows, delete and
// done, worked by the mouse, the keys, a gamepad or one switch. Done (and
// Escape) closes it; what it typed stays in the field.
class AWndKeyboard : public ADialog {
public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 328;
    static constexpr int kColumns = 10;

    explicit AWndKeyboard(OMainWindow* mainWindow);

    // Opens over the active window object and types into `field`.
    void Open(OEngine** activeSlot, EnterFieldClp& field);
    using ADialog::Open;

    void OnButtonCommand(OClipControl* control) override;
    void OnKeyDown(int key, int modifiers) override;
    void OnChar(int ch, int modifiers) override;
    // Up and Down go a row of keys; Left and Right one key.
    bool OnNavigationKey(int key, int modifiers) override;
    // After each key the scan starts again at done and delete.
    void OnSwitchPress() override;

    // Run as done closes it.
    std::function<void()> onDone;

    // The key that types `ch`, delete (\b) or done (\n); null when there is none.
    OClipControl* Key(char ch) const;
    const std::string& Text() const;

private:
    void Build(const std::string& characters);
    OClipControl* AddKey(char ch, const std::string& caption, int x, int y, int width);
    void Type(char ch);
    void ShowText();
    void Done();

    EnterFieldClp* field_ = nullptr;
    std::string built_; // the characters the keys were made for
    std::vector<std::pair<char, OClipControl*>> keys_;
    OClip* shown_ = nullptr;
};

} // namespace pelloria
