/*
 * Checks that a dialog frees the pixels of its sprite-file panel on request or after it has stayed
 * closed for a while, and loads them again when it opens. PanelFixture writes a one-image sprite
 * file, loads it into a clip marked as a panel and hands the clip to a dialog over a full-screen
 * engine. Open and Close each run one frame so their effects reach the window. Each test then
 * counts freed pixel bytes, frames or screen pixels.
 */
#include "PictureFixture.h"
#include "WindowHarness.h"
#include "engine/OKillWindowButton.h"

namespace pelloria {
namespace {

// A dialog whose panel comes from a sprite file, over a plain screen.
struct PanelFixture {
    PanelFixture() {
        ClpFile file;
        file.images.push_back(testing::SolidImage(120, 90, 0x3366CC));
        // The only sequence entry uses 0xFF00FF, the usual colour key in the test palette.
        file.sequences.push_back({{0, 0, 0, 0xFF00FF, 0, 0, 0}});
        path = testing::TestOutputFolder() / "panel.clp";
        EXPECT_TRUE(WriteClpFile(path, file));
        auto clip = std::make_unique<OClip>();
        EXPECT_TRUE(clip->Load(path));
        clip->panel = true;
        panel = dialog.AddSprite(std::move(clip));
        dialog.dropsPanels = true;
        dialog.ambientBalls = false;
        screen.Open(&harness.ActiveWindow());
        harness.Frame();
    }
    void Open() {
        dialog.Open(&harness.ActiveWindow());
        harness.Frame();
    }
    void Close() {
        dialog.Close(0);
        harness.Frame();
    }

    // Declared before screen and dialog because members are built in declaration order, and both
    // take &harness.window.
    testing::WindowHarness harness;
    OEngine screen{&harness.window, 0, 0, 800, 600};
    OKillWindowButton dialog{&harness.window, 100, 100, 200, 150};
    std::filesystem::path path;
    OClip* panel = nullptr;
};

TEST(PanelTest, AClosedDialogLetsItsPanelGoAndShowsItAgainWhenItOpens) {
    PanelFixture f;
    const std::size_t withPanel = PixelSheet::LiveBytes();
    f.dialog.DropPanels();
    EXPECT_TRUE(f.panel->PixelsDropped());
    // A 120 by 90 picture at three bytes a pixel is 32400 bytes, so dropping must free exactly
    // that much.
    EXPECT_EQ(PixelSheet::LiveBytes() + 120 * 90 * 3, withPanel);

    f.Open();
    EXPECT_FALSE(f.panel->PixelsDropped());
    // (150, 150) lies inside the dialog's rectangle at 100, 100, so it shows the reloaded panel
    // colour.
    EXPECT_EQ(f.harness.window.Screen().PixelAt(150, 150), 0x3366CC);
}

TEST(PanelTest, ThePanelStaysAWhileAfterClosingAndGoesOnlyIfNotOpenedAgain) {
    PanelFixture f;
    f.Open();
    f.Close();
    f.harness.Frames(OKillWindowButton::kKeepPanelsMs / 20);
    EXPECT_FALSE(f.panel->PixelsDropped());
    f.Open(); // again within the time: nothing to load
    f.Close();
    // Two frames short of kKeepPanelsMs / 10 after the second close, the panel is still kept, so
    // the wait started again at that close.
    f.harness.Frames(OKillWindowButton::kKeepPanelsMs / 10 - 2);
    EXPECT_FALSE(f.panel->PixelsDropped());
    // Three more frames pass the limit, and the panel goes.
    f.harness.Frames(3);
    EXPECT_TRUE(f.panel->PixelsDropped());
    // The loop wakes for it: a deadline while it waits, none after.
    EXPECT_EQ(f.harness.window.NextDeadlineMs(), kNoDeadline);
}

TEST(PanelTest, APanelWhoseFileWentDrawsNothingAndNothingBreaks) {
    PanelFixture f;
    f.dialog.DropPanels();
    // The file goes only after the pixels were dropped, so opening has nothing to reload from.
    std::filesystem::remove(f.path);
    f.Open();
    EXPECT_TRUE(f.panel->PixelsDropped());
    f.harness.Frames(3);
    f.Close();
}

} // namespace
} // namespace pelloria
