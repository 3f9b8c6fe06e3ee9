/*
 * Checks MakeClpPatch and ApplyClpPatch on a sprite of three pictures. A changed copy is reduced
 * to a patch that holds only the changed regions or pictures. The patch is stored and read back
 * through WriteClp and ReadClp, then applied to the original to give the changed pictures exactly.
 * A second test feeds malformed patches and requires each to fail with a reason while the pictures
 * stay as they were. In a patch frame, x and y place the piece, the third field picks the patch
 * image, arg1 names the target picture, and arg2 of 1 marks a whole-picture replacement.
 */
#include "engine/ClpPatch.h"
#include "engine/ClpFile.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

ClpImage Picture(int width, int height, std::uint8_t shade, bool masked) {
    ClpImage image;
    image.recordWidth = image.pixels.width = width;
    image.recordHeight = image.pixels.height = height;
    image.type = masked ? kClpRawMasked : kClpRaw;
    // Pixels take three bytes each, all set to shade. Masked pictures also get one zeroed mask
    // byte per pixel.
    image.pixels.pixels.assign(static_cast<std::size_t>(width) * height * 3, shade);
    if (masked) {
        image.mask.assign(static_cast<std::size_t>(width) * height, 0);
    }
    return image;
}

// A word written into a picture: a few pixels changed inside (left, top, w, h).
void Write(ClpImage& image, int left, int top, int w, int h) {
    for (int y = top; y < top + h; ++y) {
        // The middle byte of every other pixel is changed. For (5, 12, 17, 6) that means columns
        // 5, 7, ..., 21 in rows 12 to 17.
        for (int x = left; x < left + w; x += 2) {
            image.pixels.Row(y)[x * 3 + 1] = static_cast<std::uint8_t>(x * 7 + y);
        }
    }
}

ClpFile Sprite() {
    ClpFile file;
    file.images = {Picture(40, 30, 90, true), Picture(20, 10, 10, false), Picture(8, 8, 200, true)};
    file.sequences = {{{0, 0, 0, kClpKeyFromCorner, 0, 0, 0}, {2, 3, 1, 0, 1, 0, 0}}};
    return file;
}

// Height is not compared, but equal widths and equal pixel vectors of width * height * 3 bytes
// imply equal heights.
bool SamePictures(const ClpFile& a, const ClpFile& b) {
    if (a.images.size() != b.images.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.images.size(); ++i) {
        if (a.images[i].pixels.width != b.images[i].pixels.width ||
            a.images[i].pixels.pixels != b.images[i].pixels.pixels ||
            a.images[i].mask != b.images[i].mask) {
            return false;
        }
    }
    return true;
}

TEST(ClpPatch, KeepsOnlyWhatTheWordsChangeAndRestoresThemExactly) {
    const ClpFile english = Sprite();
    ClpFile german = english;
    Write(german.images[0], 5, 12, 17, 6);
    // This widens the changed region to columns 5 through 30.
    german.images[0].mask[13 * 40 + 30] = 255; // a letter reaches beyond the ball
    // At 11 wide instead of 8, this picture cannot be patched in place.
    german.images[2] = Picture(11, 8, 50, true);

    ClpFile patch;
    std::string why;
    ASSERT_TRUE(MakeClpPatch(english, german, patch, &why)) << why;
    ASSERT_EQ(patch.sequences.size(), 1u);
    ASSERT_EQ(patch.sequences[0].size(), 2u); // the unchanged picture 1 stays out
    const ClpFrame& words = patch.sequences[0][0];
    EXPECT_EQ(words.arg1, 0);
    EXPECT_EQ(words.x, 5);
    EXPECT_EQ(words.y, 12);
    // 30 - 5 + 1 = 26 columns, covering the written columns 5 to 21 and the mask byte at 30. Rows
    // 12 to 17 give the height of 6.
    EXPECT_EQ(patch.images[0].pixels.width, 26); // 5..30
    EXPECT_EQ(patch.images[0].pixels.height, 6);
    EXPECT_EQ(patch.images[0].type, kClpRawMasked);
    EXPECT_EQ(patch.sequences[0][1].arg1, 2);
    EXPECT_EQ(patch.sequences[0][1].arg2, 1); // wider: the whole picture

    // As the pack stores it and the game reads it back.
    ClpFile stored;
    ASSERT_TRUE(ReadClp(WriteClp(patch), stored, &why)) << why;
    ClpFile shown = english;
    ASSERT_TRUE(ApplyClpPatch(shown, stored, &why)) << why;
    EXPECT_TRUE(SamePictures(shown, german));

    // Identical inputs give no frames, and a moved frame makes MakeClpPatch refuse.
    ASSERT_TRUE(MakeClpPatch(english, english, patch));
    EXPECT_TRUE(patch.sequences.empty());
    ClpFile other = english;
    other.sequences[0][1].x = 4;
    EXPECT_FALSE(MakeClpPatch(english, other, patch, &why));
}

TEST(ClpPatch, AHostilePatchLeavesThePicturesAsTheyWere) {
    const ClpFile english = Sprite();
    const auto patchOf = [](ClpImage piece, ClpFrame frame) {
        ClpFile patch;
        patch.images.push_back(std::move(piece));
        patch.sequences.push_back({frame});
        return patch;
    };
    const ClpFrame at{0, 0, 0, kClpKeyFromCorner, 0, 0, 0};
    const struct {
        const char* what;
        ClpFile patch;
    } cases[] = {
        {"no such picture", patchOf(Picture(4, 4, 1, true), {0, 0, 0, 0, 0, 3, 0})},
        {"a negative picture", patchOf(Picture(4, 4, 1, true), {0, 0, 0, 0, 0, -1, 0})},
        {"past the right edge", patchOf(Picture(4, 4, 1, true), {37, 0, 0, 0, 0, 0, 0})},
        {"above the top", patchOf(Picture(4, 4, 1, true), {0, -1, 0, 0, 0, 0, 0})},
        {"larger than the picture", patchOf(Picture(41, 2, 1, false), at)},
        {"a mask onto a picture without", patchOf(Picture(2, 2, 1, true), {0, 0, 0, 0, 0, 1, 0})},
        {"a missing patch picture", patchOf(Picture(2, 2, 1, true), {0, 0, 5, 0, 0, 0, 0})},
    };
    // The pictures are 40 x 30 masked, 20 x 10 unmasked and 8 x 8 masked. So index 3 is past the
    // end, 37 + 4 exceeds 40, a 41-wide piece exceeds 40, and picture 1 has no mask.
    for (const auto& c : cases) {
        ClpFile shown = english;
        std::string why;
        EXPECT_FALSE(ApplyClpPatch(shown, c.patch, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_TRUE(SamePictures(shown, english)) << c.what;
    }
}

} // namespace
} // namespace pelloria
