#pragma once

#include "persist/Options.h"
#include "screens/ADialog.h"

#include <array>
#include <string>

namespace pelloria {

// A line of text on a panel that takes clicks: the cells of the keys page
// and the options window's way to it.
class ATextCell : public OClipControl {
public:
    ATextCell(int width, int height);
    void SetText(const std::string& text, bool lit = false);
    const std::string& Text() const { return text_; }

    bool HoverTest(int x, int y, bool) override { return Inside(x, y); }
    bool PressTest(int x, int y) override { return armed = Inside(x, y); }
    bool ReleaseTest(int x, int y) override { return Inside(x, y); }

private:
    int cellWidth_;
    int cellHeight_;
    std::string text_;
};

// The keys page: every action with its key and its gamepad button. A click
// (or Enter) on one waits for the new key or button; Escape leaves it as it
// was. A key another action has is refused with the reason. Defaults puts
// them all back. Changes go straight into the player's options.
class AWndKeys : public ADialog {
public:
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 520;
    static constexpr int kDefaultsId = 11;
    static constexpr int kCloseId = 12;

    AWndKeys(OMainWindow* mainWindow, Options& options);

    void Open(OEngine** activeSlot) override;
    void OnButtonCommand(OClipControl* control) override;
    void OnKeyDown(int key, int modifiers) override;
    bool OnNavigationKey(int key, int modifiers) override;
    bool TakesPadCodes() const override { return waiting_ >= 0; }

    ATextCell* KeyCell(int action) const { return keys_[action]; }
    ATextCell* ButtonCell(int action) const { return buttons_[action]; }
    OClipButton* DefaultsButton() const { return defaults_; }
    OClipButton* CloseButton() const { return close_; }
    const std::string& Message() const { return message_; }
    // The action waiting for its key (or button), or -1.
    int Waiting() const { return waiting_; }

private:
    void Wait(int action, bool pad);
    void Take(int key);
    void ShowAll();
    void Say(const std::string& text);

    Options& options_;
    std::array<ATextCell*, kKeyActions> keys_{};
    std::array<ATextCell*, kKeyActions> buttons_{};
    OClipButton* defaults_ = nullptr;
    OClipButton* close_ = nullptr;
    OClip* messageLine_ = nullptr;
    std::string message_;
    int waiting_ = -1;
    bool waitingForPad_ = false;
};

} // namespace pelloria
