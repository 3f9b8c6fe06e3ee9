/*
 * Connects the platform window to the game's window objects, which take turns as the active one in
 * context_.activeWindow. Input is handed to the active object, except in one-switch mode, where
 * the switch keys and the mouse button are taken first and turned into switch presses. Each frame
 * runs in a fixed order: dialogs' panels that are due are dropped, the particles are animated, the
 * music is paused without the focus, then the window is dragged or the active object ticks, and
 * finally one-switch timing runs. NeedsFrame and NextDeadlineMs tell the base loop when it may
 * sleep.
 */
#include "engine/OMainWindow.h"

#include "engine/DebugLog.h"
#include "engine/OMusicPlayer.h"
#include "engine/ParticleEffects.h"
#include "platform/Clock.h"
#include "platform/KeyCodes.h"

#include <vector>

namespace pelloria {

OMainWindow::OMainWindow() {
    backgroundColour = 0x55CFFD;
    // The base loop treats this as the milliseconds due between frames.
    frameInterval = 10;
}

// Without a callback, creation succeeds; false makes OWindow::Create call OnDestroy and fail.
bool OMainWindow::OnCreate() { return onCreate ? onCreate() : true; }

void OMainWindow::OnDestroy() {
    // The active object is closed with result 0 before the game's onDestroy runs.
    if (OEngine* active = context_.activeWindow) {
        active->Close(0);
    }
    if (onDestroy) {
        onDestroy();
    }
}

void OMainWindow::OnCloseRequest() {
    // Setting closing first makes Close() set quit_ instead of calling OnCloseRequest again.
    closing = true;
    DebugLog::Instance().WriteSystemInformation();
    Close();
}

void OMainWindow::OnActivate() {
    if (onActivate) {
        onActivate();
    }
}

void OMainWindow::OnFrame(int elapsedMs) {
    DropClosedPanels();
    if (context_.particles) {
        context_.particles->Animate(elapsedMs);
    }
    if (!IsForeground()) {
        OMusicPlayer::Instance().Pause();
    }
    // While dragging, the active object gets no Tick, so its timers stand still until the button
    // is released.
    if (dragging) {
        int cursorX = 0, cursorY = 0;
        GetCursorClientPos(cursorX, cursorY);
        // The cursor's place is in picture pixels; the window's on the screen.
        MoveTo(x + (cursorX - dragStartX) * Scale(), y + (cursorY - dragStartY) * Scale(), width,
               height);
    } else if (OEngine* active = context_.activeWindow) {
        active->Tick(elapsedMs);
    }
    if (oneSwitch.On()) {
        // context_.activeWindow is read again after OnSwitchHold, so an object made active by that
        // call gets this frame's OnSwitchFrame.
        if (oneSwitch.Tick(elapsedMs) && context_.activeWindow) {
            context_.activeWindow->OnSwitchHold();
        }
        if (OEngine* active = context_.activeWindow) {
            active->OnSwitchFrame(elapsedMs, oneSwitch);
        }
    }
}

// False lets the base loop sleep until input arrives.
bool OMainWindow::NeedsFrame() const {
    // The aim sweeps and the focus moves on with nothing pressed.
    if (oneSwitch.On() || dragging || (context_.particles && context_.particles->IsBusy())) {
        return true;
    }
    return context_.activeWindow && context_.activeWindow->IsBusy();
}

int OMainWindow::NextDeadlineMs() const {
    int deadline = context_.activeWindow ? context_.activeWindow->NextDeadlineMs() : kNoDeadline;
    for (const EngineContext::PanelDrop& drop : context_.panelDrops) {
        // The difference is taken as signed and kept at least 1, so an overdue drop wakes the loop
        // at once. Example: a drop 2500 ms after the last frame gives 2500.
        deadline = std::min(deadline, std::max(1, static_cast<int>(drop.at - lastFrameTime)));
    }
    return deadline;
}

// The panels of dialogs that stayed closed long enough go.
void OMainWindow::DropClosedPanels() {
    const std::uint32_t now = TimeMs();
    // Collected first because DropPanels removes its entry from context_.panelDrops, which would
    // break this loop's iteration.
    std::vector<OEngine*> due;
    for (const EngineContext::PanelDrop& drop : context_.panelDrops) {
        // A signed difference survives the wrap of the 32-bit clock: at = 0xFFFFFFF0 and now = 5
        // give 21, so the drop is due.
        if (static_cast<std::int32_t>(now - drop.at) >= 0) {
            due.push_back(drop.window);
        }
    }
    for (OEngine* window : due) {
        window->DropPanels(); // takes it off the list
    }
}

void OMainWindow::OnPaint() {
    // The windows under the active one from the bottom up, then the active one.
    std::vector<OEngine*> chain;
    // Gathered from the active object downwards, then drawn in reverse, so the active one is
    // painted last and ends up on top.
    for (OEngine* window = context_.activeWindow; window; window = window->WindowUnder()) {
        chain.push_back(window);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->Draw();
    }
}

void OMainWindow::OnMouseMove(int mx, int my) {
    if (OEngine* active = context_.activeWindow) {
        active->OnMouseMove(mx, my);
    }
}

// With one switch, Space, Enter, the pad's A and the mouse button are that
// switch alone: what they did before would be a second way to play.
bool OMainWindow::SwitchDown(int key) {
    // False outside one-switch mode or for other keys, so the caller routes the event as usual.
    if (!oneSwitch.On() || !OneSwitch::IsSwitchKey(key)) {
        return false;
    }
    oneSwitch.Down();
    return true;
}

bool OMainWindow::SwitchUp(int key) {
    if (!oneSwitch.On() || !OneSwitch::IsSwitchKey(key)) {
        return false;
    }
    // The release is consumed even when Up() reports false; only a true result becomes
    // OnSwitchPress.
    if (oneSwitch.Up() && context_.activeWindow) {
        context_.activeWindow->OnSwitchPress();
    }
    return true;
}

void OMainWindow::OnLButtonDown(int mx, int my) {
    if (SwitchDown(kSwitchMouse)) {
        return;
    }
    OClipControl* taken = nullptr;
    if (OEngine* active = context_.activeWindow) {
        taken = active->OnLButtonDown(mx, my);
    }
    const OEngine* active = context_.activeWindow;
    const bool held = active && active->HoldsMouse();
    // A drag starts only if no control took the click and the active object does not hold the
    // mouse. Examples: (600, 300) and (100, 5) drag; (100, 50) does not.
    if (!taken && !held && (mx > kDragPanelLeft || my < kDragStripHeight)) {
        dragging = true;
        dragStartX = mx;
        dragStartY = my;
    }
}

void OMainWindow::OnLButtonUp(int mx, int my) {
    // Cleared before the switch check, so a release always ends a drag.
    dragging = false;
    if (SwitchUp(kSwitchMouse)) {
        return;
    }
    if (OEngine* active = context_.activeWindow) {
        active->OnLButtonUp(mx, my);
    }
}

void OMainWindow::OnRButtonUp(int mx, int my) {
    if (OEngine* active = context_.activeWindow) {
        active->OnRButtonUp(mx, my);
    }
}

void OMainWindow::OnMouseWheel(int mx, int my, int delta) {
    if (OEngine* active = context_.activeWindow) {
        active->OnMouseWheel(mx, my, delta);
    }
}

void OMainWindow::OnKeyDown(int key, int modifiers) {
    if (SwitchDown(key)) {
        return;
    }
    if (OEngine* active = context_.activeWindow) {
        // Pad codes become keys for objects that do not take them; OnKeyUp translates the same
        // way, so down and up pairs match.
        if (!active->TakesPadCodes()) {
            key = PadAsKey(key);
        }
        // OnKeyDown is called only when navigation did not consume the key.
        if (!active->OnNavigationKey(key, modifiers)) {
            active->OnKeyDown(key, modifiers);
        }
    }
}

void OMainWindow::OnKeyUp(int key, int modifiers) {
    if (SwitchUp(key)) {
        return;
    }
    if (OEngine* active = context_.activeWindow) {
        active->OnKeyUp(active->TakesPadCodes() ? key : PadAsKey(key), modifiers);
    }
}

void OMainWindow::OnChar(int ch, int modifiers) {
    // Their key events were already taken as the switch.
    if (oneSwitch.On() && (ch == ' ' || ch == kKeyReturn)) {
        return; // the switch's Space and Enter type nothing
    }
    if (OEngine* active = context_.activeWindow) {
        active->OnChar(ch, modifiers);
    }
}

} // namespace pelloria
