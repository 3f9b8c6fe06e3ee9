/*
 * Tests the single-switch mode. OneSwitch tells a short press from a hold by the time ticked while
 * the switch is down. Once switched on in the harness window, it turns Space, Return, the mouse
 * button and a pad's A into switch presses, while a scan moves the key focus over the controls at
 * a set pace. SwitchLog records what reaches the window, so each test compares the whole sequence;
 * the switch is turned on after the window opens.
 */
#include "WindowHarness.h"

#include "engine/EnterField.h"
#include "engine/OEngine.h"
#include "engine/OneSwitch.h"
#include "platform/KeyCodes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelloria {
namespace {

using testing::WindowHarness;

// A window object that writes down what reaches it: keys, characters,
// clicks on its controls, and the switch's presses and holds.
class SwitchLog : public OEngine {
public:
    explicit SwitchLog(OMainWindow* window) : OEngine(window, 0, 0, 800, 600) {}
    void OnKeyDown(int key, int) override { log.push_back("key " + std::to_string(key)); }
    void OnChar(int ch, int) override { log.push_back("char " + std::to_string(ch)); }
    void OnControlClick(OClipControl* control) override {
        log.push_back("click " + std::to_string(control->id));
    }
    // Logs first, then leaves the press to OEngine, whose handling clicks the focused control in
    // the scan test.
    void OnSwitchPress() override {
        log.push_back("press");
        OEngine::OnSwitchPress();
    }
    // Logs without calling OEngine, so a hold does nothing else here.
    void OnSwitchHold() override { log.push_back("hold"); }
    // These expose keyFocus_ so the tests can read the scan's focus and drive it directly.
    const OClipControl* Focused() const { return keyFocus_.Focused(); }
    KeyFocus& Focus() { return keyFocus_; }
    std::vector<std::string> log;
};

class Square : public OClipControl {
public:
    Square(int left, int number) {
        AddFrame(std::make_unique<OBitmap>(40, 30, nullptr, 0x336699));
        x = left, y = 100, id = number;
    }
    // A press inside arms the square, and a release inside completes its click.
    bool PressTest(int px, int py) override { return armed = Inside(px, py); }
    bool ReleaseTest(int px, int py) override { return Inside(px, py); }
};

// A field that takes typing, which the scan passes by.
class Field : public OClipControl, public EnterField {
public:
    explicit Field(int left) {
        AddFrame(std::make_unique<OBitmap>(80, 20, nullptr, 0xFFFFFF));
        x = left, y = 100;
    }
};

TEST(OneSwitch, APressIsShorterThanAHoldAndRepeatsChangeNothing) {
    const struct {
        std::vector<int> downMs; // how long each Down is followed by ticks before Up
        std::vector<bool> presses;
        int holds;
    } cases[] = {
        {{10}, {true}, 0},
        {{OneSwitch::kHoldMs - 10}, {true}, 0},
        {{OneSwitch::kHoldMs}, {false}, 1},
        {{3 * OneSwitch::kHoldMs}, {false}, 1}, // told once however long
        {{10, OneSwitch::kHoldMs + 10, 10}, {true, false, true}, 1},
    };
    // Each case gets a fresh switch, and ticks of 10 ms follow every Down. So kHoldMs - 10 stays a
    // press, while exactly kHoldMs reaches the hold, which Tick reports once.
    for (const auto& c : cases) {
        OneSwitch oneSwitch;
        oneSwitch.SetOn(true, OneSwitch::kFast);
        std::vector<bool> presses;
        int holds = 0;
        for (int ms : c.downMs) {
            oneSwitch.Down();
            for (int t = 0; t < ms; t += 10) {
                // Repeats between ticks leave the timing alone, as the cases' counts show.
                oneSwitch.Down(); // a held key's repeats
                holds += oneSwitch.Tick(10);
            }
            presses.push_back(oneSwitch.Up());
        }
        EXPECT_EQ(presses, c.presses) << c.downMs.front();
        EXPECT_EQ(holds, c.holds) << c.downMs.front();
    }
    OneSwitch oneSwitch;
    EXPECT_FALSE(oneSwitch.Up()); // a release without its press (the one that opened the window)
}

TEST(OneSwitch, ItsKeysAndTheMouseButtonAreTheSwitchAloneAndOtherKeysStillWork) {
    WindowHarness harness;
    SwitchLog screen(&harness.window);
    screen.AddControl(std::make_unique<Square>(100, 1));
    screen.Open(&harness.ActiveWindow());
    harness.window.oneSwitch.SetOn(true, OneSwitch::kFast);
    for (SDL_Keycode key : {SDLK_SPACE, SDLK_RETURN}) {
        WindowHarness::Key(key);
        WindowHarness::Key(key, SDL_KEYUP);
    }
    WindowHarness::Type(" \r"); // the switch's keys type nothing
    WindowHarness::Button(SDL_MOUSEBUTTONDOWN, 120, 110);
    WindowHarness::Button(SDL_MOUSEBUTTONUP, 120, 110); // over a control, yet no click
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    WindowHarness::Push(pad);
    pad.type = SDL_CONTROLLERBUTTONUP;
    WindowHarness::Push(pad);
    WindowHarness::Key(SDLK_ESCAPE);
    // One frame handles every event queued above.
    harness.Frame();
    // Four presses come from Space, Return, the mouse and the pad; Escape, outside the switch,
    // arrives both as a key and as a character.
    EXPECT_EQ(screen.log, (std::vector<std::string>{"press", "press", "press", "press",
                                                    "key " + std::to_string(kKeyEscape),
                                                    "char " + std::to_string(kKeyEscape)}));

    // Off, they are what they were.
    screen.log.clear();
    // Switched off, Space is an ordinary key, and the click at (120,110), inside the square,
    // reaches it.
    harness.window.oneSwitch.SetOn(false, OneSwitch::kFast);
    WindowHarness::Key(SDLK_SPACE);
    WindowHarness::Click(120, 110);
    harness.Frame();
    EXPECT_EQ(screen.log,
              (std::vector<std::string>{"key " + std::to_string(kKeySpace), "click 1"}));
}

TEST(OneSwitch, TheFocusMovesOnAtThePacePastTypingFieldsAndAPressChooses) {
    WindowHarness harness;
    SwitchLog screen(&harness.window);
    screen.AddControl(std::make_unique<Square>(100, 1));
    screen.AddControl(std::make_unique<Field>(200));
    OClipControl* second = screen.AddControl(std::make_unique<Square>(300, 2));
    screen.Open(&harness.ActiveWindow());
    harness.window.oneSwitch.SetOn(true, OneSwitch::kFast);
    // One scan step in ms; the loop below watches three of them in 10 ms frames.
    const int step = harness.window.oneSwitch.ScanStepMs();
    std::vector<int> seen;
    // Each change of focus is noted once, so the list reads the order of stops, with 0 for no
    // focus.
    for (int ms = 0; ms <= 3 * step; ms += 10) {
        harness.Frame(10);
        const OClipControl* focused = screen.Focused();
        const int id = focused ? focused->id : 0;
        if (seen.empty() || seen.back() != id) {
            seen.push_back(id);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 1})); // round again, never on the field
    while (screen.Focused() != second) {
        harness.Frame(10);
    }
    // Pressing and releasing on the focused square give the switch press and then its click.
    WindowHarness::Key(SDLK_SPACE);
    WindowHarness::Key(SDLK_SPACE, SDL_KEYUP);
    harness.Frame();
    EXPECT_EQ(screen.log, (std::vector<std::string>{"press", "click 2"}));

    // A hold reaches the window once, and its release presses nothing.
    screen.log.clear();
    WindowHarness::Key(SDLK_SPACE);
    harness.Frames(OneSwitch::kHoldMs / 10 + 5);
    WindowHarness::Key(SDLK_SPACE, SDL_KEYUP);
    harness.Frame();
    EXPECT_EQ(screen.log, (std::vector<std::string>{"hold"}));

    // Without going round, the step past the last control leaves the focus nowhere.
    KeyFocus& focus = screen.Focus();
    // Enter puts the focus on the last square; one whole step later, Scan returns true and the
    // focus is gone.
    focus.Enter(second);
    EXPECT_TRUE(focus.Scan(step, step, false));
    EXPECT_EQ(screen.Focused(), nullptr);
}

} // namespace
} // namespace pelloria
