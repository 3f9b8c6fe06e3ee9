// The help window's sprites and its scrolling by buttons, thumb, wheel and keys.

#include "screens/AWndHelp.h"

#include "platform/KeyCodes.h"

#include "engine/OMainWindow.h"
#include "packnames/AssetNames.h"
#include "screens/HelpText.h"
#include "screens/PackFile.h"

#include <algorithm>

namespace pelloria {

namespace {

namespace names = assetnames;

// The scroll column right of the text: the buttons at its ends, the thumb
// travelling between them.
constexpr int kColumnX = 540;
constexpr int kScrollButtonSize = 36;
// The bar is centred in the button column. If the bar were 20 wide, it would sit at 540 + (36 -
// 20) / 2 = 548.
constexpr int kBarX = kColumnX + (kScrollButtonSize - names::kScrollColumnWidth) / 2;
// The text area is 432 - 56 = 376 tall. Less the two 36-pixel buttons, that leaves 304, so a pack
// whose groove is any other height does not build.
static_assert(AWndHelp::kTextArea.bottom - AWndHelp::kTextArea.top - 2 * kScrollButtonSize ==
                  names::kScrollGrooveHeight,
              "the pack's groove fills the track between the buttons");
constexpr int kCloseButtonY = 444;
constexpr int kBackgroundDepth = 1000;

} // namespace

TextStyle AWndHelp::HelpStyle() { return MakeTextStyle(0x143C22, 0x000000, 0, 12, "Arial"); }

template <typename Clip>
std::unique_ptr<Clip> AWndHelp::Load(const std::string& path, int x, int y, int id) {
    auto clip = std::make_unique<Clip>();
    // Only the first failing path is kept. The clip is still placed and returned, so the window is
    // built even with a file missing.
    if (!clip->Load(path) && missingFile_.empty()) {
        missingFile_ = path;
    }
    clip->x = x, clip->y = y;
    clip->id = id;
    return clip;
}

AWndHelp::AWndHelp(OMainWindow* mainWindow) : OKillWindowButton(mainWindow, 0, 0, kWidth, kHeight) {
    seeThrough = true; // the panel's corners are see-through
    drawMode = kDirtyRectangles;
    dropsPanels = true;
    ATextBox::OwnedSprites sprites;
    sprites.background = Load<OClip>(PackFile(names::kGeneralFile, names::kHelpBackground), 0, 0);
    sprites.background->z = kBackgroundDepth;
    sprites.background->panel = true;
    sprites.up = Load<OClipButton>(names::kScrollUpFile, kColumnX, kTextArea.top, kUpId);
    sprites.down = Load<OClipButton>(names::kScrollDownFile, kColumnX,
                                     kTextArea.bottom - kScrollButtonSize, kDownId);
    // The knob and its groove stand in the middle of the buttons' column.
    sprites.thumb = Load<OClip>(names::kScrollTopFile, kBarX, 0);
    sprites.trackArea = {kBarX, kTextArea.top + kScrollButtonSize,
                         kBarX + names::kScrollColumnWidth, kTextArea.bottom - kScrollButtonSize};
    // A track picture shorter than the track would leave the groove half
    // drawn: the thumb then travels over the window's own background.
    sprites.track = Load<OClip>(names::kScrollBottomFile, kBarX, 0);
    // The track runs from 56 + 36 = 92 to 432 - 36 = 396, so a track picture under 304 pixels tall
    // is dropped.
    if (sprites.track->height < sprites.trackArea.bottom - sprites.trackArea.top) {
        sprites.track.reset();
    }
    const TextStyle style = HelpStyle();
    box_ = std::make_unique<ATextBox>(*this, std::move(sprites), kTextArea, &style, HelpText(),
                                      ATextBox::kByPixels, kAlignJustify, kShadowColour);
    auto close = Load<OClipButton>(PackFile(names::kButtonFile, names::kButtonClose), 0,
                                   kCloseButtonY, kCloseId);
    // The close button is centred once its width is known.
    close->x = (kWidth - close->width) / 2;
    // close_ keeps the added control so that Escape can press it.
    close_ = AddControl(std::move(close));
    // Sorted once, after every sprite and control has been added.
    SortByDepth();
}

void AWndHelp::OnControlClick(OClipControl* control) {
    // The text box gets the click first. Only a click it does not take goes to the base class.
    if (!box_->OnControlClick(control)) {
        OKillWindowButton::OnControlClick(control);
    }
}

void AWndHelp::Tick(int elapsedMs) {
    // PlayingUnder is null unless underPlays is set, so by default the window under is neither
    // ticked nor waited for.
    OEngine* under = PlayingUnder();
    const bool underMoves = under && under->IsBusy();
    if (underMoves) {
        // The window under draws straight onto the screen, over this one.
        under->Tick(elapsedMs);
    }
    // The own tick comes after the under window's.
    OKillWindowButton::Tick(elapsedMs);
    // The help picture is put back on the screen over what the window under drew, but only on
    // frames the main window shows.
    if (underMoves && Picture() && MainWindow() && MainWindow()->ShowsNextFrame()) {
        MainWindow()->Blit(*Picture(), x, y);
    }
}

bool AWndHelp::IsBusy() const {
    const OEngine* under = PlayingUnder();
    // The window stays busy while the window under moves, so that window keeps getting ticks.
    return OKillWindowButton::IsBusy() || (under && under->IsBusy());
}

int AWndHelp::NextDeadlineMs() const {
    const OEngine* under = PlayingUnder();
    const int own = OKillWindowButton::NextDeadlineMs();
    // The earlier of the two deadlines, so neither window is woken late.
    return under ? std::min(own, under->NextDeadlineMs()) : own;
}

void AWndHelp::Open(OEngine** activeSlot) {
    // The text is rebuilt only when the pad layout has changed since it was last built.
    if (layout_ != PadLayoutInUse()) {
        layout_ = PadLayoutInUse();
        box_->SetText(HelpText());
    }
    OKillWindowButton::Open(activeSlot);
}

void AWndHelp::Close(int result) {
    underPlays = false; // opened again from its button, it stops the game as every window does
    OKillWindowButton::Close(result);
}

void AWndHelp::OnButtonCommand(OClipControl* control) {
    if (control->id != kCloseId) {
        return;
    }
    // Read before Close, while the window is still open over whatever lies under it.
    const bool alone = WindowUnder() == nullptr;
    Close(0);
    if (alone && onClosedAlone) {
        onClosedAlone();
    }
}

OClipControl* AWndHelp::OnLButtonDown(int mx, int my) {
    // The box works in window coordinates. A press it takes reaches no control.
    if (box_->OnLButtonDown(mx - x, my - y)) {
        return nullptr;
    }
    return OKillWindowButton::OnLButtonDown(mx, my);
}

OClipControl* AWndHelp::OnLButtonUp(int mx, int my) {
    if (box_->OnLButtonUp(mx - x, my - y)) {
        // The base class never sees this release, so mouseDown is cleared here.
        mouseDown = false;
        return nullptr;
    }
    return OKillWindowButton::OnLButtonUp(mx, my);
}

OClipControl* AWndHelp::OnMouseMove(int mx, int my) {
    // The box sees every move so that it can drag the thumb; the base class sees the move as well.
    box_->OnMouseMove(mx - x, my - y);
    return OKillWindowButton::OnMouseMove(mx, my);
}

bool AWndHelp::HoldsMouse() const { return box_->Dragging(); }

// Only the sign counts: a delta of -240 still gives one Step(1), and a delta of 0 gives Step(0).
void AWndHelp::OnMouseWheel(int, int, int delta) {
    // One notch (120) scrolls one step, against the wheel's turn.
    box_->Step(delta > 0 ? -1 : (delta < 0 ? 1 : 0));
}

void AWndHelp::OnKeyDown(int key, int modifiers) {
    // A page is three quarters of the text height: 376 * 3 / 4 = 282 pixels.
    const int page = (kTextArea.bottom - kTextArea.top) * 3 / 4;
    switch (key) {
    case kKeyUp: box_->Step(-1); break;
    case kKeyDown: box_->Step(1); break;
    case kKeyPageUp: box_->SetPosition(box_->Position() - page); break;
    case kKeyPageDown: box_->SetPosition(box_->Position() + page); break;
    case kKeyHome: box_->SetPosition(0); break;
    case kKeyEnd: box_->SetPosition(box_->MaxPosition()); break;
    // Escape goes the close button's way, so onClosedAlone runs as it does after a click.
    case kKeyEscape: OnButtonCommand(close_); break;
    default: OKillWindowButton::OnKeyDown(key, modifiers); break;
    }
}

} // namespace pelloria
