#include "DialogFixture.h"
#include "engine/EnterFieldClp.h"
#include "engine/TextWatch.h"
#include "platform/KeyCodes.h"
#include "platform/PadLayout.h"
#include "platform/Translate.h"
#include "screens/ANewPlayerWnd.h"
#include "screens/AWndOptions.h"

#include <algorithm>
#include <vector>

namespace pelloria {
namespace {

using testing::DialogTest;

// The sound and music players as a log of calls.
class AudioRecorder : public AudioLink {
public:
    bool DirectSound() override { return directSound; }
    bool SetDirectSound(bool on) override { return directSound = on, true; }
    void EnableSound(bool on) override { soundEnabled = on; }
    void SetSoundVolume(int volume) override { soundVolume = volume; }
    void PlaySample() override { ++samples; }
    bool MusicPlaying() override { return musicPlaying; }
    void StartMusic() override { musicPlaying = true, ++musicStarts; }
    void StopMusic() override { musicPlaying = false; }
    void SetMusicVolume(int volume) override { musicVolume = volume; }

    bool directSound = false;
    bool soundEnabled = true;
    bool musicPlaying = true;
    int soundVolume = -1, musicVolume = -1, samples = 0, musicStarts = 0;
};

class OptionsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        options_.soundVolume = 7, options_.musicVolume = 3;
        options_.vibrationOn = false, options_.vibrationVolume = 5;
        options_.fastSpeed = 6, options_.safeMode = true;
        link_.applySkins = [this] { ++skinsApplied; };
        link_.applySpeed = [this] { ++speedApplied; };
    }
    // A click on segment k of a level bar.
    void ClickSegment(AWndOptions::Bar bar, int k) {
        ClickOn(options_window_, options_window_.LevelBar(bar).Segments()[k], 2);
    }
    std::vector<int> Values() {
        std::vector<int> values;
        for (int bar = 0; bar < AWndOptions::kBars; ++bar) {
            values.push_back(options_window_.LevelBar(static_cast<AWndOptions::Bar>(bar)).Value());
        }
        return values;
    }

    Options options_;
    GameLink link_;
    AudioRecorder audio_;
    int skinsApplied = 0, speedApplied = 0;
    AWndOptions options_window_{&harness_.window, options_, link_, audio_};
};

TEST_F(OptionsTest, ShowsTheOptionsAndTheSoundPlayersActualMode) {
    ASSERT_EQ(options_window_.MissingFile(), "");
    options_.skins = {1, 2, 3, 0, 1, 9, 0}; // 9: a picture the colour lacks
    Show(options_window_);
    EXPECT_FALSE(options_window_.CheckBox(AWndOptions::kDirectSound)->checked); // the player's
    EXPECT_TRUE(options_window_.CheckBox(AWndOptions::kSound)->checked);
    EXPECT_TRUE(options_window_.CheckBox(AWndOptions::kIdleWait)->checked);
    EXPECT_FALSE(options_window_.CheckBox(AWndOptions::kSprings)->checked);
    EXPECT_EQ(Values(), (std::vector<int>{3, 7, 6, 5}));
    EXPECT_FALSE(options_window_.LevelBar(AWndOptions::kSpringStrength).Enabled());
    EXPECT_TRUE(options_window_.LevelBar(AWndOptions::kSoundVolume).Enabled());
    EXPECT_EQ(options_window_.SkinBall(5)->currentFrame, 0);
    EXPECT_EQ(options_window_.SkinBall(2)->currentFrame, 3);
    WriteScreen("options");
}

TEST_F(OptionsTest, SoundSwitchesAtOnceAndCancelBringsItBack) {
    Show(options_window_);
    ClickOn(options_window_, options_window_.CheckBox(AWndOptions::kSound), 2);
    EXPECT_FALSE(options_.soundOn);
    EXPECT_FALSE(audio_.soundEnabled);
    EXPECT_FALSE(options_window_.LevelBar(AWndOptions::kSoundVolume).Enabled());
    ClickSegment(AWndOptions::kSoundVolume, 2); // a disabled bar ignores the mouse
    EXPECT_EQ(options_.soundVolume, 7);
    WriteScreen("options-sound-off");

    ClickOn(options_window_, options_window_.CheckBox(AWndOptions::kMusic), 2);
    EXPECT_FALSE(options_.musicOn);
    EXPECT_FALSE(audio_.musicPlaying);

    // A volume changes and is heard at once.
    ClickSegment(AWndOptions::kMusicVolume, 6);
    EXPECT_EQ(options_.musicVolume, 3); // the music bar is off too
    ClickOn(options_window_, options_window_.CheckBox(AWndOptions::kMusic), 2);
    EXPECT_TRUE(audio_.musicPlaying);
    ClickSegment(AWndOptions::kMusicVolume, 6);
    EXPECT_EQ(options_.musicVolume, 6);
    EXPECT_EQ(audio_.musicVolume, 6 * 65535 / 9);
    EXPECT_EQ(audio_.samples, 1);

    ClickOn(options_window_, options_window_.CancelButton());
    EXPECT_EQ(Active(), &screen_);
    EXPECT_TRUE(options_.soundOn);
    EXPECT_TRUE(audio_.soundEnabled);
    EXPECT_EQ(options_.musicVolume, 3);
    EXPECT_EQ(audio_.musicVolume, 3 * 65535 / 9);
    EXPECT_EQ(audio_.soundVolume, 7 * 65535 / 9);
    EXPECT_TRUE(audio_.musicPlaying);
}

TEST_F(OptionsTest, DraggingAlongABarFollowsTheMouse) {
    Show(options_window_);
    const auto& segments = options_window_.LevelBar(AWndOptions::kSoundVolume).Segments();
    auto at = [&](int k) {
        return std::make_pair(options_window_.x + static_cast<int>(segments[k]->x) + 12,
                              options_window_.y + static_cast<int>(segments[k]->y) + 12);
    };
    harness_.Button(SDL_MOUSEBUTTONDOWN, at(1).first, at(1).second);
    harness_.Frame();
    EXPECT_EQ(options_.soundVolume, 1);
    harness_.MouseMove(at(4).first, at(4).second);
    harness_.Frame();
    EXPECT_EQ(options_.soundVolume, 4);
    harness_.Button(SDL_MOUSEBUTTONUP, at(4).first, at(4).second);
    harness_.MouseMove(at(8).first, at(8).second);
    harness_.Frame();
    EXPECT_EQ(options_.soundVolume, 4); // the button is up
    EXPECT_EQ(audio_.soundVolume, 4 * 65535 / 9);
    EXPECT_EQ(audio_.samples, 2);
}

TEST_F(OptionsTest, DefaultsShowTheFirstSettingsAndTheWindowStays) {
    options_.autoSave = false;
    options_.soundOn = false;
    options_.reduceMotion = true; // a need rather than a taste: Defaults leave it
    Show(options_window_);
    ClickOn(options_window_, options_window_.DefaultsButton());
    EXPECT_EQ(Active(), &options_window_);
    EXPECT_EQ(Values(), (std::vector<int>{4, 4, 4, 2}));
    for (int box = 0; box < AWndOptions::kBoxes; ++box) {
        EXPECT_EQ(options_window_.CheckBox(static_cast<AWndOptions::Box>(box))->checked,
                  box != AWndOptions::kIdleWait && box != AWndOptions::kAimGuide &&
                      box != AWndOptions::kColourSafe && box != AWndOptions::kOneSwitch)
            << box;
    }
    EXPECT_EQ(audio_.soundVolume, 4 * 65535 / 9);
    EXPECT_EQ(audio_.musicVolume, 4 * 65535 / 9);
    WriteScreen("options-defaults");

    ClickOn(options_window_, options_window_.AcceptButton());
    EXPECT_EQ(Active(), &screen_);
    EXPECT_TRUE(options_.autoSave);
    EXPECT_FALSE(options_.safeMode);
    EXPECT_FALSE(harness_.window.idleWait);
    EXPECT_TRUE(options_.soundOn && options_.musicOn && options_.vibrationOn);
    EXPECT_TRUE(options_.directSound);
    EXPECT_TRUE(audio_.directSound);
    EXPECT_TRUE(audio_.soundEnabled);
    EXPECT_EQ(options_.fastSpeed, 4);
    EXPECT_EQ(options_.vibrationVolume, 2);
    EXPECT_EQ(speedApplied, 1);
}

TEST_F(OptionsTest, BallPicturesStepRoundAndAreTakenOnAccept) {
    Show(options_window_);
    ASSERT_NE(options_window_.SkinBall(3), nullptr);
    const int pictures = options_window_.SkinBall(3)->frameCount;
    ASSERT_GT(pictures, 1);
    ClickOn(options_window_, options_window_.SkinBall(3), 2);
    EXPECT_EQ(options_window_.ShownSkin(3), 1);
    EXPECT_EQ(options_window_.SkinBall(3)->currentFrame, 1);
    for (int i = 1; i < pictures; ++i) {
        ClickOn(options_window_, options_window_.SkinBall(3), 2);
    }
    EXPECT_EQ(options_window_.ShownSkin(3), 0);
    ClickOn(options_window_, options_window_.SkinBall(6), 2);
    EXPECT_EQ(options_.skins[6], 0); // not before accept

    // Cancel forgets the pictures; accept takes them and tells the game.
    ClickOn(options_window_, options_window_.CancelButton());
    EXPECT_EQ(skinsApplied, 0);
    Show(options_window_);
    EXPECT_EQ(options_window_.ShownSkin(6), 0);
    ClickOn(options_window_, options_window_.SkinBall(6), 2);
    ClickSegment(AWndOptions::kSpeed, 8);
    ClickOn(options_window_, options_window_.AcceptButton());
    EXPECT_EQ(options_.skins[6], 1);
    EXPECT_EQ(options_.fastSpeed, 8);
    EXPECT_EQ(skinsApplied, 1);
}

// Colour-safe balls show every ball's symbol over the colours' own choices,
// which stay; a ball's own click ends the set. One switch and its pace are
// taken on accept, and the game hears of them with the speed.
TEST_F(OptionsTest, ColourSafeBallsAndOneSwitchAreTakenOnAccept) {
    options_.skins = {2, 0, 3, 0, 0, 0, 0};
    Show(options_window_);
    ClickOn(options_window_, options_window_.CheckBox(AWndOptions::kColourSafe), 2);
    ClickOn(options_window_, options_window_.CheckBox(AWndOptions::kOneSwitch), 2);
    for (int colour = 0; colour < assetnames::kSkinnedColours; ++colour) {
        EXPECT_EQ(options_window_.SkinBall(colour)->currentFrame, assetnames::kSkinSymbol);
    }
    ClickOn(options_window_, options_window_.PaceChoice(), 2);
    EXPECT_EQ(options_window_.ChosenPace(), kFastPace);
    ClickOn(options_window_, options_window_.PaceChoice(), 2);
    EXPECT_EQ(options_window_.ChosenPace(), kSlowPace); // round again
    ClickOn(options_window_, options_window_.PaceChoice(), 2);
    WriteScreen("options-one-switch");
    ClickOn(options_window_, options_window_.AcceptButton());
    EXPECT_TRUE(options_.colourSafe);
    EXPECT_TRUE(options_.oneSwitch);
    EXPECT_EQ(options_.switchPace, kNormalPace);
    EXPECT_EQ(options_.skins, (std::array<int, assetnames::kSkinnedColours>{2, 0, 3, 0, 0, 0, 0}));
    EXPECT_EQ(ShownSkin(options_, 0), assetnames::kSkinSymbol);
    EXPECT_EQ(skinsApplied, 1);
    EXPECT_EQ(speedApplied, 1);

    Show(options_window_);
    ClickOn(options_window_, options_window_.SkinBall(2), 2);
    EXPECT_FALSE(options_window_.CheckBox(AWndOptions::kColourSafe)->checked);
    EXPECT_EQ(options_window_.SkinBall(0)->currentFrame, 2); // its own picture again
    ClickOn(options_window_, options_window_.AcceptButton());
    EXPECT_FALSE(options_.colourSafe);
    EXPECT_EQ(ShownSkin(options_, 2), 3);
}

// The longest of the catalogues' new option lines and keyboard keys fit, in
// every language; the German pictures are kept to look at.
TEST_F(OptionsTest, TheOneSwitchLinesAndTheKeyboardFitInEveryLanguage) {
    std::vector<ShownText> unfit;
    TextWatcher() = [&](const ShownText& shown) {
        if (!shown.fits) {
            unfit.push_back(shown);
        }
    };
    for (const char* language : {"de", "es", "fr", "it", "pl", "pt_BR"}) {
        ASSERT_EQ(SetLanguage("locale", language), language);
        AWndOptions options(&harness_.window, options_, link_, audio_);
        options_.oneSwitch = true, options_.switchPace = kSlowPace, options_.colourSafe = true;
        Show(options);
        PlayerLinks links;
        ANewPlayerWnd edit(&harness_.window, links);
        EnterFieldClp& field = edit.NameField();
        edit.Keyboard().Open(&harness_.ActiveWindow(), field);
        harness_.Frame();
        if (std::string(language) == "de") {
            options.Picture()->WritePng(output_ / "options-de.png");
            edit.Keyboard().Picture()->WritePng(output_ / "on-screen-keyboard-de.png");
        }
        edit.Keyboard().Close(0);
        options.Close(0);
    }
    TextWatcher() = nullptr;
    SetLanguage("locale", "en");
    for (const ShownText& shown : unfit) {
        ADD_FAILURE() << "does not fit (" << shown.where << "): " << shown.text;
    }
}

TEST_F(OptionsTest, TheLevelBarsTakeTheFocusAndLeftAndRightStepThem) {
    options_.soundOn = false; // its bar is disabled, and the focus passes it by
    Show(options_window_);
    const auto press = [this](int key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            harness_.window.OnKeyDown(key, 0);
            harness_.window.OnKeyUp(key, 0);
        }
        harness_.Frames(2);
    };
    // Lines from the top: DirectSound, the aim guide, music, then the music's volume.
    press(kKeyTab, 4);
    press(kKeyRight);
    EXPECT_EQ(options_.musicVolume, 4);
    EXPECT_EQ(audio_.musicVolume, VolumeToPlayerScale(4));
    EXPECT_EQ(audio_.samples, 1);
    press(kPadLeft, 3); // the gamepad's pad as the arrows
    EXPECT_EQ(options_.musicVolume, 1);
    press(kKeyReturn); // nothing to press on a bar
    EXPECT_EQ(options_.musicVolume, 1);
    WriteScreen("options-bar-focus");
    press(kKeyLeft, 3); // it stops at the first segment
    EXPECT_EQ(options_.musicVolume, 0);
    EXPECT_EQ(audio_.samples, 5);

    // The sound box, the keep-game box (the sound's bar is skipped), the
    // keys button; there Right only moves on, to the first ball.
    press(kKeyTab, 3);
    press(kKeyRight);
    EXPECT_EQ(options_.soundVolume, 7);
    EXPECT_EQ(Values(), (std::vector<int>{0, 7, 6, 5}));
    press(kKeyTab,
          assetnames::kSkinnedColours - 1 + 3); // the other balls, idle wait, language, speed
    press(kKeyRight, 5);
    EXPECT_EQ(Values()[AWndOptions::kSpeed], 8);
    EXPECT_EQ(options_.fastSpeed, 6); // taken on accept
    // Springs (off: its bar is skipped), colour-safe balls, one switch, its pace, defaults, OK.
    press(kKeyTab, 6);
    press(kKeyReturn);
    harness_.Frames(60);
    EXPECT_EQ(options_.fastSpeed, 8);
    EXPECT_EQ(options_.musicVolume, 0);
}

// Tab takes the focus through every control once and back round to the first,
// whatever the boxes hold (a bar of a box that is off is passed by); Shift+Tab
// goes the same way backwards. A keyboard alone is never stuck on one line.
TEST_F(OptionsTest, TheFocusGoesRoundEveryControlBothWays) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "boxes on" : "boxes off");
        options_.aimGuide = options_.musicOn = options_.soundOn = options_.vibrationOn = on;
        Show(options_window_);
        const auto step = [this](int modifiers) {
            harness_.window.OnKeyDown(kKeyTab, modifiers);
            harness_.window.OnKeyUp(kKeyTab, modifiers);
            harness_.Frames(1);
            return options_window_.KeyFocused();
        };
        std::vector<const OClipControl*> round{step(0)};
        for (const OClipControl* next = step(0); next != round.front(); next = step(0)) {
            ASSERT_NE(next, nullptr);
            ASSERT_EQ(std::count(round.begin(), round.end(), next), 0)
                << "a loop short of the start";
            ASSERT_LT(round.size(), 40u);
            round.push_back(next);
        }
        const auto stops = [&round](const OClipControl* control) {
            return std::count(round.begin(), round.end(), control);
        };
        EXPECT_EQ(stops(options_window_.CheckBox(AWndOptions::kAimGuide)), 1);
        EXPECT_EQ(stops(options_window_.CheckBox(AWndOptions::kMusic)), 1);
        EXPECT_EQ(stops(options_window_.LevelBar(AWndOptions::kMusicVolume).FocusStop()),
                  on ? 1 : 0);
        EXPECT_EQ(stops(options_window_.CancelButton()), 1);
        // Back from the first: the same stops the other way round.
        for (auto back = round.rbegin(); back != round.rend(); ++back) {
            EXPECT_EQ(step(kModShift), *back);
        }
        harness_.window.OnKeyDown(kKeyEscape, 0); // cancels
        harness_.Frames(60);
        ASSERT_NE(Active(), &options_window_);
    }
}

TEST_F(OptionsTest, TheAimGuideIsTakenOnAcceptAndTheKeysPageBindsKeys) {
    Show(options_window_);
    ClickOn(options_window_, options_window_.CheckBox(AWndOptions::kAimGuide));
    EXPECT_FALSE(options_.aimGuide); // only on accept
    ClickOn(options_window_, options_window_.CheckBox(AWndOptions::kReduceMotion));
    EXPECT_FALSE(options_.reduceMotion);
    WriteScreen("options-reduce-motion");

    ClickOn(options_window_, options_window_.KeysButton());
    AWndKeys& keys = options_window_.KeysPage();
    ASSERT_EQ(Active(), &keys);
    WriteScreen("keys-page");
    // Shoot on S, then a key that another action has is refused with the reason.
    ClickOn(keys, keys.KeyCell(kShootAction), 2);
    EXPECT_EQ(keys.Waiting(), kShootAction);
    harness_.window.OnKeyDown('S', 0);
    EXPECT_EQ(options_.keys.keys[kShootAction], 'S');
    EXPECT_EQ(keys.KeyCell(kShootAction)->Text(), "S / Space");
    ClickOn(keys, keys.KeyCell(kMenuAction), 2);
    harness_.window.OnKeyDown(kKeyLeft, 0);
    EXPECT_EQ(options_.keys.keys[kMenuAction], 'M');
    EXPECT_EQ(keys.Message(), "Left already does Aim left.");
    // A gamepad button, with Enter on the focused cell instead of a click.
    harness_.window.OnKeyDown(kKeyTab, 0);
    harness_.window.OnKeyDown(kKeyTab, 0); // the first action's button
    harness_.window.OnKeyDown(kKeyReturn, 0);
    EXPECT_EQ(keys.Waiting(), kAimLeft);
    harness_.window.OnKeyDown(kPadY, 0);
    EXPECT_EQ(options_.keys.buttons[kAimLeft], kPadY);
    WriteScreen("keys-page-changed");

    ClickOn(keys, keys.DefaultsButton());
    EXPECT_EQ(options_.keys, KeyBindings{});
    harness_.window.OnKeyDown(kKeyEscape, 0);
    EXPECT_EQ(Active(), &options_window_);
    ClickOn(options_window_, options_window_.AcceptButton());
    EXPECT_TRUE(options_.aimGuide);
    EXPECT_TRUE(options_.reduceMotion);
}

TEST_F(OptionsTest, TheKeysPageNamesThePadsButtonsByTheirMarks) {
    SetPadLayoutInUse(PadLayout::kPlayStation);
    Show(options_window_);
    ClickOn(options_window_, options_window_.KeysButton());
    AWndKeys& keys = options_window_.KeysPage();
    ASSERT_EQ(Active(), &keys);
    EXPECT_EQ(keys.ButtonCell(kShootAction)->Text(), "Pad Cross");
    WriteScreen("keys-page-playstation");
    SetPadLayoutInUse(PadLayout::kXbox);
}

} // namespace
} // namespace pelloria
