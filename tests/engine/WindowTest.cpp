#include "WindowHarness.h"

#include "engine/OKillWindowButton.h"

namespace pelloria {
namespace {

using testing::WindowHarness;

// A window object that records what reaches it.
class Recorder : public OKillWindowButton {
public:
    Recorder(OMainWindow* window) : OKillWindowButton(window, 0, 0, 800, 600) {
        ambientBalls = false;
    }
    void Tick(int elapsed) override {
        log += "tick " + std::to_string(elapsed) + ";";
        OKillWindowButton::Tick(elapsed);
    }
    OClipControl* OnMouseMove(int x, int y) override {
        log += "move " + std::to_string(x) + ";";
        return OKillWindowButton::OnMouseMove(x, y);
    }
    void OnChildClosed(OEngine*, int result) override {
        log += "child " + std::to_string(result) + ";";
    }
    std::string log;
};

TEST(MainWindow, AMessageBurstIsDrainedBeforeTheNextFrame) {
    WindowHarness h;
    Recorder screen(&h.window);
    screen.Open(&h.ActiveWindow());
    h.Frame(); // whatever the window system sent at creation
    screen.log.clear();
    WindowHarness::MouseMove(1, 1);
    WindowHarness::MouseMove(2, 2);
    WindowHarness::MouseMove(3, 3);
    h.now += 10; // a frame is due, but the messages come first
    for (int i = 0; i < 20 && screen.log.find("tick") == std::string::npos; ++i) {
        h.window.Step();
    }
    EXPECT_EQ(screen.log, "move 1;move 2;move 3;tick 10;");
    screen.log.clear();
    h.now += 9; // not yet a frame interval
    h.window.Step();
    EXPECT_EQ(screen.log, "");
    h.now += 1;
    h.window.Step();
    EXPECT_EQ(screen.log, "tick 10;");
    screen.Close(0);
}

TEST(MainWindow, CloseRequestsAskFirstThenClose) {
    WindowHarness h;
    int asked = 0;
    struct Asking : OMainWindow {
        int* asked;
        void OnCloseRequest() override { ++*asked; } // a question would open here
    };
    // The harness window is a plain OMainWindow; drive a second one by hand.
    Asking window;
    window.asked = &asked;
    window.idleWait = false;
    window.frugal = false;
    ASSERT_TRUE(window.Create("ask", 800, 600));
    SDL_SetModState(KMOD_LALT);
    WindowHarness::Key(SDLK_F4);
    window.Step();
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window.Step());
    window.closing = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Once closing is set a request closes at once (window events may come first).
    bool open = true;
    for (int step = 0; step < 10 && open; ++step) {
        open = window.Step();
    }
    EXPECT_FALSE(open);
    EXPECT_EQ(asked, 1);
}

TEST(MainWindow, DraggingStartsOnlyOnThePanelAndTheTopStrip) {
    WindowHarness h;
    Recorder screen(&h.window);
    screen.Open(&h.ActiveWindow());
    const std::pair<int, int> starts[] = {{581, 300}, {100, 9}};
    for (auto [x, y] : starts) {
        WindowHarness::Button(SDL_MOUSEBUTTONDOWN, x, y);
        h.Frame();
        EXPECT_TRUE(h.window.dragging) << x << "," << y;
        WindowHarness::Button(SDL_MOUSEBUTTONUP, x, y);
        h.Frame();
        EXPECT_FALSE(h.window.dragging);
    }
    WindowHarness::Button(SDL_MOUSEBUTTONDOWN, 580, 10);
    h.Frame();
    EXPECT_FALSE(h.window.dragging);
    screen.Close(0);
}

TEST(MainWindow, DialogsStackAndHandTheirResultBack) {
    WindowHarness h;
    Recorder screen(&h.window);
    screen.backgroundColour = 0x102030;
    screen.Open(&h.ActiveWindow());
    Recorder dialog(&h.window);
    dialog.SetRect(200, 150, 400, 300);
    dialog.backgroundColour = 0xE0E0E0;
    dialog.Open(&h.ActiveWindow());
    EXPECT_EQ(h.ActiveWindow(), &dialog);
    EXPECT_EQ(h.window.Screen().PixelAt(400, 300), 0xE0E0E0);
    EXPECT_EQ(h.window.Screen().PixelAt(10, 10), 0x102030);
    screen.log.clear();
    h.Frames(3);
    EXPECT_EQ(screen.log, ""); // frozen under the dialog
    dialog.Close(7);
    EXPECT_EQ(h.ActiveWindow(), &screen);
    EXPECT_NE(screen.log.find("child 7;"), std::string::npos) << screen.log;
    EXPECT_EQ(h.window.Screen().PixelAt(400, 300), 0x102030);

    // A see-through one leaves the screen showing where it draws nothing.
    dialog.seeThrough = true;
    dialog.Open(&h.ActiveWindow());
    EXPECT_EQ(h.window.Screen().PixelAt(400, 300), 0x102030);
    dialog.Close(0);
    screen.Close(0);
}

// What a closing dialog uncovers reaches the screen before the loop sleeps
// until input, also when the close comes right after a picture was shown.
TEST(MainWindow, AClosedDialogIsShownBeforeTheLoopSleeps) {
    WindowHarness h;
    h.window.frugal = true;
    h.window.SetFrameInterval(1); // the fastest speed: frames far closer than refreshes
    Recorder screen(&h.window);
    screen.backgroundColour = 0x102030;
    screen.Open(&h.ActiveWindow());
    Recorder dialog(&h.window);
    dialog.SetRect(200, 150, 400, 300);
    dialog.backgroundColour = 0xE0E0E0;
    dialog.Open(&h.ActiveWindow());
    h.window.Invalidate(); // shown just now
    ASSERT_EQ(h.window.Platform().ShownPixel(400, 300), 0xE0E0E0);
    dialog.Close(0);
    for (int frame = 0; frame < 100 && !h.window.SleepsUntilInput(); ++frame) {
        h.Frame(1);
    }
    EXPECT_TRUE(h.window.SleepsUntilInput());
    EXPECT_EQ(h.window.Platform().ShownPixel(400, 300), 0x102030);
    screen.Close(0);
}

} // namespace
} // namespace pelloria
