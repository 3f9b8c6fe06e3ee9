#pragma once

#include "engine/OKillWindowButton.h"
#include "platform/PadLayout.h"
#include "screens/ATextBox.h"

#include <functional>
#include <memory>
#include <string>

namespace pelloria {

// The help window: the game's rules in a scrolling text box over the help
// background, with a close button.
class AWndHelp : public OKillWindowButton {
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 500;
    // Where the text lies in the window, and how the rules are laid out.
    static constexpr PixelRect kTextArea{28, 56, 526, 432};
    static TextStyle HelpStyle();
    static constexpr int kShadowColour = 0xF4FFF0; // a light edge: headings look pressed in

    // Loads the window's sprite files from the game's folder; see MissingFile.
    explicit AWndHelp(OMainWindow* mainWindow);

    // The first sprite file that could not be loaded, or empty.
    const std::string& MissingFile() const { return missingFile_; }
    ATextBox& Box() { return *box_; }

    // Run when the window closes without a window under it (opened at the
    // first start): the game begins then, as after the intro.
    std::function<void()> onClosedAlone;
    // The window under it goes on moving while the help is open: at the
    // first start the rules are read over the demonstration.
    bool underPlays = false;

    void Tick(int elapsedMs) override;
    bool IsBusy() const override;
    int NextDeadlineMs() const override;
    void Close(int result) override;
    // The gamepad's buttons are named by the marks of the pad last used.
    void Open(OEngine** activeSlot) override;

    void OnButtonCommand(OClipControl* control) override;
    OClipControl* OnLButtonDown(int x, int y) override;
    OClipControl* OnLButtonUp(int x, int y) override;
    OClipControl* OnMouseMove(int x, int y) override;
    void OnMouseWheel(int x, int y, int delta) override;
    bool HoldsMouse() const override;
    void OnKeyDown(int key, int modifiers) override;
    // The arrows scroll the text.
    bool OnNavigationKey(int key, int modifiers) override {
        return keyFocus_.OnKey(key, modifiers, false);
    }
    void OnControlClick(OClipControl* control) override;

    static constexpr int kUpId = 1;
    static constexpr int kDownId = 2;
    static constexpr int kCloseId = 13; // bursts in blue

private:
    OEngine* PlayingUnder() const { return underPlays ? WindowUnder() : nullptr; }

    template <typename Clip>
    std::unique_ptr<Clip> Load(const std::string& path, int x, int y, int id = 0);

    std::unique_ptr<ATextBox> box_;
    PadLayout layout_ = PadLayoutInUse(); // whose marks the words name
    OClipButton* close_ = nullptr;
    std::string missingFile_;
};

} // namespace pelloria
