#pragma once

#include "engine/OKillWindowButton.h"
#include "platform/KeyCodes.h"

#include <functional>
#include <memory>
#include <string>

namespace pelloria {

// The intro: the intro picture and the maker's word in large letters,
// shown while the game loads and for a while after; then it hands over.
// Once everything is loaded a click or a key hands over at once: nobody
// has to wait for it, yet it plays in full when nobody touches anything.
class AWndIntro : public OKillWindowButton {
public:
    static constexpr int kSize = 400;
    static constexpr int kShowMs = 8501;
    static constexpr int kBackgroundColour = 0x39B0F2;

    // `picture` is the intro picture, `letters` the large letters (pictures
    // 0..9 digits, 10..35 letters); either may be null.
    AWndIntro(OMainWindow* mainWindow, std::unique_ptr<OClip> picture, const OClip* letters);

    // Run once when the intro's time is up.
    std::function<void()> onEnd;

    void Tick(int elapsedMs) override;
    OClipControl* OnLButtonUp(int x, int y) override;
    void OnKeyDown(int key, int modifiers) override;
    // The switch hands over as any key; there is nothing to scan.
    void OnSwitchPress() override { OnKeyDown(kKeyReturn, 0); }
    void OnSwitchFrame(int, const OneSwitch&) override {}
    // Loading is done: from now on the player may cut the intro short, and a
    // line at the bottom says so.
    void SetLoaded();
    const OClip* KeyHint() const { return keyHint_; }
    int NextDeadlineMs() const override;
    int ElapsedMs() const { return elapsedMs_; }

private:
    void AddWord(const std::string& word, int x, int y, const OClip& letters);
    void End();

    int elapsedMs_ = 0;
    bool ended_ = false;
    bool loaded_ = false;
    OClip* keyHint_ = nullptr;
};

} // namespace pelloria
