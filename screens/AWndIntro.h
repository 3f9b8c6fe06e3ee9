#pragma once

#include "engine/OKillWindowButton.h"

#include <functional>
#include <memory>
#include <string>

namespace pelloria {

// The intro: the intro picture and the maker's word in large letters,
// shown while the game loads and for a while after; then it hands over.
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
    bool IsBusy() const override { return !ended_ || OKillWindowButton::IsBusy(); }
    int ElapsedMs() const { return elapsedMs_; }

private:
    void AddWord(const std::string& word, int x, int y, const OClip& letters);

    int elapsedMs_ = 0;
    bool ended_ = false;
};

} // namespace pelloria
