#include "game/GameTime.h"
#include "GameTestSupport.h"

namespace pelloria {
namespace {

using testing::FakeHost;
using testing::GameDriver;
using testing::MakeGameOf;

// An Arcade game at the ready, its row-timer events caught.
struct ArcadeFixture {
    explicit ArcadeFixture(int level) {
        host.options.gameType = kArcade;
        host.options.level = level;
        host.options.vibrationOn = false; // balls stay in their cells
        game = MakeGameOf<GameTime>(host);
        driver.game = game.get();
        game->Start(false, 0, 0, 0);
        EXPECT_TRUE(driver.RunUntil(TurnState::kReady));
    }
    // One frame of `ms` ready time, then the frames that let the board show
    // any rows and run the end test, until the next shot could go.
    void Expire(int ms) {
        driver.Frame(ms);
        EXPECT_TRUE(driver.RunUntil(
            [this] { return game->State() != TurnState::kCheck && driver.ViewIdle(); }));
    }
    int Balls() const {
        const auto& cells = game->Board().Cells();
        return static_cast<int>(
            std::count_if(cells.begin(), cells.end(), [](int cell) { return cell != kEmpty; }));
    }
    // The timed records in the game's recording so far.
    std::vector<TimedRecord> Timed() const {
        return testing::TimedRecordsIn(testing::RecordedBytes(*game));
    }
    std::vector<TimedRecord> RowsEvents() const {
        std::vector<TimedRecord> rows;
        for (const TimedRecord& record : Timed()) {
            if (record.IsRowsEvent()) {
                rows.push_back(record);
            }
        }
        return rows;
    }
    int RowEvents() const { return static_cast<int>(Timed().size()); }

    FakeHost host;
    std::unique_ptr<GameTime> game;
    GameDriver driver{host, nullptr};

    ~ArcadeFixture() { game.reset(); } // before the screen it draws on
};

TEST(Arcade, MasterRowTimerCountsOnlyUnpausedReadyTime) {
    ArcadeFixture f(3);
    ASSERT_EQ(f.game->State(), TurnState::kReady);
    EXPECT_TRUE(f.game->TimerRunning());
    EXPECT_EQ(f.game->RowTime(), 4000);
    // The frame that brought the balls in place counts already.
    EXPECT_EQ(f.game->TimeLeft(), 4000 - testing::GameFixture::kFrameMs);
    EXPECT_EQ(f.game->MissesLeft(), 2);
    EXPECT_TRUE(f.game->Indicator().BallShown(0));

    f.driver.Frame(f.game->TimeLeft() - 1);
    EXPECT_EQ(f.game->TimeLeft(), 1);

    f.game->SetPaused(true);
    f.driver.Frame(10000);
    EXPECT_EQ(f.game->TimeLeft(), 1) << "pause freezes the timer";
    EXPECT_EQ(f.game->MissesLeft(), 2);
    f.game->SetPaused(false);

    f.driver.Frame(1); // 4 s: one miss used, no row yet
    EXPECT_EQ(f.game->TimeLeft(), 4000);
    EXPECT_EQ(f.game->MissesLeft(), 1);
    EXPECT_FALSE(f.game->Indicator().BallShown(0));
    EXPECT_EQ(f.RowEvents(), 0);

    // 8 s: the first row; MaxLeft 1 brings the next after 4 s, and the
    // refill 6 - 6 = 0 is raised to 1: a row every 4 s from then on.
    const int before = f.Balls();
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        f.Expire(4000);
        ASSERT_EQ(f.RowsEvents().size(), static_cast<std::size_t>(row));
        EXPECT_EQ(f.Balls(), before + row * kColumns);
        EXPECT_EQ(f.game->MissesLeft(), 1);
        EXPECT_EQ(f.game->MissesAllowed(), 1);
        EXPECT_EQ(f.game->State(), TurnState::kReady);
    }
    EXPECT_EQ(f.RowsEvents().front(), (TimedRecord{kRowsEventX, 1, 0, 2}));
    // The pause exploded the waiting ball; the first row was the first to
    // ask for it, when the colours were pruned after it.
    EXPECT_EQ(f.Timed().at(1),
              (TimedRecord{kPauseEventX, static_cast<int>(WaitingCheck::kPrune), 1, 1}));
}

TEST(Arcade, TheRowTimerWakesTheLoopWhenItRunsOutAndPausedOnlyTheSignBlinks) {
    ArcadeFixture f(1);
    for (int frame = 0; frame < 500; ++frame) {
        f.driver.Frame();
    }
    EXPECT_FALSE(f.game->IsBusy());
    EXPECT_EQ(f.game->NextDeadlineMs(), f.game->TimeLeft());
    f.game->SetPaused(true);
    f.driver.Frame();
    EXPECT_FALSE(f.game->IsBusy());
    EXPECT_LE(f.game->NextDeadlineMs(), 26); // the sign's next step
    const int timeLeft = f.game->TimeLeft();
    const int alpha = f.game->BlinkAlpha();
    f.driver.Frame();
    f.driver.Frame();
    f.driver.Frame();
    EXPECT_EQ(f.game->TimeLeft(), timeLeft); // paused time does not count
    EXPECT_NE(f.game->BlinkAlpha(), alpha);
}

TEST(Arcade, RefillsAreTwoBelowStrategysPerLevel) {
    struct Case {
        int level;
        std::vector<int> allowedAfterEachRow; // the last one is the refill
    };
    const Case cases[] = {
        {0, {5, 4, 3, 2, 1, 6}}, // 4 colours + 2
        {1, {5, 4, 3, 2, 1, 4}}, // 6 - 2
        {2, {3, 2, 1, 2}},       // 6 - 4
        {3, {1, 1}},             // 6 - 6, raised to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ArcadeFixture f(c.level);
        std::vector<int> allowed;
        for (int expiry = 0; expiry < 40 && allowed.size() < c.allowedAfterEachRow.size();
             ++expiry) {
            const int events = f.RowEvents();
            f.Expire(f.game->RowTime());
            if (f.RowEvents() > events) {
                allowed.push_back(f.game->MissesAllowed());
                EXPECT_EQ(f.Timed().back().y, 1) << "all colours in play: one row";
            }
        }
        EXPECT_EQ(allowed, c.allowedAfterEachRow);
    }
}

TEST(Arcade, RowsFromTheClockThatReachTheBottomLoseTheGame) {
    ArcadeFixture f(3);
    Field& board = f.game->Board();
    board.NewBoard(true);
    for (int cell = 0; cell < 15 * kColumns; ++cell) { // down to row 14
        board.Cells()[cell] = 0;
        f.game->BoardView().CreateSprite(cell, 0);
    }
    f.Expire(4000);
    EXPECT_EQ(f.game->State(), TurnState::kReady);
    f.driver.Frame(4000);
    EXPECT_EQ(f.game->State(), TurnState::kCheck);
    EXPECT_TRUE(f.driver.RunUntil([&] { return f.game->State() != TurnState::kCheck; }));
    EXPECT_EQ(f.game->State(), TurnState::kLost);
    EXPECT_EQ(f.host.options.newGameNeeded, 1);
}

TEST(Arcade, ClicksAreRecordedWithTheMissesCounters) {
    ArcadeFixture f(1);
    f.game->OnClick(5, 5); // outside the field: neither recorded nor shot
    f.game->OnClick(288, 200);
    ASSERT_EQ(f.RowEvents(), 1);
    EXPECT_EQ(f.Timed().front(), (TimedRecord{288, 200, 6, 6}));
    EXPECT_EQ(f.game->State(), TurnState::kFlying);
}

} // namespace
} // namespace pelloria
