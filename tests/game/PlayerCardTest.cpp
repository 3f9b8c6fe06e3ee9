#include "game/PlayerCard.h"

#include "engine/OEngine.h"
#include "game/GameResources.h"
#include "game/ScreenPictures.h"
#include "persist/Options.h"
#include "platform/Image.h"
#include "platform/JpegCodec.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

constexpr int kLetterWidth = 10, kLetterHeight = 12;

// A sprite font whose every letter is a 10 x 12 block.
std::unique_ptr<OClip> BlockFont() {
    auto font = std::make_unique<OClip>();
    for (int i = 0; i < assetnames::kFontPictures; ++i) {
        font->AddFrame(std::make_unique<OBitmap>(kLetterWidth, kLetterHeight, nullptr, 0xFFFFFF));
    }
    return font;
}

fs::path WritePhoto(const fs::path& path, int width, int height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height * 3, 0x80);
    const std::vector<std::uint8_t> bytes = EncodeJpeg(image, 90);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

class PlayerCardTest : public testing::Test {
protected:
    PlayerCardTest() : screen_(nullptr, 0, 0, 800, 600), pictures_(resources_, options_) {
        resources_.fonts[assetnames::kNameFont] = BlockFont();
        folder_ = fs::temp_directory_path() / ("pelloria-card-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    ~PlayerCardTest() override { fs::remove_all(folder_); }

    // Every picture of the card lies inside its place on the panel.
    static void ExpectOnTheCard(const OClip& sprite) {
        EXPECT_GE(sprite.x, PlayerCard::kPlace.left);
        EXPECT_LE(sprite.x + sprite.width, PlayerCard::kPlace.right);
        EXPECT_GE(sprite.y, PlayerCard::kPlace.top);
        EXPECT_LE(sprite.y + sprite.height, PlayerCard::kPlace.bottom);
    }

    GameResources resources_;
    Options options_;
    OEngine screen_;
    ScreenPictures pictures_;
    fs::path folder_;
};

// A photo larger than the card shrinks to fit it with its proportions, and
// the name sits under it; a second player replaces the first.
TEST_F(PlayerCardTest, APhotoShrinksToTheCardWithTheNameUnderIt) {
    PlayerCard card(screen_, pictures_, 5);
    card.Show("Ann", WritePhoto(folder_ / "tall.jpg", 200, 400));
    ASSERT_NE(card.PhotoSprite(), nullptr);
    ASSERT_NE(card.NameSprite(), nullptr);
    const OClip& photo = *card.PhotoSprite();
    EXPECT_EQ(photo.height, 124);
    EXPECT_EQ(photo.width, 62);
    EXPECT_GE(card.NameSprite()->y, photo.y + photo.height);
    EXPECT_EQ(card.NameSprite()->width, 3 * (kLetterWidth - 2) + 2);
    ExpectOnTheCard(photo);
    ExpectOnTheCard(*card.NameSprite());

    card.Show("Bo", folder_ / "missing.jpg");
    EXPECT_EQ(card.PhotoSprite(), nullptr);
    EXPECT_EQ(card.Name(), "Bo");
    EXPECT_EQ(screen_.Sprites().size(), 1u); // the first player's pictures went
    ExpectOnTheCard(*card.NameSprite());
}

// A name wider than the card in the name font is set in plain text that
// fits; one too long even for the smallest text (only an edited player file
// holds such names) is cut short.
TEST_F(PlayerCardTest, ALongNameIsSetSmallerOrCutToFitTheCard) {
    PlayerCard card(screen_, pictures_, 5);
    for (const std::string& name :
         {std::string(18, 'W'), std::string(60, 'W'), "\u00c9" + std::string(40, 'm')}) {
        SCOPED_TRACE(name);
        ASSERT_GT(pictures_.NewLabel(name, assetnames::kNameFont)->width, 138);
        card.Show(name, {});
        ASSERT_NE(card.NameSprite(), nullptr);
        EXPECT_GT(card.NameSprite()->width, 30);
        ExpectOnTheCard(*card.NameSprite());
    }
}

} // namespace
} // namespace pelloria
