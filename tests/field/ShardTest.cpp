/*
 * Tests the turned copies that TurnsOf makes from a ball frame and the pieces cut from it, the
 * shards SmallBalls throws when a ball shatters, and ABall's tumble during a fall. A picture's
 * mass is the sum of its pixels' opacity, 255 minus the mask byte, so turning and cutting can be
 * checked to keep the ball's area. The shard and tumble tests drive an 800 by 600 OEngine; each
 * shard frame ticks the host before animating the manager. The checks cover motion, fading, the
 * shard cap and cleanup. The last test checks that tumbling balls draw nothing extra from the
 * game's random generator.
 */
#include "engine/EngineContext.h"
#include "engine/OMainWindow.h"
#include "field/FieldTestSupport.h"
#include "field/PlainBallPicture.h"
#include "field/SmallBalls.h"
#include "field/TurnedPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace pelloria {
namespace {

using testing::CellAt;
using testing::TestField;

// A plain ball picture either holds frames itself or keeps them in its first sub-clip.
const OBitmap& BallFrame(int colour) {
    const OClip& picture = PlainBallPicture(colour);
    const OClip& frames = picture.HasFrames() ? picture : *picture.SubClips().front();
    return *frames.Frames().back(); // the full-size ball
}

// Mask byte 0 is fully opaque and 255 fully transparent. A picture without a mask counts every
// pixel as opaque.
double Opacity(const OBitmap& picture, int x, int y) {
    return picture.Mask() ? 255 - picture.Mask()[y * picture.Width() + x] : 255;
}

// A fully opaque 4x4 picture weighs 16 x 255 = 4080.
double Mass(const OBitmap& picture) {
    double mass = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            mass += Opacity(picture, x, y);
        }
    }
    return mass;
}

TEST(TurnedPictures, TurnsKeepTheBallAndItsPiecesMakeItWhole) {
    const OBitmap& ball = BallFrame(2);
    const auto turned = TurnsOf(ball);
    ASSERT_TRUE(turned);
    // A second call returns the same pointer, so the turns of a bitmap are built once and then
    // shared.
    EXPECT_EQ(TurnsOf(ball), turned); // made once
    ASSERT_EQ(turned->turns.size(), static_cast<std::size_t>(TurnedBall::kTurns));
    const OBitmap& upright = *turned->turns[0];
    for (int y = 0; y < ball.Height(); ++y) {
        for (int x = 0; x < ball.Width(); ++x) {
            // Opacity may differ by 1 after turning. Colour is compared only where the pixel is
            // more than faintly visible (opacity above 8).
            EXPECT_NEAR(Opacity(upright, x, y), Opacity(ball, x, y), 1.0) << x << "," << y;
            if (Opacity(ball, x, y) > 8) {
                EXPECT_EQ(upright.PixelAt(x, y), ball.PixelAt(x, y)) << x << "," << y;
            }
        }
    }
    // A disc turned keeps its size; the pieces upright hold the whole ball between them.
    EXPECT_NEAR(Mass(*turned->turns[5]), Mass(ball), Mass(ball) * 0.02);
    ASSERT_EQ(turned->pieces.size(), static_cast<std::size_t>(TurnedBall::kPieces));
    double pieces = 0;
    for (const TurnedBall::Piece& piece : turned->pieces) {
        ASSERT_EQ(piece.turns->frameCount, TurnedBall::kPieceTurns);
        const double mass = Mass(*piece.turns->Frames()[0]);
        EXPECT_GT(mass, Mass(ball) / 20); // every piece is a visible part
        // Frame 4 of a piece is one of its turned frames, and it must keep the piece's mass within
        // 10%.
        EXPECT_NEAR(Mass(*piece.turns->Frames()[4]), mass, mass * 0.1);
        pieces += mass;
    }
    // The upright pieces together must rebuild the ball's mass within 3%.
    EXPECT_NEAR(pieces, Mass(ball), Mass(ball) * 0.03);
}

TEST(TurnedPictures, AQuarterTurnTakesTheLeftHalfToTheTop) {
    OBitmap halves(16, 16, nullptr, 0x0000FF);
    halves.CreateMask();
    // Only the left half is then painted red, so the turned picture shows which half moved where.
    halves.Fill(nullptr);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            halves.SetPixel(x, y, 0xFF0000);
        }
    }
    // The quarter turn is taken about the centre (8, 8) at size 16. The two sample points in the
    // top half must be red and the two in the bottom half blue.
    const auto turned = TurnPicture(halves, {}, 8, 8, std::numbers::pi / 2, 16);
    EXPECT_EQ(turned->PixelAt(3, 2), 0xFF0000);
    EXPECT_EQ(turned->PixelAt(12, 5), 0xFF0000);
    EXPECT_EQ(turned->PixelAt(3, 13), 0x0000FF);
    EXPECT_EQ(turned->PixelAt(12, 10), 0x0000FF);
}

class ShardTest : public ::testing::Test {
protected:
    ShardTest() : host_(nullptr, 0, 0, 800, 600) {}
    void Frame() {
        host_.Tick(10);
        balls_.Animate(10);
    }
    OEngine host_;
    SmallBalls balls_;
};

TEST_F(ShardTest, ABallBreaksIntoPiecesThatFlyApartFallFadeAndEnd) {
    const OBitmap& ball = BallFrame(0);
    // Without a host, Shatter makes no shards at all.
    balls_.Shatter(nullptr, ball, 300, 200, 0, 0);
    EXPECT_EQ(balls_.Pieces().Count(), 0u);
    balls_.Shatter(&host_, ball, 300, 200, 0, 0);
    const std::vector<AShard*> shards = balls_.Pieces().Live();
    ASSERT_EQ(shards.size(), static_cast<std::size_t>(TurnedBall::kPieces));
    EXPECT_EQ(host_.Sprites().size(), shards.size());
    EXPECT_TRUE(balls_.IsBusy());
    // The middle is the shatter position plus 16 on each axis.
    const double middleX = 316, middleY = 216;
    std::vector<double> start;
    for (const AShard* shard : shards) {
        EXPECT_NEAR(shard->x, middleX, 16); // they start where the ball was
        EXPECT_NEAR(shard->y, middleY, 16);
        start.push_back(std::hypot(shard->x - middleX, shard->y - middleY));
    }
    for (int i = 0; i < 15; ++i) {
        Frame();
    }
    bool turned = false;
    for (std::size_t i = 0; i < shards.size(); ++i) {
        // After 15 frames each shard is more than 15 px farther from the middle than where it
        // started.
        EXPECT_GT(std::hypot(shards[i]->x - middleX, shards[i]->y - middleY), start[i] + 15);
        // At least one shard must show a frame other than its first, so the pieces turn as they
        // fly.
        turned = turned || shards[i]->currentFrame != 0;
    }
    EXPECT_TRUE(turned);
    for (int i = 0; i < 40; ++i) {
        Frame();
    }
    for (const AShard* shard : balls_.Pieces().Live()) {
        EXPECT_GT(shard->speedY, 0);         // gravity has turned them all down
        EXPECT_GT(shard->Transparency(), 0); // fading
    }
    for (int i = 0; i < 60 && !host_.Sprites().empty(); ++i) {
        Frame();
    }
    EXPECT_TRUE(host_.Sprites().empty()); // all gone within a second
    EXPECT_EQ(balls_.Pieces().Count(), 0u);
    EXPECT_FALSE(balls_.IsBusy());
}

TEST_F(ShardTest, BoundedClearedWithTheParticlesAndForgottenWhenTheHostDeletesThem) {
    const OBitmap& ball = BallFrame(3);
    // Each shatter adds kPieces shards, so the loop stops below kMostShards + kPieces.
    while (balls_.Pieces().Count() < Shards::kMostShards) {
        balls_.Shatter(&host_, ball, 100, 100, 0, 0);
    }
    const std::size_t full = balls_.Pieces().Count();
    EXPECT_LT(full, Shards::kMostShards + TurnedBall::kPieces);
    // Once the cap is reached, a further shatter adds nothing.
    balls_.Shatter(&host_, ball, 100, 100, 0, 0);
    EXPECT_EQ(balls_.Pieces().Count(), full);
    balls_.ClearParticles(); // a pause clears them at once
    EXPECT_EQ(balls_.Pieces().Count(), 0u);
    Frame();
    EXPECT_TRUE(host_.Sprites().empty());
    // Shards that the host deletes through Clear must also leave the manager's count.
    balls_.Shatter(&host_, ball, 100, 100, 0, 0);
    host_.Clear();
    EXPECT_EQ(balls_.Pieces().Count(), 0u);
}

TEST(BallTumble, AColouredBallHopsTurnsAndEndsBelowWhereItStarted) {
    OEngine host(nullptr, 0, 0, 800, 600);
    auto* ball = host.AddSprite(std::make_unique<ABall>(PlainBallPicture(1), 1));
    ball->ShowFrame(ABall::kFullFrame);
    ball->x = 200, ball->y = 100;
    const OBitmap* upright = ball->Layer(0);
    // The ball is set falling before the tumble starts, and the test then expects both a hop
    // upward and a fall downward.
    ball->StartFall(40);
    ball->Tumble(120, -200, 8, true);
    ASSERT_TRUE(ball->Tumbling());
    double highest = ball->y, lowest = ball->y;
    bool turned = false;
    int ticks = 0;
    // Up to 200 ticks are run until the host has removed the ball. Each tick records the highest
    // and lowest y and whether layer 0 left its upright picture.
    for (; ticks < 200 && !host.Sprites().empty(); ++ticks) {
        highest = std::min(highest, ball->y);
        lowest = std::max(lowest, ball->y);
        turned = turned || ball->Layer(0) != upright;
        host.Tick(10);
    }
    EXPECT_LT(highest, 100 - 10); // a hop first
    EXPECT_GT(lowest, 100 + 30);  // then down to its end
    // The hop and fall must take between 30 and 80 ticks.
    EXPECT_GT(ticks, 30);
    EXPECT_LT(ticks, 80);
    EXPECT_TRUE(turned);
    EXPECT_TRUE(host.Sprites().empty());
}

TEST(BallTumble, ABlackBallTurnsButFallsAsSteadilyAsEver) {
    OEngine host(nullptr, 0, 0, 800, 600);
    ABall* plain = host.AddSprite(std::make_unique<ABall>(PlainBallPicture(6), 6));
    ABall* turning = host.AddSprite(std::make_unique<ABall>(PlainBallPicture(6), 6));
    for (ABall* ball : {plain, turning}) {
        ball->ShowFrame(ABall::kFullFrame);
        ball->y = 120;
        ball->StartFall(kFieldBottom - 120);
    }
    // With its last argument false, the tumbling black ball must keep exactly the same x and y as
    // the plain one on every tick.
    turning->Tumble(0, 0, -9, false);
    int ticks = 0;
    for (; ticks < 500 && !host.Sprites().empty(); ++ticks) {
        // Both balls must stay until the same tick, so the count is never 1.
        ASSERT_EQ(host.Sprites().size(), 2u) << "they end in the same tick";
        EXPECT_EQ(plain->y, turning->y);
        EXPECT_EQ(plain->x, turning->x);
        host.Tick(10);
    }
    EXPECT_TRUE(host.Sprites().empty());
}

TEST(BallTumble, FallsDrawNoMoreFromTheGamesGenerator) {
    // The same board dropped with and without the tumble leaves the game's
    // generator in the same state: recordings and replays do not change.
    OMainWindow window;
    // The window's context gets the particle manager. Run 0 builds its field without the window
    // and run 1 with it, and only run 1 tumbles.
    SmallBalls particles;
    window.Context().particles = &particles;
    int next[2] = {0, 0};
    int tumbling[2] = {0, 0}, falling[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        TestField t(run == 0 ? nullptr : &window);
        // Both runs start from the same seed and the same board, so any extra draw would change
        // the value read after the run.
        GameSrand(99);
        t.Set({"", "12.3", "4521", "", "333"});
        t.field.DropLoose();
        t.FinishAnimations();
        for (OClip* sprite : t.host.Sprites()) {
            if (auto* ball = dynamic_cast<ABall*>(sprite)) {
                falling[run] += 1;
                tumbling[run] += ball->Tumbling() ? 1 : 0;
            }
        }
        // At most 300 frames are run, until every falling ball has left the host.
        for (int i = 0; i < 300 && !t.host.Sprites().empty(); ++i) {
            t.Frame();
        }
        next[run] = GameRand();
        // Clearing the particles lets the second run start with an empty manager.
        particles.ClearParticles();
    }
    EXPECT_EQ(tumbling[0], 0); // the tumble needs the decoration's generator
    EXPECT_GT(falling[1], 0);
    EXPECT_EQ(tumbling[1], falling[1]);
    EXPECT_EQ(next[0], next[1]);
}

} // namespace
} // namespace pelloria
