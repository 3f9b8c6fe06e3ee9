#pragma once

#include "engine/EngineContext.h"
#include "engine/OEngine.h"
#include "engine/OWindow.h"
#include "engine/OneSwitch.h"

#include <functional>

namespace pelloria {

// The game's main window: it forwards all input to the active window
// object, drives each frame (particles first, then the active object), lets
// the frameless window be dragged by its right-hand panel and top strip, and
// keeps the music quiet while another window has the focus.
class OMainWindow : public OWindow {
public:
    OMainWindow();

    bool OnCreate() override;
    void OnDestroy() override;
    void OnCloseRequest() override;
    void OnActivate() override;
    void OnFrame(int elapsedMs) override;
    bool NeedsFrame() const override;
    int NextDeadlineMs() const override;
    void OnPaint() override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    // A second quick press of the switch comes as a double click.
    void OnLButtonDblClk(int, int) override { SwitchDown(kSwitchMouse); }
    void OnRButtonUp(int x, int y) override;
    void OnMouseWheel(int x, int y, int delta) override;
    void OnKeyDown(int key, int modifiers) override;
    void OnKeyUp(int key, int modifiers) override;
    void OnChar(int ch, int modifiers) override;

    // What the game adds: loading at creation, saving at the end, and its
    // music and volumes back when the window comes to the front again.
    std::function<bool()> onCreate;
    std::function<void()> onDestroy;
    std::function<void()> onActivate;

    // The one place of what its window objects share: the active one, the
    // particle manager, the sparkles' rhythm and generator, the drift.
    EngineContext& Context() { return context_; }

    // Off unless the player chose to play with one switch.
    OneSwitch oneSwitch;

    bool dragging = false;
    int dragStartX = 0;
    int dragStartY = 0;

    // A click no control takes starts a drag here.
    static constexpr int kDragPanelLeft = 580;
    static constexpr int kDragStripHeight = 10;

private:
    void DropClosedPanels();
    // The switch's key or button went down or up: true when it was the switch.
    bool SwitchDown(int key);
    static constexpr int kSwitchMouse = 0x0D; // the mouse button counts as Enter
    bool SwitchUp(int key);

    EngineContext context_;
};

} // namespace pelloria
