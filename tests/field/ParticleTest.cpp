/*
 * Tests the particle manager SmallBalls against an 800 by 600 OEngine host. Explosions add
 * particles to the manager and sprites to the host. Each fixture frame ticks the host before
 * animating the manager. The tests check which explosions are refused and the particle cap, bursts
 * that chain into shrinking types and then end, fading near the bottom, and that the manager
 * forgets sprites the host deletes. The fixture builds one 15-frame picture and gives it to all
 * eight picture slots.
 */
#include "engine/ClpFile.h"
#include "engine/OEngine.h"
#include "field/SmallBalls.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

// A particle picture: frames 0..14 of growing masked squares.
std::unique_ptr<OClip> ParticlePicture() {
    // The clip is assembled as a ClpFile, written with WriteClp and loaded back, so OClip goes
    // through its ordinary loading path. Frame i is (i+1) by (i+1) at three bytes a pixel: frame
    // 14 is 15x15, with 675 pixel bytes and 225 mask bytes.
    ClpFile file;
    file.sequences.emplace_back();
    for (int i = 0; i < 15; ++i) {
        ClpImage image;
        image.recordWidth = image.pixels.width = i + 1;
        image.recordHeight = image.pixels.height = i + 1;
        image.pixels.pixels.assign(static_cast<std::size_t>((i + 1) * (i + 1) * 3), 0xC0);
        image.mask.assign(static_cast<std::size_t>((i + 1) * (i + 1)), 0);
        file.images.push_back(image);
        file.sequences[0].push_back({0, 0, i, 0, 0, 0, 0});
    }
    auto clip = std::make_unique<OClip>();
    EXPECT_TRUE(clip->LoadFromMemory(WriteClp(file)));
    return clip;
}

class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() : host_(nullptr, 0, 0, 800, 600), picture_(ParticlePicture()) {
        std::array<const OClip*, 8> pictures{};
        // Every one of the eight slots holds the same picture, so any colour the manager accepts
        // finds a picture.
        pictures.fill(picture_.get());
        balls_.SetPictures(pictures);
    }
    // The host's tick, then the manager's, as the main window runs them.
    void Frame() {
        host_.Tick(10);
        balls_.Animate(10);
    }

    OEngine host_;
    std::unique_ptr<OClip> picture_;
    SmallBalls balls_;
};

TEST_F(ParticleTest, ExplosionsNeedAHostAColourAndRoom) {
    // A null host, colour 8 and colour -1 are each refused, and none of them adds a particle.
    balls_.Explode(nullptr, 100, 100, 1, kBallBurstParticles, 50, 0, 0);
    balls_.Explode(&host_, 100, 100, 8, kBallBurstParticles, 50, 0, 0);
    balls_.Explode(&host_, 100, 100, -1, kBallBurstParticles, 50, 0, 0);
    EXPECT_EQ(balls_.Count(), 0u);
    // Each accepted burst adds between 2 and 5 particles, so the loop stops at most 4 past the
    // cap.
    while (balls_.Count() < SmallBalls::kMostParticles) {
        balls_.Explode(&host_, 100, 100, 1, kBallBurstParticles, 50, 0, 0); // 2..5 each
    }
    const std::size_t full = balls_.Count();
    EXPECT_LE(full, SmallBalls::kMostParticles + 4); // one call may pass 100
    // Once the count is at or over the cap, a further explosion adds nothing, and every particle
    // is also a host sprite.
    balls_.Explode(&host_, 100, 100, 1, kBallBurstParticles, 50, 0, 0);
    EXPECT_EQ(balls_.Count(), full);
    EXPECT_EQ(host_.Sprites().size(), full);
    balls_.ClearParticles(); // pausing clears everything at once
    EXPECT_EQ(balls_.Count(), 0u);
    // One frame lets the host drop the sprites whose particles were cleared.
    Frame();
    EXPECT_TRUE(host_.Sprites().empty());
}

TEST_F(ParticleTest, BurstsChainIntoShrinkingParticlesAndEnd) {
    balls_.Explode(&host_, 300, 100, 3, kBallBurstParticles, 50, 0, 0);
    const std::size_t first = balls_.Count();
    ASSERT_GE(first, 2u);
    ASSERT_LE(first, 5u);
    // A burst's first particle has type 7, and later frames must show type 9 or 10.
    EXPECT_EQ(balls_.Live()[0]->type, 7);
    bool sawShrinking = false;
    // The loop is bounded at 2000 frames and ends early once both the manager and the host are
    // empty.
    for (int i = 0; i < 2000 && (balls_.Count() > 0 || !host_.Sprites().empty()); ++i) {
        Frame();
        for (AKillBall* particle : balls_.Live()) {
            sawShrinking = sawShrinking || particle->type == 9 || particle->type == 10;
        }
    }
    EXPECT_TRUE(sawShrinking);
    EXPECT_EQ(balls_.Count(), 0u);
    EXPECT_TRUE(host_.Sprites().empty());
}

TEST_F(ParticleTest, ParticlesFadeOutNearTheBottom) {
    balls_.Explode(&host_, 300, 575, 2, kBallBurstParticles, 0, 0, 0);
    ASSERT_GT(balls_.Count(), 0u);
    AKillBall* particle = balls_.Live()[0];
    // With no vertical speed and y pinned, the transparency after one step depends only on
    // position: (590 - 575) x 5 = 75, plus a fade of 1 to 3, gives 76 to 78.
    particle->vy = 0;
    particle->y = 575;
    balls_.Animate(10);
    // (590 - 575) x 5 = 75, plus its fade step of 1..3.
    EXPECT_GE(particle->Transparency(), 76);
    EXPECT_LE(particle->Transparency(), 78);
    // At y 590 the particle's lifetime goes straight to 0.
    particle->y = 590;
    balls_.Animate(10);
    EXPECT_EQ(particle->lifetime, 0);
    // One frame lets the host remove the finished particle.
    Frame();
}

TEST_F(ParticleTest, SparklesFadeByAFractionAndAHostMayDeleteParticles) {
    balls_.Explode(&host_, 300, 100, 7, kSparkleParticles, 50, 0, 0);
    ASSERT_GT(balls_.Count(), 0u);
    AKillBall* sparkle = balls_.Live()[0];
    for (int i = 0; i < 10; ++i) {
        balls_.Animate(10);
    }
    EXPECT_GE(sparkle->Transparency(), 52); // 10 x 0.2 at the least
    EXPECT_LE(sparkle->Transparency(), 56); // 10 x 0.6 at the most
    host_.Clear(); // the host deletes its sprites: the manager forgets them
    EXPECT_EQ(balls_.Count(), 0u);
    // Animating after the host has cleared its sprites must not reach the deleted particles,
    // because the manager's list is already empty.
    balls_.Animate(10);
}

} // namespace
} // namespace pelloria
