#include "game/ScreenPictures.h"

#include "engine/SpriteText.h"
#include "game/GameResources.h"
#include "persist/Options.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

namespace names = assetnames;

// A sprite font whose letter pictures are 10 x 12 blocks of their own colour.
std::unique_ptr<OClip> ColouredFont() {
    auto font = std::make_unique<OClip>();
    for (int i = 0; i < names::kFontPictures; ++i) {
        font->AddFrame(std::make_unique<OBitmap>(10, 12, nullptr, 0x100000 + i));
    }
    return font;
}

class ScreenPicturesTest : public testing::Test {
protected:
    ScreenPicturesTest() : pictures_(resources_, options_) {}
    GameResources resources_;
    Options options_;
    ScreenPictures pictures_;
};

// Letters overlap by two pixels, a character the font lacks leaves half a
// letter's gap, and the rest of the label is see-through.
TEST_F(ScreenPicturesTest, ALabelLaysTheFontsLettersSideBySide) {
    resources_.fonts[names::kNameFont] = ColouredFont();
    const auto label = pictures_.NewLabel("A#B", names::kNameFont);
    ASSERT_TRUE(label->HasFrames());
    const OBitmap& picture = *label->Frames()[0];
    EXPECT_EQ(picture.Width(), 8 + 5 + 8 + 2);
    EXPECT_EQ(picture.Height(), 12);
    const int a = 0x100000 + SpriteFontPicture('A'), b = 0x100000 + SpriteFontPicture('B');
    EXPECT_EQ(picture.PixelAt(0, 0), a);
    EXPECT_EQ(picture.PixelAt(9, 11), a);
    EXPECT_EQ(picture.PixelAt(13, 0), b);
    EXPECT_EQ(picture.PixelAt(22, 11), b);
    EXPECT_EQ(picture.PixelAt(11, 5), picture.colourKey); // the gap shows what lies beneath

    // With no font loaded the label is empty, not missing.
    const auto none = pictures_.NewLabel("A", names::kDigitFont);
    ASSERT_TRUE(none->HasFrames());
    EXPECT_LE(none->width, 2);
}

// The screen's pictures share the loaded pixels; a picture the pack lacked
// comes back empty, and a score digit never runs on by itself.
TEST_F(ScreenPicturesTest, PicturesShareTheLoadedPixels) {
    EXPECT_FALSE(pictures_.NewPicture(GamePicture::kPauseSign)->HasFrames());
    resources_.general[names::kPauseSign] = std::make_unique<OClip>();
    resources_.general[names::kPauseSign]->AddFrame(std::make_unique<OBitmap>(4, 4));
    resources_.general[names::kScoreDigits] = std::make_unique<OClip>();
    resources_.general[names::kScoreDigits]->AddFrame(std::make_unique<OBitmap>(4, 4));

    const auto sign = pictures_.NewPicture(GamePicture::kPauseSign);
    ASSERT_TRUE(sign->HasFrames());
    EXPECT_EQ(sign->Frames()[0]->Sheet(),
              resources_.general[names::kPauseSign]->Frames()[0]->Sheet());
    EXPECT_FALSE(sign->stopped);
    EXPECT_TRUE(pictures_.NewPicture(GamePicture::kScoreDigit)->stopped);
}

} // namespace
} // namespace pelloria
