/*
 * Tests of window objects: sprite motion and removal during ticks, sprite ownership, the two draw
 * modes, drawing straight into the screen, keyboard focus and paste, delayed button commands,
 * particle requests, and the HTML debug log. Each test builds a WindowHarness, whose hand-moved
 * clock and pushed SDL events drive frames through the main window, then opens a Screen on the
 * harness's active-window slot. Sprites and controls are added before Open, and each test ends
 * with Close(0), so that the slot and the particle state are handed back in order.
 */
#include "WindowHarness.h"

#include "engine/OClipEdit.h"
#include "engine/OKillWindowButton.h"
#include "platform/KeyCodes.h"

namespace pelloria {
namespace {

using testing::NewClip;
using testing::WindowHarness;

// Window object that records what reaches it. OnButtonCommand appends the id of each control whose
// command fires, and OnSpriteArrived counts arrivals, so tests can check the order and timing of
// both.
class Screen : public OKillWindowButton {
public:
    explicit Screen(OMainWindow* window, int w = 200, int h = 100)
        : OKillWindowButton(window, 0, 0, w, h) {
        // Ambient balls are off so that no sparkles run in these tests;
        // DialogsSparkleAndButtonsBurst turns them back on.
        ambientBalls = false;
    }
    void OnButtonCommand(OClipControl* control) override { commands.push_back(control->id); }
    void OnSpriteArrived(OClip*) override { ++arrivals; }
    std::vector<int> commands;
    int arrivals = 0;
};

// Motion counts only whole 10 ms units of elapsed time. Tick(25) gives two units, so with vx 1 the
// sprite moves to x 2, and Tick(1000) adds only five, to x 7.
TEST(WindowObject, MotionScalesWithElapsedTimeUpToFive) {
    WindowHarness h;
    Screen screen(&h.window);
    auto* sprite = screen.AddSprite(NewClip<OClip>(4, 4, {0xFF0000}));
    sprite->vx = 1.0;
    screen.Open(&h.ActiveWindow());
    screen.Tick(9); // below the 10 ms unit: no motion
    EXPECT_EQ(sprite->x, 0.0);
    screen.Tick(25);
    EXPECT_EQ(sprite->x, 2.0);
    screen.Tick(1000); // capped at five units
    EXPECT_EQ(sprite->x, 7.0);

    sprite->vx = 0;
    // Two waypoints at speed 4. From x 7 the first is 13 px away and the second 8 px below it, so
    // ten ticks of one unit are enough to finish. The test expects one arrival for the whole path.
    sprite->path = {{20, 0, 0, 4.0}, {20, 8, 0, 4.0}};
    for (int i = 0; i < 10; ++i) {
        screen.Tick(10);
    }
    EXPECT_EQ(sprite->x, 20.0);
    EXPECT_EQ(sprite->y, 8.0);
    EXPECT_EQ(screen.arrivals, 1);
    screen.Close(0);
}

// The first sprite's lifetime runs out in this tick and it is dropped. The second, next in the
// list, must still get its move, so removing a sprite while the tick walks the list must not skip
// the following one.
TEST(WindowObject, FinishedSpritesGoInTheSameTickWithoutSkippingTheNext) {
    WindowHarness h;
    Screen screen(&h.window);
    auto* first = screen.AddSprite(NewClip<OClip>(2, 2, {0x00FF00}));
    auto* second = screen.AddSprite(NewClip<OClip>(2, 2, {0x0000FF}));
    first->lifetime = 10;
    second->vx = 1;
    screen.Open(&h.ActiveWindow());
    screen.Tick(10);
    ASSERT_EQ(screen.Sprites().size(), 1u);
    EXPECT_EQ(screen.Sprites()[0], second);
    EXPECT_EQ(second->x, 1.0); // it still moved in that tick
    screen.Close(0);
}

// A sprite taken away alive leaves its place to be redrawn and is no longer
// the window object's to destroy; a removed one is destroyed at once.
TEST(WindowObject, ReleasedSpritesLiveOnAndRemovedOnesAreDestroyed) {
    // Sets the flag it was given when it is destroyed, so the test can tell destroyed sprites from
    // ones that were only released.
    struct Watched : OClip {
        explicit Watched(bool* gone) : gone_(gone) {}
        ~Watched() override { *gone_ = true; }
        bool* gone_;
    };
    WindowHarness h;
    Screen screen(&h.window);
    bool keptGone = false, removedGone = false;
    auto kept = std::make_unique<Watched>(&keptGone);
    testing::MakeClip(kept.get(), 2, 2, {0x00FF00});
    auto removed = std::make_unique<Watched>(&removedGone);
    testing::MakeClip(removed.get(), 2, 2, {0x0000FF});
    auto* control = screen.AddControl(NewClip<OClipControl>(4, 4, {0xFF0000}));
    Watched* keptAt = screen.AddSprite(std::move(kept));
    Watched* removedAt = screen.AddSprite(std::move(removed));
    ASSERT_NE(keptAt, nullptr);
    ASSERT_NE(removedAt, nullptr);

    // ReleaseSprite hands ownership back. `back` keeps the sprite alive until the end of the test,
    // and a second release of it finds nothing.
    std::unique_ptr<OClip> back = screen.ReleaseSprite(keptAt);
    EXPECT_EQ(back.get(), keptAt);
    EXPECT_FALSE(keptGone);
    EXPECT_EQ(screen.ReleaseSprite(keptAt), nullptr); // no longer held
    screen.RemoveSprite(removedAt);
    EXPECT_TRUE(removedGone);
    // ReleaseSprite also takes a control off the controls list. `controlBack` owns it from here
    // on.
    std::unique_ptr<OClip> controlBack = screen.ReleaseSprite(control);
    EXPECT_TRUE(screen.Sprites().empty());
    EXPECT_TRUE(screen.Controls().empty());
}

TEST(WindowObject, DirtyRectanglesDrawWhatAFullRedrawDraws) {
    WindowHarness h;
    // Same scene in both modes. After the ticks, the partial picture must equal the picture that a
    // full Draw() produces.
    for (int mode : {OEngine::kEraseAndDraw, OEngine::kDirtyRectangles}) {
        Screen screen(&h.window, 120, 80);
        screen.backgroundColour = 0x203040;
        screen.drawMode = mode;
        auto mover = NewClip<OClip>(8, 8, {0xFF8000}, true);
        auto still = NewClip<OClip>(10, 10, {0x00A0FF});
        still->x = 50, still->y = 30;
        // With dirty rectangles, a backdrop larger than any of them, in two
        // colours, so that a part drawn in the wrong place shows. (Erase and
        // draw paints the background colour by design: no backdrop there.)
        ClpFile halves;
        halves.images = {testing::SolidImage(120, 40, 0x406080),
                         testing::SolidImage(120, 40, 0x806040)};
        // One sequence of two frames, one at y 0 and one at y 40. Adding frame 1 as a layer makes
        // the backdrop cover the whole 120 x 80 object in two colours.
        halves.sequences = {{{0, 0, 0, 0xFF00FF, 0, 0, 0}, {0, 40, 1, 0xFF00FF, 0, 0, 0}}};
        auto backdrop = std::make_unique<OClip>();
        ASSERT_TRUE(backdrop->LoadFromMemory(WriteClp(halves)));
        backdrop->layers.push_back(backdrop->Frames()[1].get());
        backdrop->z = 10; // drawn first
        if (mode == OEngine::kDirtyRectangles) {
            screen.AddSprite(std::move(backdrop));
        }
        // Sub-pixel motion at (3, 1) per unit for twenty units ends the mover at (60, 20). Its
        // dirty areas cross both halves of the backdrop and pass near the still sprite.
        mover->vx = 3, mover->vy = 1;
        mover->subPixel = true;
        screen.AddSprite(std::move(mover));
        screen.AddSprite(std::move(still));
        screen.Open(&h.ActiveWindow());
        for (int i = 0; i < 20; ++i) {
            screen.Tick(10);
        }
        const RgbImage partial = screen.Picture()->ToImage();
        screen.Draw();
        EXPECT_EQ(partial.pixels, screen.Picture()->ToImage().pixels) << "mode " << mode;
        // What the window shows matches the picture too.
        for (int y = 0; y < 80; y += 7) {
            // Checks every seventh pixel in both directions. This catches the window's screen
            // falling behind the object's picture without comparing all of it.
            for (int x = 0; x < 120; x += 7) {
                ASSERT_EQ(h.window.Screen().PixelAt(x, y), screen.Picture()->PixelAt(x, y));
            }
        }
        screen.Close(0);
    }
}

// A window object as large as the window draws into the screen itself, with
// no picture of its own; a smaller one over it keeps its own picture, and
// what it covered is drawn again when it closes.
TEST(WindowObject, AWholeWindowObjectDrawsStraightIntoTheScreen) {
    WindowHarness h;
    Screen screen(&h.window, 800, 600);
    screen.backgroundColour = 0x203040;
    auto* sprite = screen.AddSprite(NewClip<OClip>(10, 10, {0xFF8000}));
    sprite->x = 30, sprite->y = 20;
    // No pixel sheet is allocated when a full-window object opens: its picture shares the screen's
    // sheet.
    const std::size_t before = PixelSheet::LiveBytes();
    screen.Open(&h.ActiveWindow());
    EXPECT_EQ(PixelSheet::LiveBytes(), before);
    EXPECT_EQ(screen.Picture()->Sheet(), h.window.Screen().Sheet());
    EXPECT_EQ(h.window.Screen().PixelAt(35, 25), 0xFF8000);
    EXPECT_EQ(h.window.Screen().PixelAt(100, 100), 0x203040);

    Screen dialog(&h.window, 200, 100);
    dialog.backgroundColour = 0x00FF00;
    // The dialog at (20, 10) covers the sprite at (30, 20), so (35, 25) shows the dialog's green
    // until Close repaints what was under it.
    dialog.SetRect(20, 10, 200, 100);
    dialog.Open(&h.ActiveWindow());
    EXPECT_NE(dialog.Picture()->Sheet(), h.window.Screen().Sheet());
    EXPECT_EQ(h.window.Screen().PixelAt(35, 25), 0x00FF00);
    dialog.Close(0);
    EXPECT_EQ(h.window.Screen().PixelAt(35, 25), 0xFF8000);
    EXPECT_EQ(h.window.Screen().PixelAt(100, 100), 0x203040);
    screen.Close(0);
}

TEST(WindowObject, TabMovesTheFocusAndPastingTypes) {
    WindowHarness h;
    Screen screen(&h.window, 300, 100);
    auto* name = screen.AddControl(NewClip<OClipEdit>(100, 20, {0xFFFFFF, 0xEEEEEE, 0xDDDDDD}));
    auto* code = screen.AddControl(NewClip<OClipEdit>(100, 20, {0xFFFFFF}));
    auto* ok = screen.AddControl(NewClip<OClipButton>(40, 20, {0x00FF00, 0x008000, 0x80FF80}));
    code->y = 30, ok->y = 60;
    screen.Open(&h.ActiveWindow());
    // With nothing focused, Tab does nothing. Clicking at (10, 5) then focuses the first edit,
    // which lies at the origin.
    screen.OnKeyDown(kKeyTab, 0); // nothing focused: nothing happens
    EXPECT_FALSE(name->focused || code->focused);

    WindowHarness::Click(10, 5);
    h.Frame();
    EXPECT_TRUE(name->focused);
    WindowHarness::Type("Ann");
    h.Frame();
    EXPECT_EQ(name->Text(), "Ann");
    screen.OnKeyDown(0x09, 0);
    EXPECT_FALSE(name->focused);
    EXPECT_TRUE(code->focused);
    // A button takes no focus. It is highlighted instead and shows sequence 2, its third look.
    screen.OnKeyDown(0x09, 0); // to the button: highlighted, not focused
    EXPECT_FALSE(code->focused);
    EXPECT_FALSE(ok->focused);
    EXPECT_TRUE(ok->highlighted);
    EXPECT_EQ(ok->currentSequence, 2);

    code->SetFocus(true);
    SDL_SetClipboardText("12ab");
    // Ctrl+V types the clipboard text into the focused edit.
    screen.OnKeyDown('V', kModCtrl);
    EXPECT_EQ(code->Text(), "12ab");
    screen.Close(0);
}

// The first button is hidden at the click and its command arrives only within the next 50 frames
// of 10 ms, that is 500 ms. The second acts in the frame of its click.
TEST(WindowObject, BurstButtonsActHalfASecondAfterTheClick) {
    WindowHarness h;
    Screen screen(&h.window);
    auto* burst = screen.AddControl(NewClip<OClipButton>(40, 20, {0x00FF00}));
    burst->id = 12;
    auto* plain = screen.AddControl(NewClip<OClipButton>(40, 20, {0x0000FF}));
    plain->id = 3;
    plain->y = 50;
    screen.Open(&h.ActiveWindow());
    WindowHarness::Click(10, 10);
    h.Frame();
    EXPECT_FALSE(burst->visible);
    EXPECT_TRUE(screen.commands.empty());
    h.Frames(50);
    EXPECT_EQ(screen.commands, (std::vector<int>{12}));
    EXPECT_TRUE(burst->visible);
    WindowHarness::Click(10, 55);
    h.Frame();
    EXPECT_EQ(screen.commands, (std::vector<int>{12, 3})); // plain buttons act at once
    screen.Close(0);
}

} // namespace
} // namespace pelloria

#include "engine/DebugLog.h"
#include "engine/ParticleEffects.h"

#include <fstream>
#include <iterator>

namespace pelloria {
namespace {

// Counts the explosions a window object asks for.
class CountingParticles : public ParticleEffects {
public:
    // Packs colour and mode into one int, colour * 10 + mode, so that colour 3 with mode 5 reads
    // 35. Position and the other arguments are ignored.
    void Explode(OEngine*, int, int, int colour, ParticleMode mode, int, double, double) override {
        explosions.push_back(colour * 10 + mode);
    }
    void ClearParticles() override { ++clears; }
    void Animate(int) override {}
    bool IsBusy() const override { return false; }
    std::vector<int> explosions;
    int clears = 0;
};

TEST(WindowObject, DialogsSparkleAndButtonsBurst) {
    // Declared outside the harness scope so that it outlives the window whose context points at
    // it.
    CountingParticles particles;
    {
        WindowHarness h;
        h.window.Context().particles = &particles;
        Screen dialog(&h.window, 300, 200);
        dialog.ambientBalls = true;
        auto* button = dialog.AddControl(NewClip<OClipButton>(40, 20, {0x00FF00}));
        button->id = 23; // colour 3
        dialog.Open(&h.ActiveWindow());
        // Opening the dialog clears particles once; closing it clears them again.
        EXPECT_EQ(particles.clears, 1);
        // 1200 frames of 10 ms are twelve seconds of ambient sparkles. The test asks for at least
        // three of colour 7, mode 0.
        h.Frames(1200); // twelve seconds
        const auto sparkles =
            std::count(particles.explosions.begin(), particles.explosions.end(), 70);
        EXPECT_GE(sparkles, 3); // sparkles of colour 7, mode 0
        particles.explosions.clear();
        // Only the press is sent: the burst explosion is expected in the frame of the button-down.
        WindowHarness::Button(SDL_MOUSEBUTTONDOWN, 10, 10);
        h.Frame();
        ASSERT_FALSE(particles.explosions.empty());
        EXPECT_EQ(particles.explosions.front(), 35); // colour id - 20, mode 5
        dialog.Close(0);
        EXPECT_EQ(particles.clears, 2);
    }
}

TEST(DebugLog, WritesAnHtmlReportWithTheSystemAndTheErrorCount) {
    const auto path = std::filesystem::temp_directory_path() / "pelloria-report-test.html";
    {
        // The inner scope destroys the log before the file is read, so everything written, up to
        // the closing tag, is on disk.
        DebugLog log(path);
        log.Write("<P>level two</P>\n");
        // Written at level 1, this line must not appear, while the default-level line above does.
        log.Write("<P>level one</P>\n", 1);
        log.WriteSystemInformation();
        log.CountError();
    }
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    // rfind from position 0 tests that the text starts with the tag.
    EXPECT_EQ(text.rfind("<HTML>", 0), 0u);
    EXPECT_NE(text.find("<TITLE>Tallyworks Log file</TITLE>"), std::string::npos);
    EXPECT_NE(text.find("level two"), std::string::npos);
    EXPECT_EQ(text.find("level one"), std::string::npos);
    EXPECT_NE(text.find("Processors: "), std::string::npos);
    EXPECT_NE(text.find("Total Errors = 1"), std::string::npos);
    EXPECT_NE(text.find("</HTML>"), std::string::npos);
}

} // namespace
} // namespace pelloria
