#pragma once

#include "persist/Options.h"
#include "screens/ADialog.h"
#include "screens/AProgressBar.h"
#include "screens/AWndKeys.h"
#include "screens/DialogLinks.h"
#include "screens/DialogParts.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace pelloria {

// A ball of the options window: a click steps its colour to the next picture.
class ASkinBall : public OClipControl {
public:
    using OClipControl::OClipControl;
    bool HoverTest(int x, int y, bool) override { return Inside(x, y); }
    bool PressTest(int x, int y) override { return armed = Inside(x, y); }
    bool ReleaseTest(int x, int y) override { return Inside(x, y); }
};

// A line of text that takes clicks: the options window's language.
class AChoiceText : public ASkinBall {
public:
    using ASkinBall::ASkinBall;
    // Shows `text` in `style` in place of what it showed.
    void SetText(const std::string& text, const TextStyle& style);
};

// The options window. Sound and music switch and their volumes change as
// soon as they are touched (cancel puts them back); the rest is taken on
// accept. Defaults shows the game's first settings.
class AWndOptions : public ADialog {
public:
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 580;
    static constexpr int kAcceptId = 12;   // bursts in green
    static constexpr int kCancelId = 10;   // red
    static constexpr int kDefaultsId = 11; // yellow
    static constexpr int kKeysId = 14;     // purple

    enum Box {
        kDirectSound,
        kMusic,
        kSound,
        kKeepGame,
        kIdleWait,
        kSprings,
        kAimGuide,
        kReduceMotion,
        kColourSafe,
        kOneSwitch,
        kBoxes
    };
    enum Bar { kMusicVolume, kSoundVolume, kSpeed, kSpringStrength, kBars };

    AWndOptions(OMainWindow* mainWindow, Options& options, const GameLink& game,
                AudioLink& audio = AudioLink::Players());

    void Open(OEngine** activeSlot) override;
    // The keys page's panel goes too, unless that page is open.
    void DropPanels() override;
    void OnButtonCommand(OClipControl* control) override;
    OClipControl* OnLButtonDown(int x, int y) override;
    OClipControl* OnMouseMove(int x, int y) override;
    OClipControl* OnLButtonUp(int x, int y) override;
    bool OnNavigationKey(int key, int modifiers) override;
    void OnKeyDown(int key, int modifiers) override;

    ADialogCheckBox* CheckBox(Box box) const { return boxes_[box]; }
    AProgressBar& LevelBar(Bar bar) { return *bars_[bar]; }
    ASkinBall* SkinBall(int colour) const { return balls_[static_cast<std::size_t>(colour)]; }
    int ShownSkin(int colour) const { return skins_[static_cast<std::size_t>(colour)]; }
    OClipButton* AcceptButton() const { return accept_; }
    OClipButton* CancelButton() const { return cancel_; }
    OClipButton* DefaultsButton() const { return defaults_; }
    // The language chosen in the window: a catalogue's code, or empty for the desktop's.
    const std::string& ChosenLanguage() const { return language_; }
    AChoiceText* LanguageChoice() const { return languageChoice_; }
    // The choices the language line steps through, the desktop's first.
    void SetLanguages(std::vector<std::string> codes);
    OClipButton* KeysButton() const { return keys_; }
    // The one switch's pace (kSlowPace..kFastPace) as chosen, and the line that steps it.
    int ChosenPace() const { return pace_; }
    AChoiceText* PaceChoice() const { return paceChoice_; }
    AWndKeys& KeysPage() { return keysPage_; }

private:
    PackLoader loader_{missingFile_};
    struct Remembered {
        bool soundOn, musicOn, vibrationOn, autoSave;
        int soundVolume, musicVolume, vibrationVolume;
    };

    void AddBox(Box box);
    void AddBar(Bar bar);
    bool Checked(Box box) const;
    void Check(Box box, bool on);
    void OnBoxClicked(Box box);
    void OnBarChanged(Bar bar);
    void StepSkin(int colour);
    void ShowSkin(int colour);
    void StartOrStopMusic(bool on);
    void ApplyVolumes();
    void Accept();
    void Cancel();
    void Defaults();
    void StepLanguage();
    void ShowLanguage();
    void ShowPace();

    Options& options_;
    const GameLink& game_;
    AudioLink& audio_;
    std::array<ADialogCheckBox*, kBoxes> boxes_{};
    std::array<std::unique_ptr<AProgressBar>, kBars> bars_;
    std::array<ASkinBall*, assetnames::kSkinnedColours> balls_{};
    std::array<int, assetnames::kSkinnedColours> skins_{};
    OClipButton* accept_ = nullptr;
    OClipButton* cancel_ = nullptr;
    OClipButton* defaults_ = nullptr;
    OClipButton* keys_ = nullptr;
    AWndKeys keysPage_;
    OEngine** slot_ = nullptr;
    AProgressBar* dragging_ = nullptr;
    AChoiceText* languageChoice_ = nullptr;
    OClip* languageNote_ = nullptr;
    AChoiceText* paceChoice_ = nullptr;
    int pace_ = kNormalPace;
    std::vector<std::string> languages_{""};
    std::string language_;
    Remembered remembered_{};
};

} // namespace pelloria
