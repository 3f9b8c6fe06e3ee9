/*
 * Checks when the intro hands over to the game. The fixture opens it over a headless window and
 * counts the calls of onEnd, whose handler closes the intro and clears the active window as the
 * game does. Input before SetLoaded must not end the intro. Afterwards a full click or a key other
 * than Shift ends it once. Left alone, it ends by itself after kShowMs.
 */
#include "engine/WindowHarness.h"
#include "screens/AWndIntro.h"

namespace pelloria {
namespace {

// The intro over a headless main window, counting how often it handed over.
struct IntroFixture {
    IntroFixture() {
        // Clearing the active window lets a test see whether the intro still receives input.
        intro.onEnd = [this] { // as the game hands over
            ++ends;
            intro.Close(0);
            harness.ActiveWindow() = nullptr;
        };
        intro.Open(&harness.ActiveWindow());
        harness.Frame();
    }
    testing::WindowHarness harness;
    // It is declared after harness, so the window it is given already exists when it is built.
    AWndIntro intro{&harness.window, nullptr, nullptr};
    int ends = 0;
};

TEST(IntroTest, InputEndsItOnlyOnceLoadingIsDone) {
    struct Case {
        const char* what;
        bool loaded;
        void (*input)();
        int ends;
    };
    const Case cases[] = {
        {"a click while loading", false, [] { testing::WindowHarness::Click(200, 200); }, 0},
        {"a key while loading", false, [] { testing::WindowHarness::Key(SDLK_SPACE); }, 0},
        {"a click", true, [] { testing::WindowHarness::Click(200, 200); }, 1},
        {"a key", true, [] { testing::WindowHarness::Key(SDLK_RETURN); }, 1},
        {"Shift alone", true, [] { testing::WindowHarness::Key(SDLK_LSHIFT); }, 0},
        {"a press not yet released", true,
         [] { testing::WindowHarness::Button(SDL_MOUSEBUTTONDOWN, 200, 200); }, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh fixture, so the input or state of one case cannot carry into the
        // next.
        IntroFixture f;
        if (c.loaded) {
            f.intro.SetLoaded();
        }
        c.input();
        f.harness.Frame();
        EXPECT_EQ(f.ends, c.ends) << c.what;
        EXPECT_EQ(f.harness.ActiveWindow() == &f.intro, c.ends == 0) << c.what;
        // Each case must be decided within one frame, long before the intro would end by itself.
        EXPECT_LT(f.intro.ElapsedMs(), AWndIntro::kShowMs) << c.what;
    }
}

TEST(IntroTest, WithoutInputItPlaysInFullAndHandsOverOnce) {
    IntroFixture f;
    f.intro.SetLoaded();
    // Taking ten milliseconds per frame, kShowMs/10 − 2 frames stay just short of the end and
    // three more pass it. If kShowMs were 3000, that is 298 frames, then 301.
    f.harness.Frames(AWndIntro::kShowMs / 10 - 2);
    EXPECT_EQ(f.ends, 0);
    f.harness.Frames(3);
    EXPECT_EQ(f.ends, 1);
    // After the handover, a later click must not fire onEnd a second time.
    testing::WindowHarness::Click(200, 200); // the intro is gone: nothing more
    f.harness.Frame();
    EXPECT_EQ(f.ends, 1);
}

} // namespace
} // namespace pelloria
