#include "engine/OWindow.h"

#include "engine/TextStyleScope.h"
#include "platform/Clock.h"
#include "platform/ExitSignals.h"
#include "platform/KeyCodes.h"
#include "platform/Luminance.h"
#include "platform/PngCodec.h"
#include "platform/Translate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pelloria {

namespace {

bool SamePixels(const OBitmap& a, const OBitmap& b) {
    const auto size = static_cast<std::size_t>(a.Stride()) * a.Height();
    return a.Stride() == b.Stride() && a.Height() == b.Height() &&
           std::equal(a.PixelPointer(), a.PixelPointer() + size, b.PixelPointer());
}

// An idle window still looks this often whether a signal asked it to end,
// should the signal's own wake-up event not have reached it.
constexpr int kLongestIdleWaitMs = 5000;

void WriteFrame(const OBitmap& screen, const std::filesystem::path& path) {
    // Every frame of a run: quick to write rather than small.
    RgbaImage image{screen.Width(), screen.Height(), {}};
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* pixel =
            screen.PixelPointer() + static_cast<std::size_t>(y) * screen.Stride();
        for (int x = 0; x < image.width; ++x, pixel += 3) {
            image.pixels.insert(image.pixels.end(), {pixel[2], pixel[1], pixel[0], 255});
        }
    }
    WritePngQuickly(path, image);
}

// A frame's luminance in squares of 8 pixels, after its time: all a flash
// count needs, at a hundredth of the cost of a picture file.
void WriteLuminance(const OBitmap& screen, std::uint32_t ms, std::ofstream& file) {
    const LuminanceCells cells = CellLuminance(screen.PixelPointer(), screen.Width(),
                                               screen.Height(), screen.Stride(), {3, 2, 1, 0});
    const std::uint32_t head[] = {ms, static_cast<std::uint32_t>(cells.columns),
                                  static_cast<std::uint32_t>(cells.rows)};
    file.write(reinterpret_cast<const char*>(head), sizeof head);
    file.write(reinterpret_cast<const char*>(cells.values.data()),
               static_cast<std::streamsize>(cells.values.size() * sizeof(float)));
}
} // namespace

OWindow::OWindow() : screen_(std::make_unique<OBitmap>(800, 600, nullptr, 0)) {
    if (const char* folder = std::getenv("PELLORIA_FRAMES_DIR")) {
        framesFolder_ = folder;
        std::error_code error;
        std::filesystem::create_directories(framesFolder_, error);
    }
    if (const char* file = std::getenv("PELLORIA_FRAMES_LUMINANCE")) {
        luminanceFile_ = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
    }
    if (const char* from = std::getenv("PELLORIA_FRAMES_FROM_MS")) {
        framesFromMs_ = static_cast<std::uint32_t>(std::strtoul(from, nullptr, 10));
    }
    const char* showTime = std::getenv("PELLORIA_SHOW_FRAME_TIME");
    showFrameTime_ = showTime && *showTime && *showTime != '0';
    const char* checkIdle = std::getenv("PELLORIA_CHECK_IDLE");
    checkIdle_ = checkIdle && *checkIdle && *checkIdle != '0';
    const char* skipDrawing = std::getenv("PELLORIA_SKIP_DRAWING");
    const char* checkDirty = std::getenv("PELLORIA_CHECK_DIRTY");
    const bool looked = checkIdle_ || !framesFolder_.empty() || luminanceFile_ || showFrameTime_ ||
                        (checkDirty && *checkDirty && *checkDirty != '0');
    skipDrawing_ = !looked && skipDrawing && *skipDrawing && *skipDrawing != '0';
}

OWindow::~OWindow() = default;

void OWindow::OnCloseRequest() {
    closing = true;
    Close();
}

void OWindow::Show(bool restore) {
    if (restore) {
        platform_.Restore();
    } else {
        platform_.Minimise();
    }
}

bool OWindow::Create(const std::string& windowCaption, int clientWidth, int clientHeight) {
    width = clientWidth > 0 ? clientWidth : width;
    height = clientHeight > 0 ? clientHeight : height;
    screen_ = std::make_unique<OBitmap>(width, height, nullptr, backgroundColour);
    screen_->Label("the window's screen");
    if (!platform_.Create(windowCaption, width, height)) {
        PlatformWindow::MessageBox(Tr("Error"), Tr("Can't create window"));
        return false;
    }
    if (const char* padCommands = std::getenv("PELLORIA_VIRTUAL_PAD");
        padCommands && *padCommands) {
        testPad_ = std::make_unique<VirtualPad>();
        if (!testPad_->Start(padCommands)) {
            testPad_.reset();
        }
    }
    caption = windowCaption;
    platform_.GetPosition(x, y);
    presentInterval_ = std::max(1, 1000 / platform_.RefreshRate() - 1);
    if (!OnCreate()) {
        OnDestroy();
        return false;
    }
    return true;
}

void OWindow::ShowAndUpdate() {
    platform_.Restore();
    OnPaint();
    Present();
}

int OWindow::Run() {
    lastFrameTime = TimeMs();
    running_ = true;
    while (Step()) {
    }
    OnDestroy();
    return 0;
}

bool OWindow::Step() {
    if (!running_) {
        lastFrameTime = TimeMs();
        running_ = true;
    }
    if (ExitSignalCaught() != 0 && !quit_) {
        // Asked from outside: no question; the run ends as a close does (the
        // report gets the system's description) and saves.
        closing = true;
        OnCloseRequest();
        quit_ = true;
    }
    if (TakeShowRequest() && !headless) {
        platform_.Restore(); // a second start of the game asks for it
    }
    WindowMessage message;
    if (!quit_ && platform_.Poll(message)) {
        Dispatch(message); // a burst of messages is drained before the next frame
        inputSinceFrame_ = true;
        Present();
        return !quit_;
    }
    if (quit_) {
        return false;
    }
    const bool idle = SleepsUntilInput();
    const int deadline = idle ? std::max(NextDeadlineMs(), frameInterval) : frameInterval;
    const bool sleeps = frugal && !headless && platform_.IsOpen();
    if (sleeps && idle && deadline == kNoDeadline) {
        // Nothing counts time now: sleep until input, and start again
        // afterwards as if the last frame had just been.
        platform_.WaitForMessage(kLongestIdleWaitMs);
        lastFrameTime = TimeMs() - static_cast<std::uint32_t>(frameInterval);
        return !quit_;
    }
    // Wait for input, but never past the time the next frame (or a timer) is due. Without the
    // idle wait the loop still gives the processor back, a millisecond at a time: spinning would
    // burn a core. Only a timer's wait keeps the time slept: the timers count it.
    const int due = sleeps ? deadline : frameInterval;
    const int sinceLast = static_cast<int>(TimeMs() - lastFrameTime);
    if (!headless && sinceLast < due) {
        platform_.WaitForMessage(idleWait || due > frameInterval ? due - sinceLast : 1);
    }
    const int nowSince = static_cast<int>(TimeMs() - lastFrameTime);
    if (nowSince >= due) {
        if (checkIdle_ && headless && idle && nowSince < deadline) {
            CheckIdleFrame();
        } else {
            RunFrame();
        }
    }
    Present();
    return !quit_;
}

bool OWindow::SleepsUntilInput() const {
    // A change drawn between two refreshes (a dialog that closed, say) must
    // still reach the screen: the loop goes on until it has.
    return !inputSinceFrame_ && !NeedsFrame() && changed_.IsEmpty();
}

void OWindow::RunFrame() {
    const std::uint32_t now = TimeMs();
    lastElapsed_ = static_cast<int>(now - lastFrameTime);
    lastFrameTime = now;
    inputSinceFrame_ = false;
    OnFrame(lastElapsed_);
}

void OWindow::CheckIdleFrame() {
    // A window would sleep here: it must show all that was drawn.
    if (shown_ && !SamePixels(*shown_, *screen_)) {
        std::fprintf(stderr,
                     "idle check: the loop would sleep before a change reached the screen\n");
        std::abort();
    }
    const OBitmap before = *screen_;
    RunFrame();
    if (!SamePixels(before, *screen_)) {
        std::fprintf(stderr, "idle check: a frame the loop would have slept through changed the "
                             "screen\n");
        std::abort();
    }
}

void OWindow::Dispatch(const WindowMessage& message) {
    const int key = message.key;
    const int mods = message.modifiers;
    switch (message.type) {
    case WindowMessage::kCloseRequest:
        if (closing) {
            quit_ = true;
        } else {
            OnCloseRequest();
        }
        break;
    case WindowMessage::kKeyDown:
        // Alt combinations are the system's keys: only Alt itself and
        // Alt+F4 reach the game.
        if ((mods & kModAlt) && key == kKeyF4) {
            Close();
        } else if (!(mods & kModAlt) || key == kKeyAlt) {
            OnKeyDown(key, mods);
        }
        break;
    case WindowMessage::kKeyUp:
        if (!(mods & kModAlt) || key == kKeyAlt) {
            OnKeyUp(key, mods);
        }
        break;
    case WindowMessage::kChar: OnChar(static_cast<signed char>(key), mods); break;
    case WindowMessage::kMouseMove: OnMouseMove(message.x, message.y); break;
    case WindowMessage::kLButtonDown: OnLButtonDown(message.x, message.y); break;
    case WindowMessage::kLButtonUp: OnLButtonUp(message.x, message.y); break;
    case WindowMessage::kLButtonDblClk: OnLButtonDblClk(message.x, message.y); break;
    case WindowMessage::kRButtonDown: OnRButtonDown(message.x, message.y); break;
    case WindowMessage::kRButtonUp: OnRButtonUp(message.x, message.y); break;
    case WindowMessage::kMouseWheel: OnMouseWheel(message.x, message.y, message.wheelDelta); break;
    case WindowMessage::kActivate: OnActivate(); break;
    case WindowMessage::kPaint:
        OnPaint();
        changed_.Add(PixelRect{0, 0, width, height});
        break;
    default: break;
    }
}

void OWindow::MoveTo(int newX, int newY, int newWidth, int newHeight) {
    if (platform_.IsFullScreen()) {
        return;
    }
    x = newX;
    y = newY;
    width = newWidth != 0 ? newWidth : width;
    height = newHeight != 0 ? newHeight : height;
    platform_.MoveTo(x, y, width, height);
}

void OWindow::CentreOnScreen(int newWidth, int newHeight) {
    int screenWidth = 0, screenHeight = 0;
    GetScreenSize(screenWidth, screenHeight);
    MoveTo((screenWidth - newWidth * Scale()) / 2, (screenHeight - newHeight * Scale()) / 2,
           newWidth, newHeight);
}

void OWindow::SetCaption(const std::string& text) {
    caption = text;
    platform_.SetTitle(caption);
}

void OWindow::GetScreenSize(int& screenWidth, int& screenHeight) const {
    platform_.GetScreenSize(screenWidth, screenHeight);
}

void OWindow::GetCursorClientPos(int& cursorX, int& cursorY) const {
    platform_.GetCursorClientPos(cursorX, cursorY);
}

bool OWindow::IsForeground() const { return headless || platform_.IsForeground(); }

void OWindow::Notice(const std::string& title, const std::string& text) {
    if (headless) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    } else {
        platform_.Notice(title, text);
    }
}

void OWindow::Close() {
    if (closing) {
        quit_ = true;
    } else {
        OnCloseRequest();
    }
}

bool OWindow::EnterFullScreen() {
    return platform_.IsFullScreen() || platform_.SetFullScreen(true);
}

void OWindow::LeaveFullScreen() {
    platform_.SetFullScreen(false);
    platform_.MoveTo(x, y, width, height);
}

std::unique_ptr<OBitmap> OWindow::ScreenPicture(int atX, int atY, int pictureWidth,
                                                int pictureHeight) const {
    if (atX != 0 || atY != 0 || pictureWidth != screen_->Width() ||
        pictureHeight != screen_->Height() || !screen_->HasPixels() || showFrameTime_) {
        return nullptr;
    }
    return std::make_unique<OBitmap>(*screen_);
}

void OWindow::Blit(const OBitmap& bitmap, int atX, int atY, const PixelRect* rect) {
    PixelRect source = rect ? *rect : PixelRect{0, 0, bitmap.Width(), bitmap.Height()};
    // A picture that is the screen itself is there already.
    const bool isScreen = bitmap.Sheet() == screen_->Sheet() && atX == 0 && atY == 0 &&
                          bitmap.OriginX() == screen_->OriginX();
    if (!isScreen) {
        screen_->CopyFrom(bitmap, atX + source.left, atY + source.top, &source);
    }
    changed_.Add(
        PixelRect{atX + source.left, atY + source.top, atX + source.right, atY + source.bottom});
}

bool OWindow::ShowsNextFrame() const {
    if (headless) {
        return !skipDrawing_;
    }
    return !frugal || !platform_.IsOpen() ||
           static_cast<int>(TimeMs() - lastPresent_) >= presentInterval_;
}

void OWindow::Invalidate(const PixelRect*) {
    OnPaint();
    changed_.Add(PixelRect{0, 0, width, height});
    lastPresent_ = TimeMs() - static_cast<std::uint32_t>(presentInterval_);
    Present();
}

void OWindow::DebugOverlays() {
    if (showFrameTime_) {
        char text[32];
        std::snprintf(text, sizeof text, " %d ms ", lastElapsed_);
        TextStyleScope scope;
        scope.Style().textColour = 0xFFFF00;
        scope.Style().backgroundColour = 0x000000;
        scope.Style().points = 9;
        screen_->DrawText(text, 2, 2);
    }
    if (!framesFolder_.empty() && TimeMs() >= framesFromMs_) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", framesWritten_++);
        WriteFrame(*screen_, std::filesystem::path(framesFolder_) / name);
        // When each was shown: a frame stays until the next one.
        std::ofstream(std::filesystem::path(framesFolder_) / "frames.txt", std::ios::app)
            << name << ' ' << TimeMs() << '\n';
    }
    if (luminanceFile_ && TimeMs() >= framesFromMs_) {
        WriteLuminance(*screen_, TimeMs(), *luminanceFile_);
    }
}

void OWindow::Present() {
    // At most once per display refresh: more would never be seen.
    if (changed_.IsEmpty() || static_cast<int>(TimeMs() - lastPresent_) < presentInterval_) {
        return;
    }
    lastPresent_ = TimeMs();
    DebugOverlays();
    if (showFrameTime_) {
        changed_.Add(PixelRect{0, 0, width, height});
    }
    if (headless) {
        if (checkIdle_) { // what a window would show, for the idle check
            if (!shown_) {
                shown_ = std::make_unique<OBitmap>(screen_->Width(), screen_->Height(), nullptr, 0);
                shown_->Label("the idle check's copy of the screen");
            }
            for (const PixelRect& rect : changed_.Rectangles()) {
                shown_->CopyFrom(*screen_, rect.left, rect.top, &rect);
            }
        }
        changed_.Clear(); // nobody looks at the window
        return;
    }
    platform_.Present(screen_->PixelPointer(), screen_->Stride(), changed_.Rectangles());
    changed_.Clear();
}

} // namespace pelloria
