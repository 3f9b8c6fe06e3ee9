/*
 * Tests SkinnedBall, which builds a copy of a ball picture with one skin frame put on the
 * full-grown frame of the growing sequence (keeping its hold action) and on every glint and wobble
 * frame. The remaining frames and the plain picture stay as they were, and a skin number outside
 * the skin clip's frames gives no picture. ScreenPictures builds a colour's skinned ball once for
 * the skin chosen in the options and builds it again when the choice changes. A colour with no
 * skins gets its plain ball, and a colour outside the range gets null.
 */
#include "game/BallSkins.h"
#include "game/GameResources.h"
#include "game/ScreenPictures.h"
#include "persist/Options.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

// A ball picture as the pack has it: growing (15 frames), glint (8), wobble (6), rocket (8).
std::unique_ptr<OClip> BallPicture() {
    auto ball = std::make_unique<OClip>();
    for (int frames : {15, 8, 6, 8}) {
        OClip* sequence = ball->AddSequence();
        for (int i = 0; i < frames; ++i) {
            sequence->AddFrame(std::make_unique<OBitmap>(32, 32, nullptr, 0xFF0000));
        }
    }
    // Marks the full-grown ball, frame 14 of the growing sequence, to hold; the skinned copy must
    // keep this action.
    ball->SetFrameAction(kFrameHold, 0, 0, 14, 0);
    return ball;
}

TEST(BallSkins, TheRestingBallShowsTheSkinAndTheRestStays) {
    const auto ball = BallPicture();
    OClip skins;
    skins.AddFrame(std::make_unique<OBitmap>(32, 32, nullptr, 0x00FF00));
    // Two skins of different colours, so that choosing number 1 can be told apart from number 0.
    skins.AddFrame(std::make_unique<OBitmap>(32, 32, nullptr, 0x0000FF));
    const auto skinned = SkinnedBall(*ball, skins, 1);
    ASSERT_TRUE(skinned);
    const auto& sequences = skinned->SubClips();
    const auto& skin = skins.Frames()[1]->Sheet();
    EXPECT_EQ(sequences[0]->Frames()[14]->Sheet(), skin);
    EXPECT_EQ(sequences[0]->Frames()[14]->frameAction, kFrameHold) << "the full ball still holds";
    // Frame 13 is still growing, so it keeps the plain picture.
    EXPECT_EQ(sequences[0]->Frames()[13]->Sheet(), ball->SubClips()[0]->Frames()[13]->Sheet());
    for (int sequence : {1, 2}) {
        for (const auto& frame : sequences[sequence]->Frames()) {
            EXPECT_EQ(frame->Sheet(), skin) << sequence;
        }
    }
    // The rocket sequence is not skinned.
    EXPECT_EQ(sequences[3]->Frames()[0]->Sheet(), ball->SubClips()[3]->Frames()[0]->Sheet());
    // The plain picture is untouched.
    EXPECT_NE(ball->SubClips()[0]->Frames()[14]->Sheet(), skin);
}

TEST(BallSkins, ASkinNumberOutsideTheSpriteKeepsThePlainBall) {
    const auto ball = BallPicture();
    OClip skins;
    skins.AddFrame(std::make_unique<OBitmap>(32, 32, nullptr, 0x00FF00));
    // With only one skin frame, 1 is past the end and -1 is before the start; only 0 is valid.
    EXPECT_FALSE(SkinnedBall(*ball, skins, 1));
    EXPECT_FALSE(SkinnedBall(*ball, skins, -1));
    EXPECT_TRUE(SkinnedBall(*ball, skins, 0));
}

// The game screen makes a colour's skinned ball once for the skin chosen,
// and again only when the player chooses another.
TEST(BallSkins, TheScreenKeepsOneSkinnedBallPerChoice) {
    GameResources resources;
    resources.balls[0] = BallPicture();
    resources.skins[0] = std::make_unique<OClip>();
    resources.skins[0]->AddFrame(std::make_unique<OBitmap>(32, 32, nullptr, 0x00FF00));
    resources.skins[0]->AddFrame(std::make_unique<OBitmap>(32, 32, nullptr, 0x0000FF));
    resources.balls[1] = BallPicture(); // no skins for it
    Options options;
    const ScreenPictures pictures(resources, options);

    const OClip* first = pictures.BallPicture(0);
    ASSERT_NE(first, nullptr);
    // A colour with skins gets a new picture, not its plain ball.
    EXPECT_NE(first, resources.balls[0].get());
    EXPECT_EQ(pictures.BallPicture(0), first); // made once
    const auto resting = [](const OClip* ball) {
        return ball->SubClips()[0]->Frames()[14]->Sheet();
    };
    // With default options, the first skin is chosen.
    EXPECT_EQ(resting(first), resources.skins[0]->Frames()[0]->Sheet());
    options.skins[0] = 1;
    const OClip* second = pictures.BallPicture(0);
    EXPECT_EQ(resting(second), resources.skins[0]->Frames()[1]->Sheet());
    // Colour 1 has no skin clip, so its plain ball itself is handed back.
    EXPECT_EQ(pictures.BallPicture(1), resources.balls[1].get());
    EXPECT_EQ(pictures.BallPicture(-1), nullptr);
    // kBallColours is one past the last colour.
    EXPECT_EQ(pictures.BallPicture(assetnames::kBallColours), nullptr);
}

} // namespace
} // namespace pelloria
