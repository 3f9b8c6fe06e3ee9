#include "GameTestSupport.h"

#include <algorithm>

namespace pelloria {
namespace {

using testing::CellAt;
using testing::FakeHost;
using testing::GameFixture;

TEST(Modes, MissesBringRowsInShrinkingCycles) {
    struct Miss {
        int left, allowed, rows;
    };
    struct Case {
        const char* name;
        int level;
        std::string board; // the colours in play, all on the board
        std::vector<Miss> misses;
    };
    const Case cases[] = {
        {"Master", 3, "012345", {{1, 2, 0}, {1, 1, 1}, {2, 2, 1}, {1, 2, 0}, {1, 1, 1}}},
        {"Easy Ride",
         0,
         "0123",
         {{5, 6, 0}, {4, 6, 0}, {3, 6, 0}, {2, 6, 0}, {1, 6, 0}, {5, 5, 1}, {4, 5, 0}}},
        // Two colours left: the refill 2 - 2 is raised to 1.
        {"Expert with two colours",
         2,
         "01",
         {{3, 4, 0},
          {2, 4, 0},
          {1, 4, 0},
          {3, 3, 5},
          {2, 3, 0},
          {1, 3, 0},
          {2, 2, 5},
          {1, 2, 0},
          {1, 1, 5},
          {1, 1, 5},
          {1, 1, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f(kStrategy, c.level);
        f.Start();
        f.SetBoard({c.board});
        f.SetWaiting(0);
        f.game->AfterShot(true); // takes out the colours not on the board; a hit costs nothing
        f.Frame();
        ASSERT_EQ(f.game->NumberOfColours(), static_cast<int>(c.board.size()));
        ASSERT_EQ(f.game->MissesLeft(), c.misses.front().allowed);
        for (std::size_t i = 0; i < c.misses.size(); ++i) {
            SCOPED_TRACE(i);
            f.SetBoard({c.board});
            f.game->AfterShot(false);
            EXPECT_EQ(f.game->MissesLeft(), c.misses[i].left);
            EXPECT_EQ(f.game->MissesAllowed(), c.misses[i].allowed);
            EXPECT_EQ(f.game->Board().rowsAdded, c.misses[i].rows);
            f.Frame();
        }
    }
}

TEST(Modes, TheIndicatorShowsOneBallFewerThanTheMissesLeft) {
    struct Case {
        int left, allowed, balls, slots;
    };
    const Case cases[] = {{6, 6, 5, 5}, {2, 4, 1, 2}, {1, 1, 0, 0}, {3, 2, 2, 2}};
    FakeHost host;
    MissIndicator indicator(host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left * 10 + c.allowed);
        indicator.Show(c.left, c.allowed);
        for (int i = 0; i < MissIndicator::kPlaces; ++i) {
            EXPECT_EQ(indicator.BallShown(i), i < c.balls);
            EXPECT_EQ(indicator.SlotShown(i), i < c.slots);
        }
    }
}

TEST(Modes, AShotThatRemovesAColourAndUsesTheLastMissFillsEveryNewRow) {
    GameFixture f(kStrategy, 3); // "Master": 2 misses
    f.Start();
    f.SetBoard({"012345"});
    f.ShootInto(CellAt(16, 3), 1); // alone: a miss
    ASSERT_EQ(f.game->MissesLeft(), 1);

    const std::string top = "0123401234";
    f.SetBoard({top}); // no 5 left on the board
    f.SetWaiting(0);
    f.ShootInto(CellAt(16, 3), 1);
    // 2 rows for the colour (7 - 5), 2 more for the misses, filled together.
    EXPECT_EQ(f.game->NumberOfColours(), 5);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(f.Row(row).find('.'), std::string::npos) << "row " << row;
    }
    EXPECT_EQ(f.Row(4), top + ".......");
    EXPECT_EQ(f.game->State(), TurnState::kReady);
}

TEST(Modes, MarathonBlackBallsComeMoreOftenWithLevelsAndRemovedColours) {
    GameFixture f(kMarathon);
    // Every new ball draws its colour, then its black-ball roll.
    f.game->script = {2, 1, 3, 2};
    f.game->Start(false, 0, 0, 0);
    EXPECT_EQ(f.game->Board().Cells()[0], kBlackBall); // roll 1: within 2 in 100
    EXPECT_EQ(f.game->Board().Cells()[1], 3);          // roll 2: not

    GameFixture level5(kMarathon);
    level5.Start(0, 0, 4);
    level5.SetBoard({"0123"});
    level5.SetWaiting(0);
    level5.game->AfterShot(true); // two colours removed
    level5.Frame();
    ASSERT_EQ(level5.game->ColoursRemoved(), 2);
    level5.game->script = {13, 14}; // 2 x 2 + 2 x 4 + 1 = 13: 14 in 100
    EXPECT_TRUE(level5.game->Board().RollBlack());
    EXPECT_FALSE(level5.game->Board().RollBlack());
}

TEST(Modes, MarathonLevelShowsItsLabelAndAClickOnlyHurriesIt) {
    GameFixture f(kMarathon);
    f.game->Start(false, 0, 0, 2);
    EXPECT_EQ(f.game->State(), TurnState::kLabelWait);
    EXPECT_EQ(f.host.labels.front(), "Level 3");
    f.Frames(10);
    f.game->OnClick(300, 300);
    EXPECT_EQ(f.game->State(), TurnState::kLabelWait);
    f.Frames(60); // fades out, well before the label's own 1000 ms
    EXPECT_FALSE(f.game->LevelLabelsShowing());
    EXPECT_TRUE(f.RunUntil(TurnState::kReady)); // once the board and the balls are in
}

TEST(Modes, AWonMarathonLevelHandsScoreAndBonusToTheNext) {
    GameFixture f(kMarathon);
    f.Start(500, 70, 2);
    // Down to one colour first, then clear it: the black balls fall.
    f.SetBoard({"00.....6.6"});
    f.SetWaiting(0);
    f.game->AfterShot(true);
    f.Frame();
    ASSERT_EQ(f.game->NumberOfColours(), 1);
    f.SetBoard({"00.....6.6"});
    f.ShootInto(CellAt(2, 0), 0);
    EXPECT_EQ(f.game->State(), TurnState::kWon);
    EXPECT_EQ(f.game->BallsInMotion(), 2);
    f.Frames(30);
    EXPECT_EQ(f.game->State(), TurnState::kWon); // the black balls still fall
    for (int i = 0; i < 1000 && f.game->BallsInMotion() > 0; ++i) {
        f.Frame(); // until they reach the floor
    }
    ASSERT_EQ(f.game->BallsInMotion(), 0);
    f.Frame();
    EXPECT_EQ(f.game->State(), TurnState::kNextLevel);
    f.Frames(150);
    EXPECT_TRUE(f.host.nextLevel.empty());
    f.Frame();
    // 500 + 1 + 2 + 3; two black balls of 10 each on top of the 70 carried.
    EXPECT_EQ(f.host.nextLevel, (std::vector<int>{506, 90, 3}));
}

TEST(Modes, MarathonKeepsTheBoardNumberOnTheScreenAfterItsBanner) {
    for (const int mode : {kStrategy, kSniper, kMarathon}) {
        SCOPED_TRACE(mode);
        GameFixture f(mode);
        f.game->Start(false, 0, 0, 2);
        for (int i = 0; i < 1000 && f.game->LevelLabelsShowing(); ++i) {
            f.Frame(); // until the banner has gone
        }
        ASSERT_FALSE(f.game->LevelLabelsShowing());
        const OClip* number = f.game->BoardNumber();
        if (mode != kMarathon) {
            EXPECT_EQ(number, nullptr);
            continue;
        }
        ASSERT_NE(number, nullptr);
        const auto sprites = f.host.screen.Sprites();
        EXPECT_NE(std::find(sprites.begin(), sprites.end(), number), sprites.end());
        EXPECT_TRUE(number->visible);
        EXPECT_EQ(f.host.labels.back(), "Level 3");
        // The next board, on the same game object, replaces it.
        f.game->Start(false, 10, 0, 3);
        EXPECT_EQ(f.host.labels.back(), "Level 4");
        const auto after = f.host.screen.Sprites();
        EXPECT_EQ(std::count(after.begin(), after.end(), f.game->BoardNumber()), 1);
    }
}

} // namespace
} // namespace pelloria
