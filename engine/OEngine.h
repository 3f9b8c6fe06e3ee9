#pragma once

#include "engine/KeyFocus.h"
#include "engine/OBitmap.h"
#include "engine/OClipControl.h"
#include "engine/OneSwitch.h"
#include "engine/PlainPointers.h"
#include "engine/SpriteCanvas.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelloria {

class OMainWindow;
struct EngineContext;

// A screen or dialog drawn inside the native window: a rectangle, an
// off-screen picture of its size, its sprites (owned, drawn largest depth
// first) and its controls (also sprites), which take the mouse and keys.
// One window object is active at a time; dialogs stack over screens.
class OEngine {
public:
    enum DrawMode { kFullRedraw = 1, kEraseAndDraw = 2, kDirtyRectangles = 3 };

    OEngine(OMainWindow* mainWindow, int x, int y, int width, int height);
    virtual ~OEngine();
    OEngine(const OEngine&) = delete;
    OEngine& operator=(const OEngine&) = delete;

    // Takes the sprite (or control) out of the lists and destroys it.
    virtual void RemoveControl(OClipControl* control);
    virtual void RemoveSprite(OClip* sprite);
    // Takes the sprite out of the lists and hands it back, alive; null when
    // the window object does not hold it.
    std::unique_ptr<OClip> ReleaseSprite(OClip* sprite);
    // Destroys every sprite.
    virtual void Clear();
    // Destroys every sprite whose lifetime has ended.
    virtual void RemoveFinished();
    // Takes the sprite or control and answers it, for the caller to keep as
    // a plain pointer; one without frames is refused (and deleted): null.
    OClip* AddSprite(std::unique_ptr<OClip> sprite);
    OClipControl* AddControl(std::unique_ptr<OClipControl> control);
    template <typename Sprite> Sprite* AddSprite(std::unique_ptr<Sprite> sprite);
    template <typename Control> Control* AddControl(std::unique_ptr<Control> control);
    virtual void Tick(int elapsedMs);
    // True while a tick could change the window object: a sprite busy or
    // not yet drawn as it is. Window objects with timers of their own add
    // them; the frame loop sleeps until input when the active one is idle.
    virtual bool IsBusy() const;
    // When not busy: milliseconds until a timer changes it (its sprites'
    // and its own); kNoDeadline when none waits.
    virtual int NextDeadlineMs() const;
    virtual OClipControl* OnMouseMove(int x, int y);
    virtual bool OnRButtonDown(int, int) { return false; }
    virtual bool OnRButtonUp(int, int) { return false; }
    virtual OClipControl* OnLButtonDown(int x, int y);
    virtual OClipControl* OnLButtonUp(int x, int y);
    virtual void OnLButtonDblClk(int, int) {}
    virtual void OnMouseWheel(int, int, int) {}
    // True while the window object follows the held mouse itself (a dragged
    // thumb, say): the press must not also drag the main window.
    virtual bool HoldsMouse() const { return false; }
    virtual void OnKeyDown(int key, int modifiers);
    // Before OnKeyDown: the keys that move the focus through the controls
    // and press the one in focus; true when the key was used so.
    virtual bool OnNavigationKey(int key, int modifiers) {
        return keyFocus_.OnKey(key, modifiers, true);
    }
    // A window that plays with the gamepad takes its buttons as they are;
    // others get them as Enter, Escape and the arrows.
    virtual bool TakesPadCodes() const { return false; }
    virtual bool OnKeyUp(int, int) { return false; }
    virtual void OnControlClick(OClipControl*) {}
    virtual void OnChar(int ch, int modifiers);
    virtual void OnChildClosed(OEngine* /*child*/, int /*result*/) {}
    // A window object opens over this one, which stops under it until it
    // closes: what is on its way somewhere should be there by then. True
    // when that changed its picture.
    virtual bool OnCovered() { return false; }
    // Where the focus lands in this window when it opens from the keys;
    // null for its first control.
    virtual const OClipControl* FirstKeyFocus() const { return nullptr; }
    // One switch (OneSwitch): a press chooses the control in focus; a hold
    // does what a window gives it; each frame moves the focus on at the pace.
    virtual void OnSwitchPress() { keyFocus_.Choose(); }
    virtual void OnSwitchHold() {}
    virtual void OnSwitchFrame(int elapsedMs, const OneSwitch& oneSwitch) {
        keyFocus_.Scan(elapsedMs, oneSwitch.ScanStepMs());
    }
    virtual void OnSpriteRemoved(OClip*) {}
    virtual void OnSpriteWaypoint(OClip*) {}
    virtual void OnSpriteArrived(OClip*) {}
    virtual void Open(OEngine** activeSlot);
    virtual void Close(int result);
    // Lets go of the big pictures it needs only while open (see
    // OKillWindowButton).
    virtual void DropPanels() {}

    void SetRect(int x, int y, int width, int height);
    void CenterInMainWindow();
    void SortByDepth();
    void Draw();
    void SetVisible(OClip* sprite, bool visible);

    // The sprites in drawing order, as plain pointers: the list keeps them.
    PlainPointers<OClip> Sprites() const { return PlainPointers<OClip>(sprites_); }
    const std::vector<OClipControl*>& Controls() const { return controls_; }
    // The control the keyboard's focus is on, or null.
    OClipControl* KeyFocused() const { return keyFocus_.Focused(); }
    OBitmap* Picture() const { return picture_.get(); }
    OEngine* WindowUnder() const { return windowUnder_; }
    OMainWindow* MainWindow() const { return mainWindow_; }
    // The main window's shared state; null without a main window.
    EngineContext* Context() const;

    int drawMode = kFullRedraw;
    int backgroundColour = 0;
    int width;
    int height;
    int x;
    int y;
    bool blitAfterDraw = true;
    bool mouseDown = false;
    bool skipNextDraw = false;
    // Opened over another window object, it starts each picture from what the
    // screen showed there instead of its background colour: a panel with
    // rounded corners keeps the screen behind them.
    bool seeThrough = false;

protected:
    KeyFocus keyFocus_{*this};
    // With PELLORIA_PICTURE_REPORT, the pictures alive once opened and the
    // time since `start` go into the report.
    void ReportOpening(std::chrono::steady_clock::time_point start) const;
    void MoveSprite(OClip& sprite, double k);

private:
    OMainWindow* mainWindow_;
    std::vector<std::unique_ptr<OClip>> sprites_;
    std::vector<OClipControl*> controls_; // also in sprites_
    SpriteCanvas canvas_;                 // keeps the changed rectangles between pictures
    std::unique_ptr<OBitmap> picture_;
    // What the screen showed where this window object opened over another:
    // its background, so that whatever it leaves uncovered shows through.
    std::unique_ptr<OBitmap> underneath_;
    OEngine* windowUnder_ = nullptr;
    OEngine** activeSlot_ = nullptr;
    bool drawDeferred_ = false; // a tick left its drawing to the next

    SpriteCanvas::Target CanvasTarget() const;
    // `what` and the window object's class, naming its pictures in the memory report.
    std::string PictureLabel(std::string_view what) const;
    void DrawMoved();
    void DrawChanged();
    // Shows a part of the picture in the main window.
    void BlitRect(const PixelRect& rect);
};

template <typename Sprite> Sprite* OEngine::AddSprite(std::unique_ptr<Sprite> sprite) {
    Sprite* kept = sprite.get();
    return AddSprite(std::unique_ptr<OClip>(std::move(sprite))) ? kept : nullptr;
}

template <typename Control> Control* OEngine::AddControl(std::unique_ptr<Control> control) {
    Control* kept = control.get();
    return AddControl(std::unique_ptr<OClipControl>(std::move(control))) ? kept : nullptr;
}

} // namespace pelloria
