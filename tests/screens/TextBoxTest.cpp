/*
 * Tests the scrolling text box against one fixed layout. The box has a 300 x 200 text area, and
 * its position is clamped to what still fills that area, counted in pixels or in whole lines. A
 * thumb moves on its track in proportion to the position and sets the position when dragged. Each
 * test builds its own host and box.
 */
#include "MarkupFixture.h"
#include "screens/ATextBox.h"

namespace pelloria {
namespace {

using testing::PlainStyle;

// Each line ends in a break, so the laid-out text holds one more line, an empty one: 40 gives 41.
std::string Numbered(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += "Line " + std::to_string(i) + "<br>";
    }
    return text;
}

// A host window object with a box of 300 x 200 at (10, 20), its thumb 20
// high on a track from y 20 to 220.
struct BoxFixture {
    // All four parts stand at x 320, right of the text area that ends at x 310; the 20-high thumb
    // has 180 pixels of travel on its track.
    explicit BoxFixture(ATextBox::ScrollMode mode, int lines = 40) : host(nullptr, 0, 0, 400, 300) {
        ATextBox::OwnedSprites sprites;
        sprites.up = testing::NewClip<OClipButton>(20, 20, {0x00FF00, 0x008000, 0x80FF80});
        sprites.down = testing::NewClip<OClipButton>(20, 20, {0x00FF00, 0x008000, 0x80FF80});
        sprites.thumb = testing::NewClip<OClip>(20, 20, {0xFF0000});
        sprites.track = testing::NewClip<OClip>(20, 200, {0x808080});
        sprites.up->x = 320, sprites.up->y = 0;
        sprites.down->x = 320, sprites.down->y = 230;
        sprites.track->x = sprites.thumb->x = 320;
        sprites.track->y = 20;
        const TextStyle style = PlainStyle();
        box = std::make_unique<ATextBox>(host, std::move(sprites), PixelRect{10, 20, 310, 220},
                                         &style, Numbered(lines), mode, kAlignLeft);
    }
    OEngine host;
    std::unique_ptr<ATextBox> box;
};

TEST(TextBoxTest, PositionsAreClampedToWhatStillFillsTheBox) {
    BoxFixture pixels(ATextBox::kByPixels);
    AScrollText& text = pixels.box->Text();
    EXPECT_EQ(pixels.box->MaxPosition(), text.TextHeight() - 200);
    pixels.box->SetPosition(-5);
    EXPECT_EQ(pixels.box->Position(), 0);
    pixels.box->SetPosition(100000);
    EXPECT_EQ(pixels.box->Position(), text.TextHeight() - 200);

    BoxFixture lines(ATextBox::kByLines);
    const int lineHeight = lines.box->Text().Lines()[0].height;
    // 41 lines (the last one empty, after the final break); 200 / height fit.
    const int count = static_cast<int>(lines.box->Text().Lines().size());
    EXPECT_EQ(lines.box->MaxPosition(), count - 200 / lineHeight);
    lines.box->SetPosition(1000);
    EXPECT_EQ(lines.box->Position(), lines.box->MaxPosition());

    BoxFixture few(ATextBox::kByLines, 3);
    // Four laid-out lines fit in the box, so there is nowhere to scroll and a step stays at 0.
    EXPECT_EQ(few.box->MaxPosition(), 0);
    few.box->Step(1);
    EXPECT_EQ(few.box->Position(), 0);
}

TEST(TextBoxTest, TheThumbMovesInProportionAndDraggingItScrolls) {
    BoxFixture fixture(ATextBox::kByPixels);
    ATextBox& box = *fixture.box;
    OClip* thumb = box.Parts().thumb;
    EXPECT_EQ(thumb->y, 20);
    const int largest = box.MaxPosition();
    box.SetPosition(largest / 2);
    // The thumb's top is 20 + position * 180 / largest, which gives 200 at the largest position.
    EXPECT_EQ(thumb->y, 20 + (largest / 2) * 180 / largest);
    box.SetPosition(largest);
    EXPECT_EQ(thumb->y, 200);

    // Buttons step by the pixel step.
    box.SetPosition(0);
    EXPECT_TRUE(box.OnControlClick(box.Parts().down));
    EXPECT_EQ(box.Position(), box.pixelStep);
    EXPECT_TRUE(box.OnControlClick(box.Parts().up));
    EXPECT_EQ(box.Position(), 0);

    // Grab the thumb 5 pixels below its top, drag it half way, then past the end.
    EXPECT_FALSE(box.OnLButtonDown(100, 100));
    ASSERT_TRUE(box.OnLButtonDown(325, 25));
    EXPECT_TRUE(box.OnMouseMove(325, 25 + 90));
    EXPECT_EQ(thumb->y, 110);
    // A thumb top of 110 is 90 of 180 pixels down the track; the expected position is 90 * largest
    // / 180, rounded to nearest by adding 90 first.
    EXPECT_EQ(box.Position(), (90 * largest + 90) / 180);
    // Releasing far below the track clamps to the end, and it ends the drag, so later moves are
    // not taken.
    EXPECT_TRUE(box.OnLButtonUp(325, 1000));
    EXPECT_EQ(box.Position(), largest);
    EXPECT_EQ(thumb->y, 200);
    EXPECT_FALSE(box.OnMouseMove(325, 25));
}

TEST(TextBoxTest, LineModeShowsWholeLinesFromThePosition) {
    BoxFixture fixture(ATextBox::kByLines);
    ATextBox& box = *fixture.box;
    box.SetPosition(3);
    const OBitmap& picture = box.Text().Picture();
    const int lineHeight = box.Text().Lines()[0].height;
    const int shown = 200 / lineHeight;
    // The rows below the last whole line are see-through.
    for (int y = shown * lineHeight; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            ASSERT_EQ(picture.Mask()[y * 300 + x], 255) << x << "," << y;
        }
    }
    testing::WriteShown(box.Text(), 0xF0F0E0, "textbox-lines-from-3");
}

} // namespace
} // namespace pelloria
