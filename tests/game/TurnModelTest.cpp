#include "game/TurnModel.h"
#include "game/MissRule.h"
#include "game/ModelReplay.h"
#include "game/RecordingFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

namespace pelloria {
namespace {

// A board of one colour everywhere: the first shot straight up bursts its
// group at once, and the turn reports it ball by ball.
TEST(TurnModel, AShotIsReportedAsEventsAndScoredWithoutAView) {
    TurnModel model(kStrategy, kExpert, {[](int) { return 0; }, {}, {}});
    model.Start(0, 0, 0);
    model.Settle();
    ASSERT_TRUE(model.Ready());
    EXPECT_EQ(model.Launcher(), 0);
    model.TakeEvents();
    ASSERT_TRUE(model.Shoot(kFieldLeft + 200, kFieldTop + 100));
    model.Settle();
    const std::vector<TurnEvent> events = model.TakeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().kind, TurnEvent::Kind::kStuck);
    const auto bursts = std::count_if(events.begin(), events.end(), [](const TurnEvent& e) {
        return e.kind == TurnEvent::Kind::kBurst;
    });
    EXPECT_EQ(bursts, 9 * kColumns + 1); // the whole board and the shot ball
    EXPECT_EQ(model.BallsBurst(), bursts);
    EXPECT_TRUE(model.Ended());
    EXPECT_EQ(model.State(), ModelState::kWon);
    EXPECT_GT(model.Score(), 0);
}

// Without its events (as a whole game is checked) a model plays every shot
// to the same board and counts, and keeps nothing for TakeEvents.
TEST(TurnModel, WithoutEventsTheGameIsTheSame) {
    const auto play = [](bool keepEvents) {
        unsigned draws = 7;
        TurnModel::Hooks hooks;
        hooks.randomColour = [&draws](int n) {
            draws = draws * 1103515245u + 12345u;
            return n == 0 ? 0 : static_cast<int>(draws >> 16) % n;
        };
        hooks.keepEvents = keepEvents;
        TurnModel model(kMarathon, kNovice, hooks);
        model.Start(0, 0, 0);
        model.Settle();
        std::size_t events = 0;
        for (int shot = 0; shot < 60 && !model.Ended(); ++shot) {
            model.Shoot(kFieldLeft + 20 + shot * 37 % 520, kFieldTop + 40 + shot * 53 % 200);
            model.Settle();
            events += model.TakeEvents().size();
        }
        return std::tuple(model.Board().Cells(), model.Score(), model.BallsBurst(),
                          model.BallsFallen(), model.RowsPushed(), events);
    };
    const auto kept = play(true);
    const auto left = play(false);
    EXPECT_GT(std::get<5>(kept), 0u);
    EXPECT_EQ(std::get<5>(left), 0u);
    EXPECT_GT(std::get<2>(kept), 0) << "no ball burst: the shots show nothing";
    EXPECT_EQ(std::get<0>(left), std::get<0>(kept));
    EXPECT_EQ(std::get<1>(left), std::get<1>(kept));
    EXPECT_EQ(std::get<2>(left), std::get<2>(kept));
    EXPECT_EQ(std::get<3>(left), std::get<3>(kept));
    EXPECT_EQ(std::get<4>(left), std::get<4>(kept));
}

// The row timer's rows end the cycle of misses as the game's clock does, also
// in a replay: its record holds the counters before the next cycle.
TEST(TurnModel, AnArcadeRowsRecordStartsTheNextCycleOfMisses) {
    struct Case {
        int level, colours, allowedBefore, allowedAfter;
    };
    for (const Case c : {Case{kExpert, 6, 3, 2}, Case{kMaster, 6, 1, 1}, Case{kNovice, 6, 1, 4},
                         Case{kEasyRide, 4, 1, 6}}) {
        int left = 0;
        int allowed = c.allowedBefore;
        EndArcadeCycle(left, allowed, c.level, c.colours);
        EXPECT_EQ(allowed, c.allowedAfter) << c.level;
        EXPECT_EQ(left, allowed);
    }
    std::vector<std::uint8_t> bytes;
    // Colours of no seed: the version before seeds.
    AppendHeader(bytes, {kMaster, kArcade, kSeededVersion - 1, false});
    for (int i = 0; i < 9 * kColumns + 2; ++i) {
        AppendColour(bytes, static_cast<std::uint16_t>(i % 6));
    }
    AppendTimed(bytes, {kRowsEventX, 1, 0, 1}); // the last miss of the cycle used up
    const auto file = std::filesystem::temp_directory_path() / "pelloria-turn-model-test.dat";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const ModelReplayResult result = ReplayOnModel(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(result.refusal.empty());
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_EQ(result.lines[0].rowsPushed, 1);
    EXPECT_EQ(result.lines[0].missesLeft, 1); // refilled, not the 0 the record holds
    EXPECT_EQ(result.lines[0].missesAllowed, 1);
}

// The shot decides its burst and what that cuts loose as it lands: board,
// score and counts are final at once. The turn still goes on only after both
// pieces have been shown, which is where a pause costs the waiting ball
// before the colours are pruned.
TEST(TurnModel, ALandingDecidesTheBoardAndThePruneWaitsForItToBeShown) {
    std::vector<WaitingCheck> checks;
    TurnModel::Hooks hooks;
    hooks.randomColour = [](int) { return 0; };
    hooks.waitingLost = [&checks](WaitingCheck check) {
        checks.push_back(check);
        return false;
    };
    TurnModel model(kStrategy, kExpert, hooks);
    model.Start(0, 0, 0);
    model.Settle();
    ASSERT_TRUE(model.Ready());
    std::vector<int>& cells = model.Board().Cells();
    cells.assign(kCells, kEmpty);
    for (const int cell : {0, 1, 2}) {
        cells[cell] = 1; // what stays, hanging from the top
    }
    cells[8] = cells[9] = 0; // bursts with the shot ball below it
    cells[kColumns + 9] = 3; // hangs from the 0s only
    model.TakeEvents();
    checks.clear();
    const int scoreBefore = model.Score();

    ASSERT_TRUE(model.Shoot(kLauncherX + kBallSize / 2, kFieldTop + 200));
    std::vector<int> after(kCells, kEmpty);
    after[0] = after[1] = after[2] = 1;
    EXPECT_EQ(model.Board().Cells(), after);
    EXPECT_EQ(model.BallsBurst(), 3);
    EXPECT_EQ(model.BallsFallen(), 1);
    EXPECT_EQ(model.Score(), scoreBefore + 3 * 10 + 100);
    EXPECT_TRUE(checks.empty());

    using Kind = TurnEvent::Kind;
    std::vector<Kind> shown;
    ASSERT_TRUE(model.Step()); // the burst
    EXPECT_TRUE(checks.empty());
    ASSERT_TRUE(model.Step()); // the fall, and then the turn goes on
    EXPECT_EQ(checks, std::vector<WaitingCheck>{WaitingCheck::kPrune});
    for (const TurnEvent& event : model.TakeEvents()) {
        shown.push_back(event.kind);
    }
    EXPECT_EQ(shown, (std::vector<Kind>{Kind::kStuck, Kind::kBurst, Kind::kBurst, Kind::kBurst,
                                        Kind::kFall}));
    EXPECT_LT(model.Colours(), 6); // pruned once shown
}

// Rows pushed in are filled as the rules push them, drawing their colours at
// once; the old balls are still shown sliding down before the new ones
// appear, and the turn goes on after both.
TEST(TurnModel, PushedRowsAreDecidedAtOnceAndShownAfterTheSlide) {
    int draws = 0;
    TurnModel::Hooks hooks;
    hooks.randomColour = [&draws](int n) { // every colour stays in play
        ++draws;
        return n == 0 ? 0 : draws % n;
    };
    TurnModel model(kArcade, kExpert, hooks);
    model.Start(0, 0, 0);
    model.Settle();
    ASSERT_TRUE(model.Ready());
    model.TakeEvents();
    const std::vector<int> before = model.Board().Cells();
    draws = 0;
    model.PushTimedRows(1);
    EXPECT_EQ(draws, kColumns); // one colour per cell of the new row, now
    for (int cell = 0; cell < kCells; ++cell) {
        const int expected = cell < kColumns ? (cell + 1) % 6 : before[cell - kColumns];
        EXPECT_EQ(model.Board().Cells()[cell], expected) << cell;
    }
    const auto count = [](const std::vector<TurnEvent>& events, TurnEvent::Kind kind) {
        return std::count_if(events.begin(), events.end(),
                             [kind](const TurnEvent& e) { return e.kind == kind; });
    };
    ASSERT_TRUE(model.Step());
    std::vector<TurnEvent> shown = model.TakeEvents();
    EXPECT_GT(count(shown, TurnEvent::Kind::kMove), 0);
    EXPECT_EQ(count(shown, TurnEvent::Kind::kAppear), 0);
    ASSERT_TRUE(model.Step());
    shown = model.TakeEvents();
    EXPECT_EQ(count(shown, TurnEvent::Kind::kAppear), kColumns);
    EXPECT_EQ(shown.size(), static_cast<std::size_t>(kColumns));
    model.Settle();
    EXPECT_TRUE(model.Ready());
    EXPECT_EQ(draws, kColumns);
}

} // namespace
} // namespace pelloria
