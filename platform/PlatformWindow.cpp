#include "platform/PlatformWindow.h"

#include "platform/KeyCodes.h"
#include "platform/Log.h"
#include "platform/PadLayout.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pelloria {

namespace {

// Windows virtual-key codes for the keys the game and its fields use.
int VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + (key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return kKeyF1 + (key - SDLK_F1);
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return kKeyNumpad0 + 1 + (key - SDLK_KP_1);
    }
    switch (key) {
    case SDLK_BACKSPACE: return kKeyBackspace;
    case SDLK_TAB: return kKeyTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kKeyReturn;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return kKeyShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return kKeyControl;
    case SDLK_LALT:
    case SDLK_RALT: return kKeyAlt;
    case SDLK_PAUSE: return kKeyPause;
    case SDLK_ESCAPE: return kKeyEscape;
    case SDLK_SPACE: return kKeySpace;
    case SDLK_PAGEUP: return kKeyPageUp;
    case SDLK_PAGEDOWN: return kKeyPageDown;
    case SDLK_END: return kKeyEnd;
    case SDLK_HOME: return kKeyHome;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_UP: return kKeyUp;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_INSERT: return kKeyInsert;
    case SDLK_DELETE: return kKeyDelete;
    case SDLK_KP_0: return kKeyNumpad0;
    default: return 0;
    }
}

// The character messages that keys give besides typed text.
int ControlCharacter(int virtualKey) {
    switch (virtualKey) {
    case kKeyBackspace:
    case kKeyTab:
    case kKeyReturn:
    case kKeyEscape: return virtualKey;
    default: return 0;
    }
}

// Typed text arrives as UTF-8; the game takes bytes of the Western code page.
int WesternByte(const char* utf8) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    if (bytes[0] < 0x80) {
        return bytes[0];
    }
    if ((bytes[0] & 0xE0) == 0xC0 && (bytes[1] & 0xC0) == 0x80) {
        const int code = (bytes[0] & 0x1F) << 6 | (bytes[1] & 0x3F);
        return code >= 0xA0 && code <= 0xFF ? code : 0;
    }
    return 0;
}

// Without a display SDL falls back to a driver whose window nobody sees. The
// game would then run on for ever unseen; only a test asks for one of those.
bool IsUnaskedInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) {
        return false;
    }
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER); // the environment's too
    return !asked || !std::strstr(asked, driver);
}

} // namespace

PlatformWindow::PlatformWindow() = default;

PlatformWindow::~PlatformWindow() {
    for (SDL_GameController* pad : pads_) {
        SDL_GameControllerClose(pad);
    }
    if (!pads_.empty() || SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool PlatformWindow::Create(const std::string& title, int width, int height) {
    // The window system's own shared-memory framebuffer: a GPU (or a
    // software GL) would only copy the same pixels once more.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A click that brings the window to the front also counts, as on the
    // desktops the game was made for. SDL would otherwise drop a click it
    // reads right after the focus: under X, every click that waited in the
    // queue while the game loaded, such as the one that ends the intro.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Pad buttons by their place, whatever their marks: A shoots with the
    // lowest face button on every pad (the keys page and help name its mark).
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log("window", LogLevel::kWarning, std::string("no window system: ") + SDL_GetError());
        return false;
    }
    if (IsUnaskedInvisibleDriver()) {
        const char* display = std::getenv("DISPLAY");
        Log("window", LogLevel::kWarning,
            std::string("no display to show the window on (DISPLAY=") + (display ? display : "") +
                ")");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    width_ = width;
    height_ = height;
    SDL_Rect desktop{0, 0, width, height};
    SDL_GetDisplayUsableBounds(0, &desktop);
    scale_ = std::max(1, std::min(desktop.w * 9 / 10 / width, desktop.h * 9 / 10 / height));
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width * scale_, height * scale_, SDL_WINDOW_BORDERLESS);
    if (!window_ || !SDL_GetWindowSurface(window_)) {
        // The message box says only that it failed; the log says why.
        Log("window", LogLevel::kWarning, std::string("no window: ") + SDL_GetError());
        if (window_) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_StartTextInput();
    // Without a gamepad system the game is played with mouse and keys.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    return true;
}

void PlatformWindow::OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        for (SDL_GameController* open : pads_) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) {
                SDL_GameControllerClose(pad); // opened once already
                return;
            }
        }
        pads_.push_back(pad);
        SetPadLayoutInUse(PadLayoutOfType(SDL_GameControllerGetType(pad)));
    }
}

void PlatformWindow::ClosePad(int instanceId) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instanceId) {
            SDL_GameControllerClose(*it);
            pads_.erase(it);
            return;
        }
    }
}

bool PlatformWindow::TranslatePad(const void* raw, WindowMessage& message) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: OpenPad(event.cdevice.which); return false;
    case SDL_CONTROLLERDEVICEREMOVED: ClosePad(event.cdevice.which); return false;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (kPadBase + event.cbutton.button > kPadLast) {
            return false;
        }
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cbutton.which)) {
            SetPadLayoutInUse(PadLayoutOfType(SDL_GameControllerGetType(pad)));
        }
        message.key = kPadBase + event.cbutton.button;
        message.modifiers = 0;
        message.type = event.type == SDL_CONTROLLERBUTTONDOWN ? WindowMessage::kKeyDown
                                                              : WindowMessage::kKeyUp;
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        const bool across = event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
        if (!across && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) {
            return false;
        }
        // A lean counts past half way and ends below a quarter, so a stick
        // held near the line does not chatter.
        int& lean = across ? stickX_ : stickY_;
        const int value = event.caxis.value;
        const int now = value > 16000 ? 1 : value < -16000 ? -1 : std::abs(value) < 8000 ? 0 : lean;
        if (now == lean) {
            return false;
        }
        const int was = lean;
        lean = now;
        const int less = across ? kPadLeft : kPadUp;
        const int more = across ? kPadRight : kPadDown;
        message.modifiers = 0;
        message.type = now != 0 ? WindowMessage::kKeyDown : WindowMessage::kKeyUp;
        message.key = (now != 0 ? now : was) < 0 ? less : more;
        return true;
    }
    default: return false;
    }
}

// The picture fills the window at a whole scale, or is letterboxed in it.
PlatformWindow::Placement PlatformWindow::Place(int outputWidth, int outputHeight) const {
    Placement place;
    place.scale = std::min(static_cast<double>(outputWidth) / width_,
                           static_cast<double>(outputHeight) / height_);
    place.width = static_cast<int>(width_ * place.scale);
    place.height = static_cast<int>(height_ * place.scale);
    place.left = (outputWidth - place.width) / 2;
    place.top = (outputHeight - place.height) / 2;
    return place;
}

void PlatformWindow::MapToPicture(int windowX, int windowY, int& x, int& y) const {
    int outputWidth = width_ * scale_;
    int outputHeight = height_ * scale_;
    if (window_) {
        SDL_GetWindowSize(window_, &outputWidth, &outputHeight);
    }
    const Placement place = Place(outputWidth, outputHeight);
    x = static_cast<int>((windowX - place.left) / place.scale);
    y = static_cast<int>((windowY - place.top) / place.scale);
}

int PlatformWindow::Modifiers() const {
    const SDL_Keymod mod = SDL_GetModState();
    return ((mod & KMOD_SHIFT) ? kModShift : 0) | ((mod & KMOD_CTRL) ? kModCtrl : 0) |
           ((mod & KMOD_ALT) ? kModAlt : 0);
}

bool PlatformWindow::Translate(const void* raw, WindowMessage& message) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    message = WindowMessage{};
    message.modifiers = Modifiers();
    switch (event.type) {
    case SDL_QUIT: message.type = WindowMessage::kCloseRequest; return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: message.type = WindowMessage::kCloseRequest; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: message.type = WindowMessage::kActivate; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: message.type = WindowMessage::kDeactivate; return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: message.type = WindowMessage::kPaint; return true;
        default: return false;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        message.key = VirtualKey(event.key.keysym.sym);
        if (message.key == 0) {
            return false;
        }
        message.type = event.type == SDL_KEYDOWN ? WindowMessage::kKeyDown : WindowMessage::kKeyUp;
        return true;
    case SDL_TEXTINPUT:
        message.key = WesternByte(event.text.text);
        message.type = WindowMessage::kChar;
        return message.key != 0;
    case SDL_MOUSEMOTION:
        message.type = WindowMessage::kMouseMove;
        MapToPicture(event.motion.x, event.motion.y, message.x, message.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        MapToPicture(event.button.x, event.button.y, message.x, message.y);
        if (event.button.button == SDL_BUTTON_LEFT) {
            message.type = !down ? WindowMessage::kLButtonUp
                                 : (event.button.clicks == 2 ? WindowMessage::kLButtonDblClk
                                                             : WindowMessage::kLButtonDown);
            return true;
        }
        if (event.button.button == SDL_BUTTON_RIGHT) {
            message.type = down ? WindowMessage::kRButtonDown : WindowMessage::kRButtonUp;
            return true;
        }
        return false;
    }
    case SDL_MOUSEWHEEL: {
        message.type = WindowMessage::kMouseWheel;
        message.wheelDelta = event.wheel.y * 120;
        int mouseX = 0, mouseY = 0;
        SDL_GetMouseState(&mouseX, &mouseY);
        MapToPicture(mouseX, mouseY, message.x, message.y);
        return true;
    }
    default: return TranslatePad(raw, message);
    }
}

bool PlatformWindow::Poll(WindowMessage& message) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (Translate(&event, message)) {
            // Keys that also give a character message, as Windows does.
            if (message.type == WindowMessage::kKeyDown && ControlCharacter(message.key)) {
                SDL_Event character{};
                character.type = SDL_USEREVENT;
                character.user.code = ControlCharacter(message.key);
                SDL_PeepEvents(&character, 1, SDL_ADDEVENT, 0, 0);
            }
            return true;
        }
        if (event.type == SDL_USEREVENT) {
            message = WindowMessage{};
            message.type = WindowMessage::kChar;
            message.key = event.user.code;
            message.modifiers = Modifiers();
            return true;
        }
    }
    return false;
}

void PlatformWindow::WaitForMessage(int milliseconds) {
    if (!pads_.empty()) {
        WaitPollingPads(milliseconds);
    } else if (milliseconds < 0) {
        SDL_WaitEvent(nullptr);
    } else if (milliseconds > 0) {
        SDL_WaitEventTimeout(nullptr, milliseconds);
    }
}

// With a gamepad open SDL can only poll for events, and its own wait does
// so every millisecond: a thousand wake-ups a second while the player
// thinks. Looking every kPadPollMs keeps the pad as quick to answer as a
// frame, at a tenth of the cost.
void PlatformWindow::WaitPollingPads(int milliseconds) {
    constexpr Uint32 kPadPollMs = 10;
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            return;
        }
        const Uint32 waited = SDL_GetTicks() - start;
        if (milliseconds >= 0 && waited >= static_cast<Uint32>(milliseconds)) {
            return;
        }
        const Uint32 left =
            milliseconds < 0 ? kPadPollMs : static_cast<Uint32>(milliseconds) - waited;
        SDL_Delay(std::min(kPadPollMs, left));
    }
}

namespace {

bool CoversPicture(const std::vector<PixelRect>& areas, int width, int height) {
    return std::any_of(areas.begin(), areas.end(), [&](const PixelRect& area) {
        return area.left <= 0 && area.top <= 0 && area.right >= width && area.bottom >= height;
    });
}

// Black bands around the picture placed at `shown`, filled on `surface`;
// the rectangles to send (none when the picture fills the surface).
std::vector<SDL_Rect> PaintBands(SDL_Surface* surface, const SDL_Rect& shown) {
    const int right = shown.x + shown.w, bottom = shown.y + shown.h;
    std::vector<SDL_Rect> bands;
    for (const SDL_Rect band :
         {SDL_Rect{0, 0, surface->w, shown.y}, SDL_Rect{0, bottom, surface->w, surface->h - bottom},
          SDL_Rect{0, shown.y, shown.x, shown.h},
          SDL_Rect{right, shown.y, surface->w - right, shown.h}}) {
        if (band.w > 0 && band.h > 0) {
            SDL_FillRect(surface, &band, 0);
            bands.push_back(band);
        }
    }
    return bands;
}

} // namespace

// The picture goes straight into the window's surface (shared memory on
// X11, no GPU), scaled by whole pixels, or letterboxed in full screen; only
// the changed areas are converted and sent, each on its own.
void PlatformWindow::Present(const std::uint8_t* pixels, int stride,
                             const std::vector<PixelRect>& areas) {
    SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!surface || surface->format->BytesPerPixel != 4) {
        return;
    }
    const Placement place = Place(surface->w, surface->h);
    std::vector<PixelRect> wanted = areas;
    const bool resized = surface->w != surfaceWidth_ || surface->h != surfaceHeight_;
    if (resized) {
        // A new size: the whole picture again.
        surfaceWidth_ = surface->w, surfaceHeight_ = surface->h;
        wanted.assign(1, PixelRect{0, 0, width_, height_});
        columnMap_.resize(static_cast<std::size_t>(place.width));
        for (int column = 0; column < place.width; ++column) {
            columnMap_[column] = std::min(width_ - 1, static_cast<int>(column / place.scale));
        }
    }
    const SDL_PixelFormat& format = *surface->format;
    const PixelLayout layout{format.Rshift, format.Gshift, format.Bshift};
    const int pitch = surface->pitch / 4;
    const int wholeScale = static_cast<int>(place.scale);
    const bool whole = wholeScale >= 1 && wholeScale == place.scale;
    // Whenever the whole picture is placed (a new size, a window shown
    // again), the bands beside it are painted and sent too: the screen there
    // still holds whatever was shown before, the intro or the windowed game.
    std::vector<SDL_Rect> sent;
    if (resized || CoversPicture(wanted, width_, height_)) {
        sent = PaintBands(surface, {place.left, place.top, place.width, place.height});
    }
    SDL_LockSurface(surface);
    auto* origin = static_cast<std::uint32_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(place.top) * pitch + place.left;
    for (PixelRect area : wanted) {
        area.left = std::max(area.left, 0), area.top = std::max(area.top, 0);
        area.right = std::min(area.right, width_), area.bottom = std::min(area.bottom, height_);
        if (area.right <= area.left || area.bottom <= area.top) {
            continue;
        }
        if (whole) {
            ConvertWholeScale(pixels, stride, area, origin, pitch, wholeScale, layout);
        } else {
            ConvertAnyScale(pixels, stride, height_, area, origin, pitch, place.scale, columnMap_,
                            place.width, place.height, layout);
        }
        const int left = static_cast<int>(area.left * place.scale);
        const int top = static_cast<int>(area.top * place.scale);
        const int right =
            std::min(place.width, static_cast<int>(std::ceil(area.right * place.scale)));
        const int bottom =
            std::min(place.height, static_cast<int>(std::ceil(area.bottom * place.scale)));
        sent.push_back(SDL_Rect{left + place.left, top + place.top, right - left, bottom - top});
    }
    SDL_UnlockSurface(surface);
    if (!sent.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
    }
}

int PlatformWindow::ShownPixel(int x, int y) const {
    SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!surface || surface->format->BytesPerPixel != 4) {
        return -1;
    }
    const Placement place = Place(surface->w, surface->h);
    const int column = place.left + static_cast<int>(x * place.scale);
    const int row = place.top + static_cast<int>(y * place.scale);
    if (column < 0 || row < 0 || column >= surface->w || row >= surface->h) {
        return -1;
    }
    const std::uint32_t value = static_cast<const std::uint32_t*>(
        surface->pixels)[static_cast<std::ptrdiff_t>(row) * (surface->pitch / 4) + column];
    const SDL_PixelFormat& format = *surface->format;
    return static_cast<int>(((value >> format.Rshift) & 0xFF) << 16 |
                            ((value >> format.Gshift) & 0xFF) << 8 |
                            ((value >> format.Bshift) & 0xFF));
}

void PlatformWindow::SetTitle(const std::string& title) {
    if (window_) {
        SDL_SetWindowTitle(window_, title.c_str());
    }
}

void PlatformWindow::MoveTo(int x, int y, int width, int height) {
    if (!window_ || fullScreen_) {
        return;
    }
    // The window shows that much of the picture, from its top-left, at the same scale.
    width_ = width;
    height_ = height;
    surfaceWidth_ = surfaceHeight_ = 0;
    // The window manager carries out the two one after the other. Moved first,
    // the window shows its old picture at the new place for a moment, inside
    // the screen; resized first, it would show the new picture off its place,
    // and a window that grows where it stands can run past the screen's edge.
    SDL_SetWindowPosition(window_, x, y);
    SDL_SetWindowSize(window_, width * scale_, height * scale_);
}

void PlatformWindow::GetPosition(int& x, int& y) const {
    x = y = 0;
    if (window_) {
        SDL_GetWindowPosition(window_, &x, &y);
    }
}

void PlatformWindow::Minimise() {
    if (window_) {
        SDL_MinimizeWindow(window_);
    }
}

void PlatformWindow::Restore() {
    if (window_) {
        SDL_ShowWindow(window_); // also when hidden without being minimised
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }
}

bool PlatformWindow::SetFullScreen(bool on) {
    // Desktop full screen: the display mode is never changed.
    if (!window_ || SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return false;
    }
    fullScreen_ = on;
    return true;
}

bool PlatformWindow::IsForeground() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void PlatformWindow::GetScreenSize(int& width, int& height) const {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    } else {
        width = width_;
        height = height_;
    }
}

void PlatformWindow::GetCursorClientPos(int& x, int& y) const {
    int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    GetPosition(windowX, windowY);
    MapToPicture(globalX - windowX, globalY - windowY, x, y);
}

int PlatformWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 60;
}

std::string PlatformWindow::ClipboardText() {
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

bool PlatformWindow::SetClipboardText(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

void PlatformWindow::MessageBox(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s%s%s\n", title.c_str(), title.empty() ? "" : ": ", text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

void PlatformWindow::Notice(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), window_);
}

} // namespace pelloria
