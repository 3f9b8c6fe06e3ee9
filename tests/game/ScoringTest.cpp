#include "GameTestSupport.h"
#include "field/ABallStr.h"
#include "game/ScoreRule.h"

namespace pelloria {
namespace {

using testing::CellAt;
using testing::GameFixture;

// Three reds in the top row hold four balls; the shot completes the group.
const std::vector<std::string> kThreeHoldFour = {
    "00........5",
    "1",
    "23",
    "4",
};

TEST(Scoring, ABurstAndItsFallsCountTheirChainsApart) {
    struct Case {
        int mode;
        std::vector<std::string> board;
        int shotCell;
        int score;
    };
    const Case cases[] = {
        {kStrategy, kThreeHoldFour, CellAt(2, 0), 530},  // 3 x 10, then 100, 100, 100, 200
        {kStrategy, {"00000.....5"}, CellAt(5, 0), 90},  // 30 + 60
        {kStrategy, {"00000000..5"}, CellAt(8, 0), 180}, // 30 + 60 + 90
        {kMarathon, kThreeHoldFour, CellAt(2, 0), 26},   // 1 + 2 + 3, then 2 + 4 + 6 + 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        GameFixture f(c.mode);
        f.Start();
        f.SetBoard(c.board);
        f.ShootInto(c.shotCell, 0);
        EXPECT_EQ(f.game->Score(), c.score);
    }
}

// One rule for the game and its model: a shot, four balls burst, then two
// fall, in each kind of score.
TEST(Scoring, TheRuleCountsShotsBurstsAndFallsByItsKind) {
    struct Case {
        ScoreKind kind;
        int score;
    };
    const Case cases[] = {
        {ScoreKind::kTriads, 10 + 10 + 10 + 20 + 100 + 100},
        {ScoreKind::kChain, 1 + 2 + 3 + 4 + 2 + 4},
        {ScoreKind::kShots, 1},
    };
    for (const Case& c : cases) {
        ScoreRule rule(c.kind);
        rule.Reset();
        rule.AddShot();
        for (int ball = 0; ball < 4; ++ball) {
            rule.AddBurst();
        }
        rule.ResetChain();
        rule.AddFall();
        rule.AddFall();
        EXPECT_EQ(rule.Value(), c.score) << static_cast<int>(c.kind);
    }
}

// The rules count the whole shot, burst and falls, as the ball lands; the
// digits show each ball's points as the board shows that ball burst or fall.
TEST(Scoring, TheDigitsFollowTheBallsTheBoardShows) {
    GameFixture f(kStrategy);
    f.Start();
    f.SetBoard(kThreeHoldFour);
    const auto shown = [&f] {
        int value = 0;
        for (int i = ScoreCounter::kDigits - 1; i >= 0; --i) {
            const ABallStr& digit = f.game->ScoreDisplay().Digit(i);
            value = value * 10 + (digit.visible ? digit.currentFrame : 0);
        }
        return value;
    };
    std::vector<int> shownAtEachBall, countedAtEachBall;
    f.game->BoardView().SetObserver([&](FieldVisual::Shown what, int) {
        if (what == FieldVisual::Shown::kBurst || what == FieldVisual::Shown::kFall) {
            shownAtEachBall.push_back(shown());
            countedAtEachBall.push_back(f.game->Score());
        }
    });
    f.ShootInto(CellAt(2, 0), 0);
    EXPECT_EQ(shownAtEachBall, (std::vector<int>{10, 20, 30, 130, 230, 330, 530}));
    EXPECT_EQ(countedAtEachBall, std::vector<int>(7, 530));
    EXPECT_EQ(shown(), 530);
}

TEST(Scoring, SniperCountsEveryShotFiredAndNothingElse) {
    GameFixture f(kSniper);
    f.Start();
    for (int shot = 1; shot < 24; ++shot) {
        f.SetBoard({"00........5"});
        f.SetWaiting(5);
        f.ShootInto(CellAt(3, 1), 1); // touches nothing of its colour
        ASSERT_EQ(f.game->Score(), shot);
    }
    // A board is won once one colour is left and its last balls burst.
    f.SetBoard({"00"});
    f.SetWaiting(0);
    f.ShootInto(CellAt(10, 3), 0);
    ASSERT_EQ(f.game->NumberOfColours(), 1);
    f.SetBoard({"00"});
    f.ShootInto(CellAt(2, 0), 0);
    EXPECT_EQ(f.game->Score(), 25);
    ASSERT_TRUE(f.RunUntil(TurnState::kCelebration));
    f.game->OnClick(300, 300);
    f.Frame(250);
    EXPECT_EQ(f.host.results, std::vector<bool>{true}); // the Sniper result screen
}

TEST(Scoring, ColourBonusGrowsWithEveryColourRemoved) {
    struct Case {
        int level;
        std::vector<std::string> board;
        int bonus;
        int rowsAdded;
    };
    const Case cases[] = {
        {1, {"0123012301230123"}, 30000, 3}, // "Novice": 4 and 5 go, 6 colours -> 4
        {0, {"0120120120120120"}, 10000, 2}, // "Easy Ride": 4 colours -> 3
        {3, {"0123401234012340"}, 10000, 2}, // "Master": 5 left, 2 rows at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameFixture f(kStrategy, c.level);
        f.Start();
        f.SetBoard(c.board);
        f.SetWaiting(0);
        f.host.sounds.clear();
        f.ShootInto(CellAt(16, 1), 1); // alone: no burst
        EXPECT_EQ(f.game->Bonus(), c.bonus);
        EXPECT_EQ(f.Row(c.rowsAdded), c.board[0] + ".") << "down by the rows added";
        for (int row = 0; row < c.rowsAdded; ++row) {
            EXPECT_EQ(f.Row(row).find('.'), std::string::npos) << "new row " << row;
        }
        EXPECT_EQ(std::count(f.host.sounds.begin(), f.host.sounds.end(), 3), 2);
    }
}

TEST(Scoring, TheWaitingBallKeepsItsColourInPlay) {
    GameFixture f(kStrategy);
    f.Start();
    f.SetBoard({"0123501235012350"}); // no 4 on the board
    f.SetWaiting(4);
    f.ShootInto(CellAt(16, 1), 1);
    EXPECT_EQ(f.game->NumberOfColours(), 6);
    EXPECT_EQ(f.game->Bonus(), 0);
    EXPECT_EQ(f.game->LauncherBall()->colour, 4);
}

TEST(Scoring, DigitsStandRightAlignedAndSlideIn) {
    GameFixture f(kStrategy);
    f.Start();
    ScoreCounter& score = f.game->ScoreDisplay();
    ASSERT_TRUE(score.Digit(0).visible);
    EXPECT_FALSE(score.Digit(1).visible);
    score.Show(1204);
    const int frames[] = {4, 0, 2, 1};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(score.Digit(i).visible);
        EXPECT_EQ(score.Digit(i).currentFrame, frames[i]);
        EXPECT_EQ(score.Digit(i).x, 590 + (8 - i) * 22);
        EXPECT_EQ(score.Digit(i).z, -1 - i);
    }
    EXPECT_FALSE(score.Digit(4).visible);
    // A digit that appears comes down from 400 pixels above its place,
    // bounces (the first bounce clinks) and comes to rest on it.
    EXPECT_EQ(score.Digit(3).y, 557 - 400);
    EXPECT_EQ(score.Digit(3).floorY, 557);
    f.host.sounds.clear();
    bool landed = false;
    double highestAfterLanding = 557;
    for (int i = 0; i < 400 && score.Digit(3).state != ABallStr::kResting; ++i) {
        f.Frame();
        landed = landed || score.Digit(3).bounces > 0;
        if (landed) {
            highestAfterLanding = std::min(highestAfterLanding, score.Digit(3).y);
        }
    }
    EXPECT_EQ(score.Digit(3).state, ABallStr::kResting);
    EXPECT_EQ(score.Digit(3).y, 557);
    EXPECT_GE(score.Digit(3).bounces, 2);
    EXPECT_LT(highestAfterLanding, 525.0) << "it bounced up again";
    // Three new digits each clink once, and every digit still shows its own number.
    EXPECT_EQ(f.host.sounds, std::vector<int>(3, 9));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(score.Digit(i).currentFrame, frames[i]) << i;
    }

    score.Show(2000000000); // ten digits: the top one is not shown
    for (int i = 0; i < ScoreCounter::kDigits; ++i) {
        EXPECT_TRUE(score.Digit(i).visible);
        EXPECT_EQ(score.Digit(i).currentFrame, 0);
    }
}

// A window over the screen stops the screen: the result window of a lost
// Sniper game opened while its last digit came down would keep it in the air.
TEST(Scoring, DigitsOnTheirWayDownLandWhenTheScreenStops) {
    GameFixture f(kSniper);
    f.Start();
    ScoreCounter& score = f.game->ScoreDisplay();
    score.Show(10);
    ASSERT_NE(score.Digit(1).state, ABallStr::kResting);
    f.Frame();
    ASSERT_LT(score.Digit(1).y, 557);
    f.game->StopFieldView();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(score.Digit(i).state, ABallStr::kResting) << i;
        EXPECT_EQ(score.Digit(i).y, 557) << i;
        EXPECT_EQ(score.Digit(i).x, 590 + (8 - i) * 22) << i;
    }
}

} // namespace
} // namespace pelloria
