#pragma once

#include "platform/KeyCodes.h"
#include "platform/PixelConversion.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct _SDL_GameController;

// The one native window of the game over SDL: it shows an 800 x 600 picture
// scaled to the desktop, and turns SDL's events into the messages the game
// handles, with Windows key codes and modifier bits (1 Shift, 2 Ctrl, 4 Alt).

namespace pelloria {

struct WindowMessage {
    enum Type {
        kNone,
        kCloseRequest, // the window manager's close button or Alt+F4
        kKeyDown,
        kKeyUp,
        kChar,
        kMouseMove,
        kLButtonDown,
        kLButtonUp,
        kLButtonDblClk,
        kRButtonDown,
        kRButtonUp,
        kMouseWheel,
        kActivate,
        kDeactivate,
        kPaint,
    };
    Type type = kNone;
    int key = 0;       // Windows virtual-key code, or the character for kChar
    int modifiers = 0; // 1 Shift, 2 Ctrl, 4 Alt
    int x = 0;         // client pixels of the 800 x 600 picture
    int y = 0;
    int wheelDelta = 0; // 120 per notch, upwards positive
};

class PlatformWindow {
public:
    PlatformWindow();
    ~PlatformWindow();
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;

    // A frameless window showing a width x height picture, at the largest
    // whole-number scale that fits in 90 % of the desktop.
    bool Create(const std::string& title, int width, int height);
    bool IsOpen() const { return window_ != nullptr; }

    bool Poll(WindowMessage& message);
    // Returns early when a message arrives; a negative time waits for one.
    void WaitForMessage(int milliseconds);
    // Shows a picture: rows from the top, blue-green-red, `stride` bytes
    // apart; only the given areas have changed.
    void Present(const std::uint8_t* pixels, int stride, const std::vector<PixelRect>& areas);
    // What the window shows now at a pixel of the picture, 0xRRGGBB (-1 without a window).
    int ShownPixel(int x, int y) const;

    void SetTitle(const std::string& title);
    void MoveTo(int x, int y, int width, int height); // screen position; size in picture pixels
    void GetPosition(int& x, int& y) const;
    void Minimise();
    void Restore();
    bool SetFullScreen(bool on);
    bool IsFullScreen() const { return fullScreen_; }
    bool IsForeground() const;
    void GetScreenSize(int& width, int& height) const;
    void GetCursorClientPos(int& x, int& y) const; // in picture pixels
    int Scale() const { return scale_; }
    int RefreshRate() const; // the display's, in Hz (60 when it does not say)

    static std::string ClipboardText();
    // Plain text to the clipboard; false when the system refused it.
    static bool SetClipboardText(const std::string& text);
    // A message box, with the same text on standard error.
    static void MessageBox(const std::string& title, const std::string& text);
    // A warning in a message box over this window, with the text on standard error.
    void Notice(const std::string& title, const std::string& text);

private:
    void WaitPollingPads(int milliseconds);
    struct Placement {
        double scale = 1;
        int width = 0, height = 0; // of the shown picture
        int left = 0, top = 0;     // within the window
    };
    Placement Place(int outputWidth, int outputHeight) const;
    void MapToPicture(int windowX, int windowY, int& x, int& y) const;
    int Modifiers() const;
    bool Translate(const void* sdlEvent, WindowMessage& message);
    // Gamepads through SDL's game controller interface, plugged in before
    // or while the game runs: buttons and the left stick become key messages
    // with the pad codes.
    bool TranslatePad(const void* sdlEvent, WindowMessage& message);
    void OpenPad(int deviceIndex);
    void ClosePad(int instanceId);

    SDL_Window* window_ = nullptr;
    int surfaceWidth_ = 0; // the window surface last drawn to
    int surfaceHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<int> columnMap_; // window column -> picture column
    int scale_ = 1;
    bool fullScreen_ = false;
    std::vector<_SDL_GameController*> pads_;
    int stickX_ = 0; // -1, 0, 1: where the left stick leans
    int stickY_ = 0;
};

} // namespace pelloria
