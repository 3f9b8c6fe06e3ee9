/*
 * Tests text measuring and drawing on OBitmap, and TextStyleScope, which changes the shared text
 * style. The fixture holds a TextStyleScope, and its Style() edits the shared style that
 * TextExtent and DrawText then use. The scope test copies SharedTextStyle first, then checks that
 * nested scopes change it inside and put each earlier value back when they end. The drawing test
 * counts pure-colour, blended and outside pixels against the measured extent. It also leaves a
 * sample PNG for a person to look at.
 */
#include "PictureFixture.h"

#include "engine/TextStyleScope.h"

namespace pelloria {
namespace {

// Changes the shared style for one test, and restores it after.
class TextTest : public ::testing::Test {
protected:
    TextStyle& Style() { return scope_.Style(); }
    // Lives as long as the test object, so every test using Style() gets the shared style put back
    // when it ends.
    TextStyleScope scope_;
};

TEST_F(TextTest, ExtentsFollowTheFaceSizeAndStyle) {
    OBitmap picture(10, 10);
    Style().faceName = "Arial";
    // 12 points times 96/72 is 16 pixels.
    Style().points = 12; // 16 pixels at 96 dpi
    int width = 0, height = 0;
    ASSERT_TRUE(picture.TextExtent("Pelloria", width, height));
    // Arial's line is about 1.15 em: 18 or 19 pixels at 16.
    EXPECT_GE(height, 17);
    EXPECT_LE(height, 20);
    EXPECT_GT(width, 40);
    EXPECT_LT(width, 90);

    // Expecting the same width from a lower-case name requires the face lookup to ignore case.
    Style().faceName = "arial";
    int lowerWidth = 0, lowerHeight = 0;
    picture.TextExtent("Pelloria", lowerWidth, lowerHeight);
    EXPECT_EQ(lowerWidth, width);

    // Assigning replaces any flags set before rather than adding to them.
    Style().flags = TextStyle::kBold;
    int boldWidth = 0, boldHeight = 0;
    picture.TextExtent("Pelloria", boldWidth, boldHeight);
    EXPECT_GT(boldWidth, width);

    Style().points = 24;
    int bigWidth = 0, bigHeight = 0;
    picture.TextExtent("Pelloria", bigWidth, bigHeight);
    // 24 points is 32 pixels, twice the size, so the line height must exceed one and a half times
    // the 12-point height.
    EXPECT_GT(bigHeight, height * 3 / 2);
}

// Text drawn after a scope ends is drawn as before it began, also when
// scopes nest.
TEST(TextStyleScope, PutsBackTheStyleFromBeforeAndNests) {
    // Copied by value so the later checks compare against the style from before either scope.
    const TextStyle before = SharedTextStyle();
    {
        TextStyle big = before;
        big.points = 30;
        big.textColour = 0x123456;
        TextStyleScope outer(big);
        EXPECT_EQ(SharedTextStyle().points, 30);
        {
            // Built without a style, it starts from the current one, which is why textColour still
            // reads 0x123456 below.
            TextStyleScope inner;
            inner.Style().flags = TextStyle::kItalic;
            inner.Style().points = 7;
            EXPECT_EQ(SharedTextStyle().points, 7);
            EXPECT_EQ(SharedTextStyle().textColour, 0x123456);
        }
        // Ending the inner scope brings back the outer scope's 30 points and the flags from
        // before.
        EXPECT_EQ(SharedTextStyle().points, 30);
        EXPECT_EQ(SharedTextStyle().flags, before.flags);
    }
    EXPECT_EQ(SharedTextStyle().points, before.points);
    EXPECT_EQ(SharedTextStyle().textColour, before.textColour);
    EXPECT_EQ(SharedTextStyle().faceName, before.faceName);
}

TEST_F(TextTest, DrawsAntialiasedTextOverItsBackground) {
    OBitmap picture(320, 120, nullptr, 0x204060);
    TextStyle& style = Style();
    style.textColour = 0xFFFFFF;
    // The text cell is filled black, unlike the 0x204060 picture, so cell pixels are white, black
    // or blended.
    style.backgroundColour = 0x000000;
    style.points = 14;
    ASSERT_TRUE(picture.DrawText("Pelloria: the bubbles", 10, 10));
    int width = 0, height = 0;
    picture.TextExtent("Pelloria: the bubbles", width, height);
    int white = 0, grey = 0, outside = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const int colour = picture.PixelAt(x, y);
            // The cell is the measured extent placed at the drawing point (10, 10).
            const bool inCell = x >= 10 && x < 10 + width && y >= 10 && y < 10 + height;
            if (!inCell) {
                // Any change outside the measured cell counts as a failure.
                outside += colour != 0x204060;
            } else if (colour == 0xFFFFFF) {
                ++white;
            } else if (colour != 0x000000) {
                ++grey; // antialiased edges
            }
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(white, 50);
    EXPECT_GT(grey, 50);

    style.flags = TextStyle::kItalic | TextStyle::kUnderline;
    style.textColour = 0xFFD040;
    // Matching the picture's colour, this background leaves no visible cell behind the text.
    style.backgroundColour = 0x204060;
    picture.DrawText("Italic, underlined", 10, 40);
    style.flags = TextStyle::kBold;
    style.points = 20;
    picture.DrawText("Bold 20 pt", 10, 70);
    // Checks nothing: it leaves the picture for a person to look at.
    picture.WritePng(testing::TestOutputFolder() / "text-sample.png");
}

} // namespace
} // namespace pelloria
