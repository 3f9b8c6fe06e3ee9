#include "WindowHarness.h"

#include "engine/OEngine.h"
#include "platform/FileBytes.h"
#include "platform/KeyCodes.h"
#include "platform/VirtualPad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pelloria {
namespace {

using testing::WindowHarness;

// A window object that writes down the keys it gets and the controls clicked.
class KeyLog : public OEngine {
public:
    KeyLog(OMainWindow* window, bool padCodes) : OEngine(window, 0, 0, 800, 600), pad_(padCodes) {}
    void OnKeyDown(int key, int) override { log.push_back("down " + std::to_string(key)); }
    bool OnKeyUp(int key, int) override {
        log.push_back("up " + std::to_string(key));
        return true;
    }
    bool TakesPadCodes() const override { return pad_; }
    void OnControlClick(OClipControl* control) override {
        log.push_back("click " + std::to_string(control->id));
    }
    const OClipControl* Focused() const { return keyFocus_.Focused(); }
    std::vector<std::string> log;

private:
    bool pad_;
};

// A control of `size` pixels that counts a press and release inside it.
class Square : public OClipControl {
public:
    Square(int left, int top, int number) {
        AddFrame(std::make_unique<OBitmap>(40, 30, nullptr, 0x336699));
        x = left, y = top, id = number;
    }
    bool PressTest(int px, int py) override { return armed = Inside(px, py); }
    bool ReleaseTest(int px, int py) override { return Inside(px, py); }
};

std::string Down(int key) { return "down " + std::to_string(key); }
std::string Up(int key) { return "up " + std::to_string(key); }

TEST(KeyInput, AGamepadPluggedInWhileTheGameRunsSendsItsButtonsAndStick) {
    // The dummy window never has the focus, without which SDL holds a pad's events back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    WindowHarness harness;
    KeyLog screen(&harness.window, true);
    screen.Open(&harness.ActiveWindow());
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    harness.Frames(2); // the game opens the pad it was told of
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    harness.Frames(2);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    harness.Frames(2);
    // The stick leans left past half way, a little less (still left), back to the middle.
    for (Sint16 value : {-30000, -12000, -2000, 30000, 0}) {
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, value);
        harness.Frames(2);
    }
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
    harness.Frames(2);
    EXPECT_EQ(screen.log,
              (std::vector<std::string>{Down(kPadA), Up(kPadA), Down(kPadLeft), Up(kPadLeft),
                                        Down(kPadRight), Up(kPadRight), Down(kPadStart)}));
    SDL_JoystickDetachVirtual(device);
    harness.Frames(2);
}

TEST(KeyInput, TestPadCommandsReadOrAreRefused) {
    const auto button = [](int index, int value) {
        return PadCommand{PadCommand::kButton, index, value};
    };
    const auto axis = [](int index, int value) {
        return PadCommand{PadCommand::kAxis, index, value};
    };
    const std::pair<const char*, std::optional<PadCommand>> cases[] = {
        {"press a", button(SDL_CONTROLLER_BUTTON_A, 1)},
        {"release dpleft", button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0)},
        {"  press   start  ", button(SDL_CONTROLLER_BUTTON_START, 1)},
        {"axis leftx -32768", axis(SDL_CONTROLLER_AXIS_LEFTX, -32768)},
        {"axis lefty 32767", axis(SDL_CONTROLLER_AXIS_LEFTY, 32767)},
        {"axis leftx 32768", std::nullopt}, // out of range
        {"axis leftx", std::nullopt},
        {"axis leftx 5x", std::nullopt},
        {"axis sideways 0", std::nullopt},
        {"press z", std::nullopt},
        {"press a now", std::nullopt},
        {"tap a", std::nullopt},
        {"", std::nullopt},
        {"press", std::nullopt},
    };
    for (const auto& [line, wanted] : cases) {
        const std::optional<PadCommand> command = ParsePadCommand(line);
        ASSERT_EQ(command.has_value(), wanted.has_value()) << line;
        if (wanted) {
            EXPECT_EQ(command->kind, wanted->kind) << line;
            EXPECT_EQ(command->index, wanted->index) << line;
            EXPECT_EQ(command->value, wanted->value) << line;
        }
    }
}

TEST(KeyInput, TheTestPadPlaysTheCommandsAppendedToItsFile) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    WindowHarness harness;
    KeyLog screen(&harness.window, true);
    screen.Open(&harness.ActiveWindow());
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pelloria-pad-" + std::to_string(getpid()));
    std::filesystem::remove(file);
    // Until the file exists the pad waits for it; a half line waits for its end.
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->Start(file));
    std::ofstream(file)
        << "press a\nrelease a\nnonsense\naxis leftx -30000\naxis leftx 0\npress st";
    const std::vector<std::string> wanted{Down(kPadA), Up(kPadA), Down(kPadLeft), Up(kPadLeft)};
    const auto waitFor = [&](std::size_t count) {
        for (int i = 0; i < 100 && screen.log.size() < count; ++i) {
            harness.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    waitFor(wanted.size());
    waitFor(wanted.size() + 1); // not the half line: the wait runs out, in about a second
    EXPECT_EQ(screen.log, wanted);
    std::ofstream(file, std::ios::app) << "art\n";
    waitFor(wanted.size() + 1);
    ASSERT_EQ(screen.log.size(), wanted.size() + 1);
    EXPECT_EQ(screen.log.back(), Down(kPadStart));
    pad.reset(); // unplugged
    harness.Frames(2);
    std::string done;
    ReadFileBytes(file.string() + ".done", done);
    EXPECT_EQ(done, "6\n"); // the nonsense and the finished half line count too
    std::filesystem::remove(file);
    std::filesystem::remove(file.string() + ".done");
}

TEST(KeyInput, TabAndTheArrowsMoveAVisibleFocusAndEnterPressesIt) {
    WindowHarness harness;
    KeyLog dialog(&harness.window, false);
    Square* first = dialog.AddControl(std::make_unique<Square>(100, 100, 1));
    dialog.AddControl(std::make_unique<Square>(200, 100, 2));
    Square* hidden = dialog.AddControl(std::make_unique<Square>(300, 100, 3));
    hidden->visible = false;
    dialog.Open(&harness.ActiveWindow());
    const std::size_t sprites = dialog.Sprites().size();

    // Without a focus, Enter is the window's own key.
    harness.window.OnKeyDown(kKeyReturn, 0);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{Down(kKeyReturn)}));
    dialog.log.clear();

    harness.window.OnKeyDown(kKeyTab, 0);
    EXPECT_EQ(dialog.Focused(), first);
    EXPECT_EQ(dialog.Sprites().size(), sprites + 1); // the frame round it
    harness.window.OnKeyDown(kKeyRight, 0);
    EXPECT_EQ(dialog.Focused()->id, 2);
    harness.window.OnKeyDown(kKeyTab, 0); // round again, past the hidden one
    EXPECT_EQ(dialog.Focused(), first);
    harness.window.OnKeyDown(kKeyTab, kModShift);
    EXPECT_EQ(dialog.Focused()->id, 2);
    harness.window.OnKeyDown(kPadA, 0); // a gamepad's A is Enter here
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"click 2"}));
    EXPECT_EQ(dialog.Sprites().size(), sprites + 1);

    // A window that opens again starts without a focus.
    dialog.Close(0);
    dialog.Open(&harness.ActiveWindow());
    EXPECT_EQ(dialog.Focused(), nullptr);
}

// A window whose focus, opened from the keys, lands on a control of its choice.
class Question : public KeyLog {
public:
    using KeyLog::KeyLog;
    const OClipControl* FirstKeyFocus() const override { return preferred; }
    const OClipControl* preferred = nullptr;
};

TEST(KeyInput, AWindowOpenedFromTheKeysTakesTheFocusAndGivesItBackWhenItCloses) {
    WindowHarness harness;
    KeyLog screen(&harness.window, false);
    screen.AddControl(std::make_unique<Square>(100, 100, 1));
    Square* second = screen.AddControl(std::make_unique<Square>(200, 100, 2));
    screen.Open(&harness.ActiveWindow());
    Question dialog(&harness.window, false);
    Square* yes = dialog.AddControl(std::make_unique<Square>(300, 300, 7));
    Square* no = dialog.AddControl(std::make_unique<Square>(400, 300, 8));

    // Opened by the mouse, nobody has the focus, in it or under it.
    dialog.Open(&harness.ActiveWindow());
    EXPECT_EQ(dialog.Focused(), nullptr);
    dialog.Close(0);
    EXPECT_EQ(screen.Focused(), nullptr);

    harness.window.OnKeyDown(kKeyTab, 0);
    harness.window.OnKeyDown(kKeyTab, 0);
    ASSERT_EQ(screen.Focused(), second);
    const std::size_t framed = screen.Sprites().size();
    struct Case {
        const char* what;
        const Square* preferred;
        Square* typing; // a control that takes the typed keys as the window opens
        const Square* ringOn;
    };
    for (const Case& c : {Case{"the first control", nullptr, nullptr, yes},
                          Case{"a chosen control", no, nullptr, no},
                          Case{"the control taking the typing", nullptr, no, no}}) {
        SCOPED_TRACE(c.what);
        dialog.preferred = c.preferred;
        if (c.typing) {
            c.typing->focused = true;
        }
        dialog.Open(&harness.ActiveWindow());
        EXPECT_EQ(screen.Focused(), nullptr) << "no ring behind the window";
        EXPECT_EQ(screen.Sprites().size(), framed - 1);
        EXPECT_EQ(dialog.Focused(), c.ringOn) << "the ring in it";
        harness.window.OnKeyDown(kKeyTab, 0); // round to the other one
        harness.window.OnKeyDown(kKeyReturn, 0);
        EXPECT_EQ(dialog.log.back(), c.ringOn == yes ? "click 8" : "click 7");
        dialog.Close(0);
        EXPECT_EQ(screen.Focused(), second) << "the ring back where it was";
        EXPECT_EQ(screen.Sprites().size(), framed);
    }
    // Back in the window under it, the keys go on from there.
    harness.window.OnKeyDown(kKeyReturn, 0);
    EXPECT_EQ(screen.log, (std::vector<std::string>{"click 2"}));
}

} // namespace
} // namespace pelloria
