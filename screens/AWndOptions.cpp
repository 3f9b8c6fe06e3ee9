// The options window: what each control changes, and when.

#include "screens/AWndOptions.h"

#include "engine/OMainWindow.h"
#include "engine/TextStyleScope.h"
#include "engine/TextWatch.h"
#include "packnames/AssetNames.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"
#include "screens/PackFile.h"

#include <algorithm>

namespace pelloria {

namespace {

namespace names = assetnames;

// The left column's boxes stand here and their labels at kLabelX; AddBox keeps the same 40-pixel
// offset for every box, so the aim guide's box at 330 gets its label at 370.
constexpr int kBoxX = 60;
constexpr int kLabelX = 100;
constexpr int kBarX = 209;
// The balls' row: colour n stands at kBallX + n * kBallPitch, so colour 2 is at 233, all at y 225.
constexpr int kBallX = 169;
constexpr int kBallY = 225;
constexpr int kBallPitch = 32;

// What stands to the right of a check box's label, where the label must end.
enum class Beside { kNothing, kBar, kGuide, kKeys, kPace };

// One row per check box, found by indexing kBoxPlaces with the Box value, so the table's order
// must follow the Box enum's.
struct BoxPlace {
    int y;
    const char* label;
    Beside beside;
};
// Entries run kDirectSound, kMusic, kSound, kKeepGame, kIdleWait, kSprings, kAimGuide,
// kReduceMotion, kColourSafe, kOneSwitch, the ten boxes of the enum in order; the two y 27 rows
// and the two y 272 rows share a line.
constexpr BoxPlace kBoxPlaces[] = {
    {27, TrNoop("Let sounds overlap"), Beside::kGuide},
    {74, TrNoop("Music"), Beside::kBar},
    {117, TrNoop("Sounds"), Beside::kBar},
    {174, TrNoop("Keep an unfinished game"), Beside::kKeys},
    {272, TrNoop("Rest between frames"), Beside::kGuide},
    {386, TrNoop("Springs"), Beside::kBar},
    {27, TrNoop("Aim guide"), Beside::kNothing},
    {272, TrNoop("Reduce motion"), Beside::kNothing},
    {426, TrNoop("Colour-safe balls"), Beside::kNothing},
    {466, TrNoop("One switch"), Beside::kPace},
};
// The aim guide's box shares the first line, calm motion the idle wait's
// (a little further left, for its longer label).
constexpr int kGuideBoxX = 330;
constexpr int kCalmBoxX = 300;
// The keys button stands beside the keep-game box, its middle on the box's.
constexpr int kKeysX = 356, kKeysY = 168;
// The one switch's pace stands beside its label.
constexpr int kPaceX = 290;
// A label sharing its line wraps a longer translation onto a second line,
// which the gap to the next row leaves free.
constexpr int kOneLine = 24, kTwoLines = 50;

// Only the aim guide and calm motion boxes stand in the right column; every other box is in the
// left one.
bool RightColumn(int box) {
    return box == AWndOptions::kAimGuide || box == AWndOptions::kReduceMotion;
}

// Calm motion gets 300, the aim guide 330, every other box 60.
int BoxX(int box) {
    switch (box) {
    case AWndOptions::kReduceMotion: return kCalmBoxX;
    default: return RightColumn(box) ? kGuideBoxX : kBoxX;
    }
}

// The right edge a label may reach, 4 pixels short of whatever stands beside it. For example Music
// (beside a bar) ends at 205, so from labelX 100 its width is 105. The idle wait is marked kGuide
// but its neighbour is the calm box, so it ends at 296. Labels with nothing beside them run to 496
// in the right column and 480 in the left.
int LabelRight(int box) {
    switch (kBoxPlaces[box].beside) {
    case Beside::kBar: return kBarX - 4;
    case Beside::kGuide: return (box == AWndOptions::kIdleWait ? kCalmBoxX : kGuideBoxX) - 4;
    case Beside::kKeys: return kKeysX - 4;
    case Beside::kPace: return kPaceX - 4;
    case Beside::kNothing: break;
    }
    return RightColumn(box) ? AWndOptions::kWidth - 24 : AWndOptions::kWidth - 40;
}
// The lower rows stand 38 pixels apart, so that a long label of one keeps
// clear of the next.
constexpr int kBarY[] = {75, 123, 351, 392};
// The language line has no box, so it sits between the y 272 row and the speed bar at 351.
constexpr int kLanguageY = 314; // between idle wait and speed
constexpr int kPaceY = 471;     // the one switch's pace, beside its box
// The language note stands here, centred, just above the buttons.
constexpr int kNoteY = 502;
constexpr int kButtonsY = 520; // the three buttons on one line

// The idle wait and calm motion share a line with the language's right under
// it: a label a line too long there is drawn a size smaller, when that fits.
int SharedLineSize(const std::string& label, int width) {
    // Measures the label in 14-point bold Arial inside the scope, with a fresh OBitmap. It returns
    // 14 when the width plus 2 fits and 12 otherwise: a 150-pixel label in a width of 196 stays at
    // 14, and a 195-pixel one drops to 12.
    constexpr int kUsual = 14, kSmaller = 12;
    const TextStyleScope scope(MakeTextStyle(0, 0, TextStyle::kBold, kUsual, "Arial"));
    int usual = 0, height = 0;
    OBitmap().TextExtent(label, usual, height);
    return usual + 2 <= width ? kUsual : kSmaller; // the shadow takes a pixel or two
}

// The look of the lines that take clicks, the language and the one switch's pace: bold and
// underlined at 14 points.
TextStyle ChoiceStyle() {
    return MakeTextStyle(0x0B4F8A, 0x000000, TextStyle::kBold | TextStyle::kUnderline, 14, "Arial");
}
// The italic 12-point look of the note about the language taking effect at the next start.
TextStyle NoteStyle() { return MakeTextStyle(0x123A5A, 0x000000, TextStyle::kItalic, 12, "Arial"); }

// The game's first settings, as Defaults shows them.
constexpr int kDefaultSpeed = 4;
// Defaults puts these on the speed and spring bars, and kDefaultVolume on both volume bars.
constexpr int kDefaultSpringStrength = 2;
constexpr int kDefaultVolume = 4;

// The volume is clamped into 0..kMaxVolume before conversion, so -1 or an over-large bar value
// maps to an end of the range: -1 becomes 0.
int Scaled(int volume) { return VolumeToPlayerScale(std::clamp(volume, 0, kMaxVolume)); }

} // namespace

// Every control is made once here; Open only refreshes their state. The call order is the keyboard
// focus order, so a new control must be added at its place on the screen.
AWndOptions::AWndOptions(OMainWindow* mainWindow, Options& options, const GameLink& game,
                         AudioLink& audio)
    : ADialog(mainWindow, kWidth, kHeight), options_(options), game_(game), audio_(audio),
      keysPage_(mainWindow, options) {
    // The background is marked as a panel at the background depth, so SortByDepth puts it under
    // everything else.
    auto background = loader_.General(names::kOptionsBackground, 0, 0);
    background->z = kBackgroundDepth;
    background->panel = true;
    AddSprite(std::move(background));
    // Made in the order the keyboard's focus goes through them: line by line, left to right.
    AddBox(kDirectSound);
    AddBox(kAimGuide);
    AddBox(kMusic);
    AddBar(kMusicVolume);
    AddBox(kSound);
    AddBar(kSoundVolume);
    AddBox(kKeepGame);
    // The keys button is a plain control; its click opens keysPage_ over the active slot kept by
    // Open.
    keys_ = AddControl(loader_.Button(names::kButtonKeys, kKeysX, kKeysY, kKeysId));
    // The lines without a check box of their own get a longer label.
    AddSprite(MakeLabel(Tr("Balls"), kBoxX, kBallY + 5, kBallX - kBoxX - 4, 24));
    // One ball for each skinned colour, loaded from the skin file's entry for that colour. Each is
    // stopped, so it keeps the picture ShowSkin sets.
    for (int colour = 0; colour < names::kSkinnedColours; ++colour) {
        auto ball = loader_.Load<ASkinBall>(PackFile(names::kSkinFile, colour),
                                            kBallX + colour * kBallPitch, kBallY);
        ball->stopped = true;
        // AddControl takes the unique_ptr; balls_ keeps only the pointer it returns.
        balls_[static_cast<std::size_t>(colour)] = AddControl(std::move(ball));
    }
    AddBox(kIdleWait);
    AddBox(kReduceMotion);
    AddSprite(MakeLabel(Tr("Language"), kBoxX, kLanguageY, kBarX - kBoxX - 4, 24));
    auto choice = std::make_unique<AChoiceText>();
    // Set two pixels below the label so the text lines up with "Language".
    choice->x = kBarX, choice->y = kLanguageY + 2;
    // The space is only a first picture; Open replaces it through ShowLanguage.
    choice->SetText(" ", ChoiceStyle()); // a window takes only a control with a picture
    languageChoice_ = AddControl(std::move(choice));
    // Speed has no box, so it gets its own label left of its bar.
    AddSprite(MakeLabel(Tr("Speed"), kBoxX, kBarY[kSpeed] - 1, kBarX - kBoxX - 4, 24));
    AddBar(kSpeed);
    AddBox(kSprings);
    AddBar(kSpringStrength);
    AddBox(kColourSafe);
    AddBox(kOneSwitch);
    auto pace = std::make_unique<AChoiceText>();
    pace->x = kPaceX, pace->y = kPaceY;
    pace->SetText(" ", ChoiceStyle());
    paceChoice_ = AddControl(std::move(pace));
    defaults_ = AddControl(loader_.Button(names::kButtonDefaults, 65, kButtonsY, kDefaultsId));
    accept_ = AddControl(loader_.Button(names::kButtonOk, 211, kButtonsY, kAcceptId));
    cancel_ = AddControl(loader_.Button(names::kButtonCancel, 344, kButtonsY, kCancelId));
    // Everything is added, so the sprites are reordered once by their depth.
    SortByDepth();
}

// The label starts 40 pixels right of the box and ends at LabelRight. A label with a neighbour on
// its line, or in the right column, may take two lines (50 high), because the gap below leaves
// room. For example the keep-game label runs from 100 to 352, 252 wide and 50 high. Only the idle
// wait and calm motion lines may shrink to 12 points.
void AWndOptions::AddBox(Box box) {
    const BoxPlace& place = kBoxPlaces[box];
    const int boxX = BoxX(box);
    boxes_[box] = AddControl(loader_.Load<ADialogCheckBox>(
        PackFile(names::kGeneralFile, names::kCheckBox), boxX, place.y, 1 + box));
    const int labelX = boxX + kLabelX - kBoxX;
    const bool shared =
        place.beside == Beside::kGuide || place.beside == Beside::kKeys || RightColumn(box);
    const std::string label = Tr(place.label);
    const int width = LabelRight(box) - labelX;
    const bool calmLine = box == kIdleWait || box == kReduceMotion;
    AddSprite(MakeLabel(label, labelX, place.y + 5, width, shared ? kTwoLines : kOneLine,
                        calmLine ? SharedLineSize(label, width) : 14, shared));
}

// The bars are kept in bars_ rather than added as controls, so this window routes presses, drags
// and arrow keys to them itself.
void AWndOptions::AddBar(Bar bar) {
    bars_[bar] = std::make_unique<AProgressBar>(*this, loader_, kBarX, kBarY[bar]);
}

// A box that was never made reads as unchecked.
bool AWndOptions::Checked(Box box) const { return boxes_[box] && boxes_[box]->checked; }

void AWndOptions::Check(Box box, bool on) {
    if (boxes_[box]) {
        boxes_[box]->SetChecked(on);
    }
}

// The keys page's panels go only while it shows no picture, that is, while it is not open.
void AWndOptions::DropPanels() {
    ADialog::DropPanels();
    if (!keysPage_.Picture()) {
        keysPage_.DropPanels();
    }
}

// Every control is reloaded from options_ each time the window opens, so a cancelled change is not
// shown next time. remembered_ is taken here, before any click, because sound, music and volumes
// change live and Cancel restores them from it.
void AWndOptions::Open(OEngine** activeSlot) {
    // Direct sound is read from the audio side rather than from options_.
    Check(kDirectSound, audio_.DirectSound());
    Check(kMusic, options_.musicOn);
    Check(kSound, options_.soundOn);
    Check(kKeepGame, options_.autoSave);
    // The idle-wait box shows options_.safeMode, which Accept also passes to the main window.
    Check(kIdleWait, options_.safeMode);
    Check(kSprings, options_.vibrationOn);
    Check(kAimGuide, options_.aimGuide);
    Check(kReduceMotion, options_.reduceMotion);
    Check(kColourSafe, options_.colourSafe);
    Check(kOneSwitch, options_.oneSwitch);
    pace_ = options_.switchPace;
    ShowPace();
    bars_[kMusicVolume]->SetValue(options_.musicVolume);
    bars_[kSoundVolume]->SetValue(options_.soundVolume);
    bars_[kSpeed]->SetValue(options_.fastSpeed);
    bars_[kSpringStrength]->SetValue(options_.vibrationVolume);
    // Each volume bar is enabled only while its box is on, as OnBoxClicked keeps it.
    bars_[kMusicVolume]->SetEnabled(options_.musicOn);
    bars_[kSoundVolume]->SetEnabled(options_.soundOn);
    bars_[kSpringStrength]->SetEnabled(options_.vibrationOn);
    // The aggregate follows the order of Remembered's members: soundOn, musicOn, vibrationOn,
    // autoSave, then the sound, music and vibration volumes.
    remembered_ = {options_.soundOn,        options_.musicOn,     options_.vibrationOn,
                   options_.autoSave,       options_.soundVolume, options_.musicVolume,
                   options_.vibrationVolume};
    slot_ = activeSlot;
    // Working copies: skins_ and language_ reach options_ only on Accept.
    skins_ = options_.skins;
    for (int colour = 0; colour < names::kSkinnedColours; ++colour) {
        ShowSkin(colour);
    }
    language_ = options_.language;
    ShowLanguage();
    // A drag left over from an earlier opening must not go on moving a bar.
    dragging_ = nullptr;
    ADialog::Open(activeSlot);
}

// Every box and every ball is compared before the chain of other controls. The keys button answers
// only once Open has stored a slot.
void AWndOptions::OnButtonCommand(OClipControl* control) {
    for (int box = 0; box < kBoxes; ++box) {
        if (control == boxes_[box]) {
            OnBoxClicked(static_cast<Box>(box));
        }
    }
    for (int colour = 0; colour < names::kSkinnedColours; ++colour) {
        if (control == balls_[static_cast<std::size_t>(colour)]) {
            StepSkin(colour);
        }
    }
    if (control == languageChoice_) {
        StepLanguage();
    } else if (control == paceChoice_) {
        // The pace steps up by one and wraps from fast, or anything beyond it, back to slow.
        pace_ = pace_ >= kFastPace ? kSlowPace : pace_ + 1;
        ShowPace();
    } else if (control == keys_ && slot_) {
        keysPage_.Open(slot_); // the keys take effect at once; cancel keeps them
    } else if (control == accept_) {
        Accept();
    } else if (control == cancel_) {
        Cancel();
    } else if (control == defaults_) {
        Defaults();
    }
}

// Sound and music switch at once; the springs box only wakes its bar.
void AWndOptions::OnBoxClicked(Box box) {
    // Sound and music are written to options_ and applied at once; Cancel undoes them from
    // remembered_. The springs box only wakes its bar, and vibrationOn is written on Accept.
    // Colour-safe redraws every ball, because ShowSkin reads the box.
    switch (box) {
    case kSound:
        options_.soundOn = Checked(kSound);
        audio_.EnableSound(options_.soundOn);
        bars_[kSoundVolume]->SetEnabled(options_.soundOn);
        break;
    case kMusic:
        options_.musicOn = Checked(kMusic);
        bars_[kMusicVolume]->SetEnabled(options_.musicOn);
        StartOrStopMusic(options_.musicOn);
        break;
    case kSprings: bars_[kSpringStrength]->SetEnabled(Checked(kSprings)); break;
    case kColourSafe:
        for (int colour = 0; colour < names::kSkinnedColours; ++colour) {
            ShowSkin(colour);
        }
        break;
    default: break;
    }
}

// Only the two volume bars act live, each playing a sample at its new level; speed and spring
// strength are read only on Accept.
void AWndOptions::OnBarChanged(Bar bar) {
    if (bar == kSoundVolume) {
        options_.soundVolume = bars_[bar]->Value();
        audio_.SetSoundVolume(Scaled(options_.soundVolume));
        audio_.PlaySample();
    } else if (bar == kMusicVolume) {
        options_.musicVolume = bars_[bar]->Value();
        audio_.SetMusicVolume(Scaled(options_.musicVolume));
        audio_.PlaySample();
    }
}

// Positions are turned into window coordinates before testing. The bar under the press becomes the
// one being dragged, and Press returning true means its value moved. The press then still goes to
// the dialog's own controls.
OClipControl* AWndOptions::OnLButtonDown(int mx, int my) {
    for (int bar = 0; bar < kBars; ++bar) {
        AProgressBar& levels = *bars_[bar];
        if (levels.Contains(mx - x, my - y)) {
            dragging_ = &levels;
            if (levels.Press(mx - x, my - y)) {
                OnBarChanged(static_cast<Bar>(bar));
            }
        }
    }
    return ADialog::OnLButtonDown(mx, my);
}

// Dragging goes on only while the button is held and a bar was pressed. The bar's index is found
// again from the pointer so that OnBarChanged knows which option moved.
OClipControl* AWndOptions::OnMouseMove(int mx, int my) {
    if (dragging_ && mouseDown && dragging_->Drag(mx - x, my - y)) {
        for (int bar = 0; bar < kBars; ++bar) {
            if (bars_[bar].get() == dragging_) {
                OnBarChanged(static_cast<Bar>(bar));
            }
        }
    }
    return ADialog::OnMouseMove(mx, my);
}

// Any release ends the drag, wherever it happens.
OClipControl* AWndOptions::OnLButtonUp(int mx, int my) {
    dragging_ = nullptr;
    return ADialog::OnLButtonUp(mx, my);
}

// Left and Right step a level bar in focus (so do the gamepad's pad and
// stick); Enter has nothing to press there.
bool AWndOptions::OnNavigationKey(int key, int modifiers) {
    // Only the bar whose focus stop has the keyboard focus is stepped, by -1 for Left and +1 for
    // Right. The key is taken even when Step changes nothing, so the dialog does not move the
    // focus. Other keys, and any key when no bar is in focus, go to the dialog.
    const OClipControl* focused = keyFocus_.Focused();
    for (int bar = 0; bar < kBars; ++bar) {
        if (!focused || focused != bars_[bar]->FocusStop()) {
            continue;
        }
        if (key == kKeyLeft || key == kKeyRight) {
            if (bars_[bar]->Step(key == kKeyLeft ? -1 : 1)) {
                OnBarChanged(static_cast<Bar>(bar));
            }
            return true;
        }
        if (key == kKeyReturn) {
            return true;
        }
    }
    return ADialog::OnNavigationKey(key, modifiers);
}

// Escape counts as Cancel, so live sound changes are undone as well.
void AWndOptions::OnKeyDown(int key, int modifiers) {
    if (key == kKeyEscape) {
        Cancel();
    } else {
        ADialog::OnKeyDown(key, modifiers);
    }
}

// A ball's own picture ends the colour-safe set: not every ball shows its symbol now.
void AWndOptions::StepSkin(int colour) {
    // While colour-safe is on, the first click on a ball only clears it and shows every ball's
    // stored picture again, without stepping. Otherwise the picture steps round the ball's frames:
    // with 3 frames 0, 1, 2, 0. A ball with no frames counts as one, so its picture stays 0.
    if (Checked(kColourSafe)) {
        Check(kColourSafe, false);
        for (int other = 0; other < names::kSkinnedColours; ++other) {
            ShowSkin(other);
        }
        return;
    }
    const ASkinBall* ball = balls_[static_cast<std::size_t>(colour)];
    const int pictures = ball ? std::max(1, ball->frameCount) : 1;
    int& skin = skins_[static_cast<std::size_t>(colour)];
    skin = skin + 1 >= pictures ? 0 : skin + 1;
    ShowSkin(colour);
}

// Colour-safe shows the symbol picture without touching skins_, so the stored choice comes back
// when the box is cleared.
void AWndOptions::ShowSkin(int colour) {
    ASkinBall* ball = balls_[static_cast<std::size_t>(colour)];
    if (!ball) {
        return;
    }
    const int skin =
        Checked(kColourSafe) ? names::kSkinSymbol : skins_[static_cast<std::size_t>(colour)];
    // A stored picture the colour lacks shows its first one, as the game does.
    ball->SetFrame(skin >= 0 && skin < ball->frameCount ? skin : 0, 0);
    ball->needsRedraw = true;
}

// The volume is set before starting, and music that is already playing is not restarted.
void AWndOptions::StartOrStopMusic(bool on) {
    if (!on) {
        audio_.StopMusic();
    } else if (!audio_.MusicPlaying()) {
        audio_.SetMusicVolume(Scaled(options_.musicVolume));
        audio_.StartMusic();
    }
}

// Music always takes its stored volume.
void AWndOptions::ApplyVolumes() {
    if (options_.soundVolume >= 0) { // -1: the system's volume is still in force
        audio_.SetSoundVolume(Scaled(options_.soundVolume));
    }
    audio_.SetMusicVolume(Scaled(options_.musicVolume));
}

// Every control is copied into options_. applySkins runs after skins and colour-safe are written,
// and applySpeed after fastSpeed, since they read them. Speed and spring strength are capped at
// their last step: with kSpeedSteps 5, a bar value of 7 is stored as 4. Close(0) marks acceptance.
void AWndOptions::Accept() {
    options_.skins = skins_;
    options_.colourSafe = Checked(kColourSafe);
    GameLink::Run(game_.applySkins);
    options_.oneSwitch = Checked(kOneSwitch);
    options_.switchPace = pace_;
    options_.directSound = Checked(kDirectSound);
    audio_.SetDirectSound(options_.directSound);
    options_.autoSave = Checked(kKeepGame);
    options_.aimGuide = Checked(kAimGuide);
    options_.reduceMotion = Checked(kReduceMotion);
    options_.safeMode = Checked(kIdleWait);
    // The main window may be absent, in which case only the option is stored.
    if (MainWindow()) {
        MainWindow()->idleWait = options_.safeMode;
    }
    options_.fastSpeed = std::min(bars_[kSpeed]->Value(), kSpeedSteps - 1);
    GameLink::Run(game_.applySpeed);
    options_.soundOn = Checked(kSound);
    options_.musicOn = Checked(kMusic);
    options_.vibrationOn = Checked(kSprings);
    audio_.EnableSound(options_.soundOn);
    StartOrStopMusic(options_.musicOn);
    options_.soundVolume = bars_[kSoundVolume]->Value();
    options_.musicVolume = bars_[kMusicVolume]->Value();
    ApplyVolumes();
    options_.vibrationVolume = std::min(bars_[kSpringStrength]->Value(), kVibrationSteps - 1);
    options_.language = language_;
    Close(0);
}

// Only the settings that change live, plus autoSave, are put back and reapplied; the rest were
// never written before Accept. Close(1) marks the cancel.
void AWndOptions::Cancel() {
    options_.soundOn = remembered_.soundOn;
    options_.musicOn = remembered_.musicOn;
    options_.vibrationOn = remembered_.vibrationOn;
    options_.autoSave = remembered_.autoSave;
    options_.soundVolume = remembered_.soundVolume;
    options_.musicVolume = remembered_.musicVolume;
    options_.vibrationVolume = remembered_.vibrationVolume;
    audio_.EnableSound(options_.soundOn);
    ApplyVolumes();
    StartOrStopMusic(options_.musicOn);
    Close(1);
}

// Only the controls are set, without OnBoxClicked, so sound and music on or off take effect on
// Accept. The two volumes, however, are written and applied at once, as a drag would, and Cancel
// restores them. Skins keep their stored pictures, now without colour-safe, and every bar is
// enabled because its box is now checked.
void AWndOptions::Defaults() {
    Check(kKeepGame, true);
    Check(kAimGuide, false);
    Check(kIdleWait, false);
    Check(kDirectSound, true);
    Check(kSprings, true);
    Check(kSound, true);
    Check(kMusic, true);
    Check(kColourSafe, false);
    Check(kOneSwitch, false);
    pace_ = kNormalPace;
    ShowPace();
    for (int colour = 0; colour < names::kSkinnedColours; ++colour) {
        ShowSkin(colour);
    }
    bars_[kSpeed]->SetValue(kDefaultSpeed);
    bars_[kSpringStrength]->SetValue(kDefaultSpringStrength);
    bars_[kSoundVolume]->SetValue(kDefaultVolume);
    bars_[kMusicVolume]->SetValue(kDefaultVolume);
    for (int bar = 0; bar < kBars; ++bar) {
        bars_[bar]->SetEnabled(true);
    }
    options_.soundVolume = kDefaultVolume;
    options_.musicVolume = kDefaultVolume;
    ApplyVolumes();
}

// Clear forgets the position and id, so they are saved and put back around the new single text
// picture.
void AChoiceText::SetText(const std::string& text, const TextStyle& style) {
    const double keptX = x, keptY = y;
    const int keptId = id;
    Clear(); // forgets the place too
    AddFrame(TextPicture(text, style));
    x = keptX, y = keptY, id = keptId;
    stopped = true;
    needsRedraw = true;
}

// The shown pace is clamped into the three names. TellShownText is told whether the line fits: it
// does when kPaceX plus its width is at most 496. The window redraws only when it already has a
// picture.
void AWndOptions::ShowPace() {
    static constexpr const char* kPaces[] = {TrNoop("Pace: slow"), TrNoop("Pace: normal"),
                                             TrNoop("Pace: fast")};
    if (paceChoice_) {
        paceChoice_->SetText(Tr(kPaces[std::clamp(pace_, kSlowPace, kFastPace)]), ChoiceStyle());
        TellShownText(Tr(kPaces[pace_]), kPaceX + paceChoice_->width <= kWidth - 24, "text line");
        if (Picture()) {
            Draw();
        }
    }
}

// The desktop's empty code always comes first, then the codes in the order given, with no
// duplicates removed: {"de", "fr"} gives {"", "de", "fr"}.
void AWndOptions::SetLanguages(std::vector<std::string> codes) {
    languages_ = {""};
    languages_.insert(languages_.end(), codes.begin(), codes.end());
}

// The list is never empty, so front() is valid. An unknown current code steps to the first entry,
// the desktop's, and the last wraps the same way: with {"", "de", "fr"}, "fr" steps to "".
void AWndOptions::StepLanguage() {
    const auto at = std::find(languages_.begin(), languages_.end(), language_);
    const auto next = at == languages_.end() ? languages_.begin() : at + 1;
    language_ = next == languages_.end() ? languages_.front() : *next;
    ShowLanguage();
    if (Picture()) {
        Draw();
    }
}

// The choice by its own name; the desktop's with the language it gives. The
// words of the windows are made at the start, so a new language waits for it.
void AWndOptions::ShowLanguage() {
    // For the desktop's choice, the running language is named only when the stored choice is empty
    // as well; otherwise the plain "As the desktop" is shown. The old note is always dropped, and
    // a new one, centred, appears only while the choice differs from the stored one.
    if (!languageChoice_) {
        return;
    }
    std::string text = LanguageName(language_);
    if (language_.empty()) {
        text = options_.language.empty()
                   ? Format(Tr("As the desktop: %s"), LanguageName(CurrentLanguage()).c_str())
                   : Tr("As the desktop");
    }
    languageChoice_->SetText(text, ChoiceStyle());
    Drop(languageNote_);
    if (language_ != options_.language) {
        languageNote_ =
            AddSystemText(Tr("The new language shows at the next start."), NoteStyle(), 0, kNoteY);
        languageNote_->x = (kWidth - languageNote_->width) / 2;
    }
}

} // namespace pelloria
