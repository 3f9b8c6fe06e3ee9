#include "GameTestSupport.h"

namespace pelloria {
namespace {

using testing::CellAt;
using testing::GameFixture;

// A board that loses at the next settled turn: a ball in the bottom row.
void LoseAtNextShot(GameFixture& f) {
    f.SetBoard({"012345"});
    f.game->Board().Cells()[CellAt(3, 15)] = 2;
    f.game->BoardView().CreateSprite(CellAt(3, 15), 2);
    f.ShootInto(CellAt(16, 3), 1); // alone: no burst, no rows
}

// A replay or demonstration that ends is not the player's game: the
// player's unfinished game must still be there to come back to.
TEST(Turn, AWatchedGameThatEndsLeavesThePlayersGameToResume) {
    GameFixture f(kStrategy);
    f.Start();
    f.host.watching = true;
    LoseAtNextShot(f);
    ASSERT_TRUE(f.RunUntil(TurnState::kCelebration));
    EXPECT_EQ(f.host.options.newGameNeeded, 0);
}

TEST(Turn, StartsReadyWithBothBallsInPlace) {
    GameFixture f(kStrategy);
    f.host.options.fastSpeed = 0;
    f.game->Start(false, 0, 0, 0);
    EXPECT_EQ(f.host.frameInterval, 30);
    EXPECT_EQ(f.game->State(), TurnState::kSettle);
    EXPECT_EQ(f.host.labels, std::vector<std::string>{"Novice"});

    // The balls wait until they have grown.
    ASSERT_TRUE(f.RunUntil(TurnState::kLoading));
    f.Frames(5);
    EXPECT_EQ(f.game->State(), TurnState::kLoading);
    ASSERT_NE(f.game->WaitingBall(), nullptr);
    EXPECT_LT(f.game->LauncherBall()->currentFrame, ABall::kFullFrame);
    ASSERT_TRUE(f.RunUntil(TurnState::kReady));
    EXPECT_EQ(f.game->LauncherBall()->currentFrame, ABall::kFullFrame);
    EXPECT_EQ(f.game->WaitingBall()->currentFrame, ABall::kFullFrame);
    EXPECT_EQ(f.game->ShotsFired(), 1);
    EXPECT_EQ(f.game->LauncherBall()->x, kLauncherX);
    EXPECT_EQ(f.game->WaitingBall()->x, 15);
}

TEST(Turn, ClicksOutsideTheFieldOrBeforeTheBallsAreReadyAreIgnored) {
    struct Case {
        int x, y;
        bool shoots;
    };
    const Case cases[] = {{9, 100, false},   {10, 100, true},   {569, 486, true},
                          {570, 100, false}, {100, 487, false}, {100, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        GameFixture f(kStrategy);
        f.Start();
        f.game->OnClick(c.x, c.y);
        EXPECT_EQ(f.game->State() == TurnState::kFlying, c.shoots);
    }
    GameFixture f(kStrategy);
    f.game->Start(false, 0, 0, 0);
    f.game->OnClick(300, 300); // the board is still appearing
    EXPECT_EQ(f.game->State(), TurnState::kSettle);
}

TEST(Turn, ALostGameCelebratesThenOpensTheResultsOrStartsAgain) {
    for (int score : {0, 120}) {
        SCOPED_TRACE(score);
        GameFixture f(kStrategy);
        f.Start(score);
        f.host.sounds.clear();
        LoseAtNextShot(f);
        f.host.particles.explosions.clear();
        ASSERT_TRUE(f.RunUntil(TurnState::kCelebration));
        EXPECT_EQ(f.host.options.newGameNeeded, 1);
        EXPECT_EQ(f.host.GameSounds().back(), 6);
        EXPECT_EQ(f.host.frameInterval, 10);

        // The waiting ball bursts at once, then a board ball every 250 ms.
        f.Frame();
        EXPECT_EQ(f.game->WaitingBall(), nullptr);
        EXPECT_EQ(f.host.particles.explosions.size(), 1u);
        EXPECT_EQ(f.host.particles.explosions[0].transparency, kExplosionTransparency);
        f.Frames(26);
        EXPECT_EQ(f.exploded.size(), 1u);

        f.game->OnClick(300, 300);
        EXPECT_EQ(f.game->State(), TurnState::kFinished);
        f.Frames(20); // 200 ms: not yet
        EXPECT_EQ(f.game->State(), TurnState::kFinished);
        f.Frame();
        if (score == 0) {
            EXPECT_TRUE(f.host.results.empty());
            EXPECT_NE(f.game->State(), TurnState::kFinished); // a new game began
        } else {
            EXPECT_EQ(f.host.results, std::vector<bool>{false});
            EXPECT_TRUE(f.BoardAtRest()); // the view was stopped
        }
    }
}

TEST(Turn, AnEmptyBoardCelebratesWithRocketsThatBurstWhereTheyLand) {
    GameFixture f(kStrategy);
    f.Start();
    LoseAtNextShot(f);
    ASSERT_TRUE(f.RunUntil(TurnState::kCelebration));
    // Every ball goes, then a rocket comes every two seconds.
    ABall* rocket = nullptr;
    for (int i = 0; i < 300 * 9 && !rocket; ++i) {
        f.Frame();
        for (OClip* sprite : f.host.screen.Sprites()) {
            if (sprite->z == -1000) {
                rocket = static_cast<ABall*>(sprite);
            }
        }
    }
    ASSERT_NE(rocket, nullptr);
    EXPECT_TRUE(f.game->Board().Cells() == std::vector<int>(kCells, kEmpty));
    ASSERT_EQ(rocket->path.size(), 1u);
    const std::size_t before = f.host.particles.Fireworks();
    f.game->OnSpriteFinished(rocket);
    EXPECT_EQ(f.host.particles.Fireworks(), before + 1);
    EXPECT_EQ(rocket->lifetime, 0);

    // A rocket that lands on its own bursts there too.
    for (int i = 0; i < 600 && f.host.particles.Fireworks() == before + 1; ++i) {
        f.Frame();
    }
    EXPECT_GE(f.host.particles.Fireworks(), before + 2);
}

TEST(Turn, PauseHidesTheBoardAndBlinksItsSign) {
    GameFixture f(kStrategy);
    f.Start();
    f.game->SetPaused(true);
    const ABall* boardBall = f.game->BoardView().Sprite(0);
    ASSERT_NE(boardBall, nullptr);
    EXPECT_FALSE(boardBall->visible);
    EXPECT_TRUE(f.host.musicPaused);
    EXPECT_FALSE(f.game->LauncherBall()->visible);
    const int alphas[] = {10, 20, 30};
    for (int alpha : alphas) {
        f.Frame(30);
        EXPECT_EQ(f.game->BlinkAlpha(), alpha);
    }
    f.Frames(22, 30);
    EXPECT_EQ(f.game->BlinkAlpha(), 250);
    f.Frame(30);
    EXPECT_EQ(f.game->BlinkAlpha(), 255);
    f.Frame(30);
    EXPECT_EQ(f.game->BlinkAlpha(), 245);
    // Paused outside Marathon, the celebration takes the waiting ball.
    EXPECT_EQ(f.game->WaitingBall(), nullptr);

    const std::size_t sprites = f.host.screen.Sprites().size();
    f.game->SetPaused(false);
    EXPECT_TRUE(boardBall->visible);
    EXPECT_FALSE(f.host.musicPaused);
    EXPECT_TRUE(f.game->LauncherBall()->visible);
    EXPECT_EQ(f.host.screen.Sprites().size(), sprites - 2); // the sign and its hint are gone
}

TEST(Turn, StartingAgainDoesNotCarryTheOldBonus) {
    GameFixture f(kStrategy);
    f.game->Start(false, 0, 700, 0);
    EXPECT_EQ(f.game->Bonus(), 700);
    f.game->Restart();
    EXPECT_EQ(f.game->Bonus(), 0);
}

TEST(Turn, WatchingHidesTheScoreAndTheBanner) {
    GameFixture f(kStrategy);
    f.host.watching = true;
    auto game = testing::MakeGame(f.host);
    game->Start(false, 0, 0, 0);
    EXPECT_EQ(game->ScoreDisplay().Digit(0).x, -100 + 8 * 22);
    EXPECT_TRUE(f.host.labels.empty());
}

// Frames until the game and its sprites would let the loop sleep; the
// frames taken, or -1 when they never would.
int FramesUntilIdle(GameFixture& f, int most = 3000) {
    for (int frame = 0; frame < most; ++frame) {
        const auto& sprites = f.host.screen.Sprites();
        if (!f.game->IsBusy() && std::none_of(sprites.begin(), sprites.end(),
                                              [](const OClip* s) { return s->IsBusy(); })) {
            return frame;
        }
        f.Frame();
    }
    return -1;
}

TEST(Turn, WaitingForTheShotWithTheSpringsAtRestLetsTheLoopSleep) {
    GameFixture f(kStrategy);
    f.host.options.vibrationOn = true;
    f.Start();
    EXPECT_GE(FramesUntilIdle(f), 0);
    // A shot wakes everything until its ball has landed and the board settled.
    f.game->OnClick(300, 200);
    EXPECT_TRUE(f.game->IsBusy());
    EXPECT_GT(FramesUntilIdle(f), 5);
    EXPECT_EQ(f.game->State(), TurnState::kReady);
    // Paused, the sign blinks: the loop wakes for its next step only.
    f.game->SetPaused(true);
    EXPECT_FALSE(f.game->IsBusy());
    EXPECT_LE(f.game->NextDeadlineMs(), 26);
}

} // namespace
} // namespace pelloria
