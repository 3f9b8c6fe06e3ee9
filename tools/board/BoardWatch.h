#pragma once

#include "engine/OEngine.h"
#include "engine/OMainWindow.h"
#include "field/SmallBalls.h"

#include <functional>
#include <memory>
#include <vector>

namespace pelloria {

// The board driver's game screen: every frame it advances the board before
// its own tick, as the game screen does, and it says when a shot arrives.
// Shown in a window, or never shown.
class BoardScreen : public OEngine {
public:
    explicit BoardScreen(OMainWindow* window) : OEngine(window, 0, 0, 800, 600) {}

    void Tick(int elapsedMs) override;
    void OnSpriteArrived(OClip* sprite) override;
    void OnKeyDown(int key, int modifiers) override; // Escape closes the window

    std::function<void(int)> beforeTick;
    std::function<void(OClip*)> onArrived;
};

// A real window for watching the board, with the pack's backdrop, balls,
// particles and sounds when the current folder holds the pack (plain balls
// otherwise).
class BoardWindow {
public:
    BoardWindow();
    ~BoardWindow();
    BoardWindow(const BoardWindow&) = delete;
    BoardWindow& operator=(const BoardWindow&) = delete;

    bool Created() const { return created_; }
    OMainWindow& Window() { return window_; }
    // The pack's ball picture of colour id `slot`, or null.
    const OClip* BallPicture(int slot) const;
    // Shows `screen` with the backdrop under the board.
    void Show(BoardScreen& screen);
    // One pass of the window's loop; false once it has closed.
    bool Step() { return window_.Step(); }

private:
    OMainWindow window_;
    bool created_ = false;
    std::vector<std::unique_ptr<OClip>> balls_;
    std::vector<std::unique_ptr<OClip>> particlePictures_;
    std::unique_ptr<OClip> backdrop_;
    SmallBalls particles_;
};

} // namespace pelloria
