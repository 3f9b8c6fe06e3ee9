// The game screen's keyboard and gamepad play: the actions of the player's
// keys, aiming with them, and the aim guide or the aiming arrow.

#include "game/AMainWindow.h"

#include "engine/OMainWindow.h"
#include "field/ABall.h"
#include "field/AimGuide.h"
#include "game/GameVersusOnline.h"
#include "platform/KeyCodes.h"

#include <algorithm>
#include <cmath>

namespace pelloria {

bool AMainWindow::OnActionKey(int action, int modifiers) {
    const bool turn = action == kAimLeft || action == kAimRight;
    if (turn || action == kShootAction) {
        keyFocus_.Reset(); // back to playing: Enter and A are no longer a button's
    }
    if ((turn || action == kShootAction) && watch_.Watching()) {
        ReturnToOwnGame(); // as any key does while watching
        return true;
    }
    switch (action) {
    case kAimLeft:
    case kAimRight:
        aim_.StartTurn(action == kAimLeft ? -1 : 1, fineAim_ || (modifiers & kModShift) != 0);
        RefreshAim();
        return true;
    case kShootAction:
        if (game_ && game_->Paused()) {
            game_->SetPaused(false);
            return true;
        }
        ShootAtAim();
        return true;
    case kPauseAction:
        if (ClockRuns()) {
            game_->SetPaused(!game_->Paused());
            return true;
        }
        return false; // elsewhere it is any key
    case kBackAction:
        // Waiting for the other player of an online match, back stops waiting.
        if (auto* online = dynamic_cast<GameVersusOnline*>(game_.get());
            !online || !online->LeaveIfWaiting()) {
            AskToExit();
        }
        return true;
    case kMenuAction: OnButtonCommand(buttons_[kMenu]); return true;
    default: return false;
    }
}

bool AMainWindow::OnNavigationKey(int key, int modifiers) {
    if (key == kKeyTab || key == kPadX || key == kPadY) {
        return keyFocus_.OnKey(key, modifiers, false);
    }
    if (!keyFocus_.Focused()) {
        return false;
    }
    if (key == kKeyReturn || key == kPadA) {
        return keyFocus_.OnKey(kKeyReturn, 0, false);
    }
    return false;
}

bool AMainWindow::OnKeyUp(int key, int /*modifiers*/) {
    if (key == kKeyShift) {
        fineAim_ = false;
    }
    const int action = options_.keys.ActionFor(key);
    if (action == kAimLeft || action == kAimRight) {
        aim_.StopTurn(action == kAimLeft ? -1 : 1);
        return true;
    }
    return false;
}

void AMainWindow::ApplySwitch() {
    if (MainWindow()) {
        MainWindow()->oneSwitch.SetOn(options_.oneSwitch, options_.switchPace);
    }
}

void AMainWindow::OnSwitchPress() {
    if (keyFocus_.Choose()) {
        return;
    }
    if (watch_.Watching()) {
        ReturnToOwnGame();
    } else if (game_ && game_->Paused()) {
        game_->SetPaused(false);
    } else {
        ShootAtAim();
    }
}

void AMainWindow::OnSwitchHold() {
    if (!keyFocus_.Focused()) {
        keyFocus_.Scan(0, 0, false); // at once to the first button
    }
}

void AMainWindow::OnChildClosed(OEngine* child, int result) {
    GameScreen::OnChildClosed(child, result);
    if (MainWindow() && MainWindow()->oneSwitch.On()) {
        keyFocus_.Reset();
    }
}

void AMainWindow::OnSwitchFrame(int elapsedMs, const OneSwitch& oneSwitch) {
    if (keyFocus_.Focused()) {
        keyFocus_.Scan(elapsedMs, oneSwitch.ScanStepMs(), false);
        return;
    }
    if (!ReadyToShoot() || watch_.Watching()) {
        return;
    }
    double degrees = aim_.Degrees() + sweep_ * oneSwitch.SweepRate() * elapsedMs / 1000.0;
    if (std::abs(degrees) >= AimControl::kMostDegrees) {
        degrees = std::clamp(degrees, -AimControl::kMostDegrees, AimControl::kMostDegrees);
        sweep_ = -sweep_;
    }
    AimAt(degrees);
}

OClipControl* AMainWindow::OnMouseMove(int x, int y) {
    OClipControl* over = OKillWindowButton::OnMouseMove(x, y);
    // The one switch's sweep aims; the mouse is its button alone.
    const bool sweeping = MainWindow() && MainWindow()->oneSwitch.On();
    if (InGameField(x, y) && !aim_.Turning() && !sweeping) {
        aim_.AimAtPoint(x, y);
        RefreshAim();
    }
    return over;
}

void AMainWindow::AimAt(double degrees) {
    aim_.SetDegrees(degrees);
    RefreshAim();
}

// The shot goes to the aiming point, as a click there would: the recording
// keeps that point, and replays need nothing new.
void AMainWindow::ShootAtAim() {
    if (!game_) {
        return;
    }
    const CellPoint point = aim_.Point();
    if (options_.aimGuide && ReadyToShoot() && !watch_.Watching()) {
        game_->MarkGuideUsed();
    }
    game_->OnClick(point.x, point.y);
    RefreshAim();
}

void AMainWindow::RefreshAim() {
    const bool waiting = game_ && !watch_.Watching() && ReadyToShoot() && game_->LauncherBall();
    if (waiting && options_.aimGuide) {
        const CellPoint point = aim_.Point();
        aimSprites_.ShowGuide(PlanAimGuide(game_->Board(), point.x, point.y),
                              BallPicture(game_->LauncherBall()->colour));
    } else if (waiting) {
        // Keys, pad and mouse alike: where the ball leaves, before it is shot.
        aimSprites_.ShowArrow(aim_.Degrees());
    } else {
        aimSprites_.Hide();
    }
}

} // namespace pelloria
