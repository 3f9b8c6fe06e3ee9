#include "game/BallSkins.h"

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
    ball->SetFrameAction(kFrameHold, 0, 0, 14, 0);
    return ball;
}

TEST(BallSkins, TheRestingBallShowsTheSkinAndTheRestStays) {
    const auto ball = BallPicture();
    OClip skins;
    skins.AddFrame(std::make_unique<OBitmap>(32, 32, nullptr, 0x00FF00));
    skins.AddFrame(std::make_unique<OBitmap>(32, 32, nullptr, 0x0000FF));
    const auto skinned = SkinnedBall(*ball, skins, 1);
    ASSERT_TRUE(skinned);
    const auto& sequences = skinned->SubClips();
    const auto& skin = skins.Frames()[1]->Sheet();
    EXPECT_EQ(sequences[0]->Frames()[14]->Sheet(), skin);
    EXPECT_EQ(sequences[0]->Frames()[14]->frameAction, kFrameHold) << "the full ball still holds";
    EXPECT_EQ(sequences[0]->Frames()[13]->Sheet(), ball->SubClips()[0]->Frames()[13]->Sheet());
    for (int sequence : {1, 2}) {
        for (const auto& frame : sequences[sequence]->Frames()) {
            EXPECT_EQ(frame->Sheet(), skin) << sequence;
        }
    }
    EXPECT_EQ(sequences[3]->Frames()[0]->Sheet(), ball->SubClips()[3]->Frames()[0]->Sheet());
    // The plain picture is untouched.
    EXPECT_NE(ball->SubClips()[0]->Frames()[14]->Sheet(), skin);
}

TEST(BallSkins, ASkinNumberOutsideTheSpriteKeepsThePlainBall) {
    const auto ball = BallPicture();
    OClip skins;
    skins.AddFrame(std::make_unique<OBitmap>(32, 32, nullptr, 0x00FF00));
    EXPECT_FALSE(SkinnedBall(*ball, skins, 1));
    EXPECT_FALSE(SkinnedBall(*ball, skins, -1));
    EXPECT_TRUE(SkinnedBall(*ball, skins, 0));
}

} // namespace
} // namespace pelloria
