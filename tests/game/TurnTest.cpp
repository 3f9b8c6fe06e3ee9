#include "GameTestSupport.h"

namespace pelloria {
namespace {

using testing::CellAt;
using testing::GameFixture;
using testing::TestBall;

// A board that loses at the next settled turn: a ball in the bottom row.
void LoseAtNextShot(GameFixture& f) {
    f.SetBoard({"012345"});
    f.game->Board().Cells()[CellAt(3, 15)] = 2;
    f.ShootInto(CellAt(16, 3), 1); // alone: no burst, no rows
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
    static_cast<TestBall*>(f.game->LauncherBall())->inPlace = false;
    f.Frames(5);
    EXPECT_EQ(f.game->State(), TurnState::kLoading);
    ASSERT_NE(f.game->WaitingBall(), nullptr);
    static_cast<TestBall*>(f.game->LauncherBall())->inPlace = true;
    f.Frame();
    EXPECT_EQ(f.game->State(), TurnState::kReady);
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
        f.Start();
        f.game->ScoreDisplay().Add(score);
        f.host.sounds.clear();
        LoseAtNextShot(f);
        ASSERT_TRUE(f.RunUntil(TurnState::kCelebration));
        EXPECT_EQ(f.host.options.newGameNeeded, 1);
        EXPECT_EQ(f.host.sounds.back(), 6);
        EXPECT_EQ(f.host.frameInterval, 10);

        // The waiting ball bursts at once, then a board ball every 250 ms.
        f.Frame();
        EXPECT_EQ(f.game->WaitingBall(), nullptr);
        EXPECT_EQ(f.host.explosions.size(), 1u);
        f.Frames(26);
        auto* view = static_cast<HeadlessFieldView*>(&f.game->Board().View());
        EXPECT_EQ(view->exploded.size(), 1u);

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
            EXPECT_EQ(view->stops, 1);
        }
    }
}

TEST(Turn, AnEmptyBoardCelebratesWithRocketsThatBurstWhereTheyLand) {
    GameFixture f(kStrategy);
    f.Start();
    LoseAtNextShot(f);
    ASSERT_TRUE(f.RunUntil(TurnState::kCelebration));
    f.Frames(300 * 9); // every ball gone, then a rocket every two seconds
    TestBall* rocket = nullptr;
    for (auto& sprite : f.host.sprites) {
        if (sprite->z == -1000) {
            rocket = static_cast<TestBall*>(sprite.get());
        }
    }
    ASSERT_NE(rocket, nullptr);
    ASSERT_EQ(rocket->path.size(), 1u);
    const std::size_t before = f.host.explosions.size();
    f.game->OnSpriteFinished(rocket);
    EXPECT_EQ(f.host.explosions.size(), before + 1);
    EXPECT_EQ(rocket->lifetime, 0);
}

TEST(Turn, PauseHidesTheBoardAndBlinksItsSign) {
    GameFixture f(kStrategy);
    f.Start();
    f.game->SetPaused(true);
    auto* view = static_cast<HeadlessFieldView*>(&f.game->Board().View());
    EXPECT_TRUE(view->hidden);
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

    const std::size_t sprites = f.host.sprites.size();
    f.game->SetPaused(false);
    EXPECT_FALSE(view->hidden);
    EXPECT_FALSE(f.host.musicPaused);
    EXPECT_TRUE(f.game->LauncherBall()->visible);
    EXPECT_EQ(f.host.sprites.size(), sprites - 1); // the sign is gone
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

} // namespace
} // namespace pelloria
