#pragma once

#include "engine/ChangedArea.h"
#include "engine/Deadline.h"
#include "engine/OBitmap.h"
#include "platform/PlatformWindow.h"
#include "platform/VirtualPad.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace pelloria {

// The game's native window: the message and frame loop, the window's
// messages as virtual calls, full screen, and the picture it shows. The game
// always sees an 800 x 600 client area.
class OWindow {
public:
    OWindow();
    virtual ~OWindow();
    OWindow(const OWindow&) = delete;
    OWindow& operator=(const OWindow&) = delete;

    virtual bool OnCreate() { return true; }
    virtual void OnDestroy() {}
    virtual void OnCloseRequest();
    virtual void OnActivate() {}
    virtual void OnFrame(int /*elapsedMs*/) {}
    virtual void OnPaint() {}
    virtual void OnMouseMove(int /*x*/, int /*y*/) {}
    virtual void OnLButtonDown(int /*x*/, int /*y*/) {}
    virtual void OnRButtonDown(int /*x*/, int /*y*/) {}
    virtual void OnLButtonUp(int /*x*/, int /*y*/) {}
    virtual void OnRButtonUp(int /*x*/, int /*y*/) {}
    virtual void OnLButtonDblClk(int /*x*/, int /*y*/) {}
    virtual void OnMouseWheel(int /*x*/, int /*y*/, int /*delta*/) {}
    virtual void OnKeyDown(int /*key*/, int /*modifiers*/) {}
    virtual void OnKeyUp(int /*key*/, int /*modifiers*/) {}
    virtual void OnChar(int /*ch*/, int /*modifiers*/) {}
    virtual void OnSize() {}
    virtual void OnCommand(int /*target*/) {}
    virtual void Show(bool restore); // restore, or minimise
    // False when nothing would change at the next frame: the loop then
    // sleeps until input instead of waking every frame interval.
    virtual bool NeedsFrame() const { return true; }
    // When nothing needs a frame: the milliseconds after the last frame at
    // which a timer is due (kNoDeadline: none), the loop's alarm clock.
    virtual int NextDeadlineMs() const { return kNoDeadline; }

    // Creates the window and calls OnCreate; false (after OnDestroy) when
    // that fails.
    bool Create(const std::string& caption, int width, int height);
    // Runs until the window closes; then OnDestroy. Returns the exit code.
    int Run();
    // One pass of the loop: a message if one waits, else the idle wait and
    // a frame when one is due. False once the window has closed.
    bool Step();
    void ShowAndUpdate();
    // Whether the loop would now sleep until input: nothing counts time, no
    // input waits for a frame, and everything drawn is on the screen.
    bool SleepsUntilInput() const;

    void SetFrameInterval(int milliseconds) { frameInterval = milliseconds; }
    void MoveTo(int x, int y, int width, int height);
    // Centres a window of width x height picture pixels on the screen, at the
    // scale it is shown with.
    void CentreOnScreen(int width, int height);
    // Screen pixels per picture pixel.
    int Scale() const { return platform_.Scale(); }
    void SetCaption(const std::string& caption);
    // Tells the player something in a message box over the window (headless:
    // on standard error only).
    void Notice(const std::string& title, const std::string& text);
    void GetScreenSize(int& width, int& height) const;
    void GetCursorClientPos(int& x, int& y) const;
    bool IsForeground() const;
    // With closing set the window closes; otherwise OnCloseRequest decides.
    void Close();
    bool EnterFullScreen();
    void LeaveFullScreen();
    bool IsFullScreen() const { return platform_.IsFullScreen(); }
    // Copies a picture (or a rectangle of it) to the window at (x, y).
    void Blit(const OBitmap& bitmap, int x, int y, const PixelRect* rect = nullptr);
    // Redraws at once (the whole window when no rectangle is given).
    void Invalidate(const PixelRect* rect = nullptr);
    // Whether what is drawn now reaches the screen at this pass of the loop
    // (at most once per display refresh); always so without a display.
    bool ShowsNextFrame() const;
    // What the window shows now.
    const OBitmap& Screen() const { return *screen_; }
    // A window object that covers the whole window draws straight into the
    // screen: a picture sharing the screen's pixels, or null when the area
    // is not the whole screen (or the frame time is drawn over it).
    std::unique_ptr<OBitmap> ScreenPicture(int atX, int atY, int pictureWidth,
                                           int pictureHeight) const;
    PlatformWindow& Platform() { return platform_; }

    int width = 800;
    int height = 600;
    int x = 0;
    int y = 0;
    std::string caption;
    int backgroundColour = 0xFFFFFF;
    bool idleWait = true;
    // Sleep while nothing moves and draw only the frames that reach the
    // screen. Tests that step the loop by hand and read the picture after
    // every frame turn it off.
    bool frugal = true;
    int frameInterval = 100;
    bool closing = false;
    // No display to wait for or lose: the loop never sleeps and the window
    // counts as the foreground one (the headless runner's clock drives it).
    bool headless = false;
    std::uint32_t lastFrameTime = 0;

protected:
    void Dispatch(const WindowMessage& message);

private:
    void Present();
    void DebugOverlays();
    void RunFrame();
    void CheckIdleFrame();

    PlatformWindow platform_;
    // PELLORIA_VIRTUAL_PAD=FILE: a gamepad that a test plays through FILE.
    // After the window, so that it goes before the window's gamepad system.
    std::unique_ptr<VirtualPad> testPad_;
    std::unique_ptr<OBitmap> screen_;
    ChangedArea changed_; // since the last present
    bool quit_ = false;
    bool running_ = false;
    // Debug switches: PELLORIA_FRAMES_DIR writes every shown frame to PNG
    // files there; PELLORIA_FRAMES_LUMINANCE writes each one's luminance in
    // squares of 8 pixels to a file (what the flash check reads);
    // PELLORIA_SHOW_FRAME_TIME prints the frame time on screen.
    std::string framesFolder_;
    std::unique_ptr<std::ofstream> luminanceFile_;
    bool showFrameTime_ = false;
    int framesWritten_ = 0;
    std::uint32_t framesFromMs_ = 0; // PELLORIA_FRAMES_FROM_MS: the clock's time of the first
    int lastElapsed_ = 0;
    std::uint32_t lastPresent_ = 0;
    int presentInterval_ = 16; // one display refresh
    bool inputSinceFrame_ = false;
    // PELLORIA_CHECK_IDLE (headless): a frame the loop would have slept
    // through must leave the screen as it was; one that does not is reported.
    bool checkIdle_ = false;
    // PELLORIA_SKIP_DRAWING (headless, without the checks or frame files):
    // the frames run but no picture is drawn, for runs that keep only their
    // statistics lines.
    bool skipDrawing_ = false;
    std::unique_ptr<OBitmap> shown_; // what a window would show, for that check
};

} // namespace pelloria
