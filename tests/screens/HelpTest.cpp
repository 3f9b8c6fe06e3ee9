#include "MarkupFixture.h"
#include "screens/AWndHelp.h"
#include "screens/HelpText.h"

namespace pelloria {
namespace {

// Runs in the generated pack, where the game runs; pictures for people to
// look at still go to the test output.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        output_ = testing::TestOutputFolder();
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(PELLORIA_PACK_DIR);
    }
    void TearDown() override { std::filesystem::current_path(saved_); }
    std::filesystem::path output_;
    std::filesystem::path saved_;
};

constexpr int kBoxWidth = AWndHelp::kTextArea.right - AWndHelp::kTextArea.left;
constexpr int kBoxHeight = AWndHelp::kTextArea.bottom - AWndHelp::kTextArea.top;

TEST_F(HelpTest, TheRulesFitTheBoxWithEveryPictureFound) {
    const TextStyle style = AWndHelp::HelpStyle();
    AScrollText probe(&style, 0, 0, kBoxWidth, kBoxHeight, HelpText(), kAlignJustify, false,
                      AWndHelp::kShadowColour);
    int pictures = 0;
    for (const AScrollString& line : probe.Lines()) {
        EXPECT_LE(line.indent + line.usedWidth, kBoxWidth);
        for (const MarkupWord& word : line.words) {
            EXPECT_NE(word.text, "NO_SUCH_PICTURE");
            EXPECT_FALSE(word.text.starts_with("<")) << word.text; // a mistyped tag
            pictures += word.isPicture;
        }
        if (line.hasHanging) {
            ++pictures;
            // A picture found in the pack, not the red stand-in.
            EXPECT_GT(probe.NamedPicture(line.hanging.text)->Width(), 10) << line.hanging.text;
        }
    }
    EXPECT_GE(pictures, 10);

    // The whole text in one tall picture, to read it through.
    AScrollText whole(&style, 0, 0, kBoxWidth, probe.TextHeight(), HelpText(), kAlignJustify, true,
                      AWndHelp::kShadowColour);
    for (int top = 0, number = 1; top < probe.TextHeight(); top += 560, ++number) {
        OBitmap page(kBoxWidth + 20, 600, nullptr, 0x8CD08F);
        whole.x = 10, whole.y = 10 - top;
        whole.DrawInto(page);
        page.WritePng(output_ / ("help-text-page" + std::to_string(number) + ".png"));
    }
}

TEST_F(HelpTest, TheWindowScrollsAndCloses) {
    testing::WindowHarness harness;
    AWndHelp help(&harness.window);
    ASSERT_EQ(help.MissingFile(), "");
    bool startedGame = false;
    help.onClosedAlone = [&] { startedGame = true; };
    help.CenterInMainWindow();
    help.Open(&harness.ActiveWindow());
    harness.Frame();
    help.Picture()->WritePng(output_ / "help-window-top.png");

    // The down button steps, the wheel and the keys scroll, the end key goes
    // to the last position.
    const ATextBox::Sprites& parts = help.Box().Parts();
    const int downX = help.x + static_cast<int>(parts.down->x) + 18;
    const int downY = help.y + static_cast<int>(parts.down->y) + 18;
    harness.MouseMove(downX, downY);
    harness.Click(downX, downY);
    harness.Frame();
    EXPECT_EQ(help.Box().Position(), help.Box().pixelStep);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1; // one notch towards the player, through the main window
    harness.Push(wheel);
    harness.Frame();
    EXPECT_EQ(help.Box().Position(), 2 * help.Box().pixelStep);
    const double thumbBefore = parts.thumb->y;
    help.OnKeyDown(0x22, 0); // page down
    EXPECT_GT(parts.thumb->y, thumbBefore);
    harness.Frame();
    help.Picture()->WritePng(output_ / "help-window-scrolled.png");
    help.OnKeyDown(0x23, 0); // end
    EXPECT_EQ(help.Box().Position(), help.Box().MaxPosition());
    harness.Frame();
    help.Picture()->WritePng(output_ / "help-window-end.png");

    // Dragging the thumb back to the top.
    const int thumbX = help.x + static_cast<int>(parts.thumb->x) + 18;
    const int thumbY = help.y + static_cast<int>(parts.thumb->y) + 18;
    harness.Button(SDL_MOUSEBUTTONDOWN, thumbX, thumbY);
    harness.Frame();
    EXPECT_FALSE(harness.window.dragging) << "the thumb, not the window, follows the mouse";
    harness.MouseMove(thumbX, 0);
    harness.Button(SDL_MOUSEBUTTONUP, thumbX, 0);
    harness.Frame();
    EXPECT_EQ(help.Box().Position(), 0);

    // The close button bursts, then closes; alone, the game begins.
    const int closeX = help.x + 300;
    const int closeY = help.y + AWndHelp::kHeight - 30;
    harness.MouseMove(closeX, closeY);
    harness.Click(closeX, closeY);
    harness.Frames(60);
    EXPECT_EQ(help.Picture(), nullptr); // closed
    EXPECT_TRUE(startedGame);
}

// A screen with a ball that rolls right as long as the screen is ticked.
class RollingScreen : public OEngine {
public:
    explicit RollingScreen(OMainWindow* window) : OEngine(window, 0, 0, 800, 600) {
        backgroundColour = 0x102030;
        auto ball = std::make_unique<OClip>();
        auto picture = std::make_unique<OBitmap>(20, 20, nullptr, 0xE0C020);
        picture->Fill();
        ball->AddFrame(std::move(picture));
        ball->x = 10, ball->y = 10, ball->vx = 2;
        ball_ = AddSprite(std::move(ball));
    }
    bool IsBusy() const override { return true; }
    double BallX() const { return ball_->x; }

private:
    OClip* ball_;
};

TEST_F(HelpTest, AtTheFirstStartTheGameUnderTheHelpPlaysOnAndTheHelpStaysOverIt) {
    for (const bool plays : {false, true}) {
        SCOPED_TRACE(plays ? "over the first start's demonstration" : "opened from its button");
        testing::WindowHarness harness;
        RollingScreen screen(&harness.window);
        screen.Open(&harness.ActiveWindow());
        harness.Frames(2);
        AWndHelp help(&harness.window);
        help.CenterInMainWindow();
        help.underPlays = plays;
        help.Open(&harness.ActiveWindow());
        harness.Frame();
        const double before = screen.BallX();
        harness.Frames(30);
        if (!plays) {
            EXPECT_EQ(screen.BallX(), before) << "every window stops the game under it";
            continue;
        }
        EXPECT_GT(screen.BallX(), before + 30);
        const OBitmap& shown = harness.window.Screen();
        const int ballX = static_cast<int>(screen.BallX()) + 10;
        EXPECT_EQ(shown.PixelAt(ballX, 20), 0xE0C020) << "the ball where it rolled to";
        for (const auto& [px, py] : {std::pair{300, 250}, {150, 100}, {450, 400}}) {
            EXPECT_EQ(shown.PixelAt(help.x + px, help.y + py), help.Picture()->PixelAt(px, py))
                << "the help over it at " << px << "," << py;
        }
        // Closed and opened again from the screen's button, the help stops the game.
        help.Close(0);
        help.Open(&harness.ActiveWindow());
        harness.Frame();
        const double again = screen.BallX();
        harness.Frames(10);
        EXPECT_EQ(screen.BallX(), again);
        help.Close(0);
    }
}

} // namespace
} // namespace pelloria
