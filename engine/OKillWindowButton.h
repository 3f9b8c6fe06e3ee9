#pragma once

#include "engine/OEngine.h"

#include <array>

namespace pelloria {

// The window objects of the game (its screen and every dialog): buttons
// that burst into particles and act half a second later, floating sparkles
// in the background, and the drift that carries the particles sideways.
class OKillWindowButton : public OEngine {
public:
    using OEngine::OEngine;
    ~OKillWindowButton() override;

    virtual int AmbientLeft() const { return 0; }
    virtual int AmbientHeight() const { return height; }
    virtual int AmbientRate() const { return -1; } // -1: the shared rate
    virtual void OnButtonCommand(OClipControl* /*control*/) {}
    virtual void OnExtra() {}

    void Open(OEngine** activeSlot) override;
    void Close(int result) override;
    void Tick(int elapsedMs) override;
    // A burst button about to act, and sparkles to come, keep it busy.
    bool IsBusy() const override;
    OClipControl* OnLButtonDown(int x, int y) override;
    void OnControlClick(OClipControl* control) override;

    // Sprites of the dialog's own that are removed and deleted on close.
    std::array<OClip*, 4> extraSprites{};
    bool ambientBalls = true; // the game screen has none
    // A dialog holds the pixels of its panels (sprites marked so) only while
    // open and for kKeepPanelsMs after it closes, in case it opens again.
    bool dropsPanels = false;
    static constexpr int kKeepPanelsMs = 3000;
    void DropPanels() override;
    // Before it draws: the panels dropped loaded again.
    void RestorePanels();

    static constexpr int kBurstButtonId = 10;
    static constexpr int kPendingMs = 500;

protected:
    OClipControl* pendingButton = nullptr;
    bool pending = false;
    int pendingTimer = 0;
    int driftTimer = 0;

private:
    void ForgetPanelDrop();
    void TickAmbient(EngineContext& shared, int elapsedMs);
    void TickDrift(EngineContext& shared, int elapsedMs);
};

} // namespace pelloria
