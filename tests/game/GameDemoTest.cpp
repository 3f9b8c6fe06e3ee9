/*
 * Tests GameDemo, the self-playing demonstration, on a fake host whose clock moves 5 ms at every
 * reading. PrepareSettings turns any selected mode except Marathon into Strategy and sets the
 * level to 1. During the game, the demonstration shoots after 600 ms of ready time and lets the
 * screen tick while it searches for a shot. It writes no save and shows no skill banner. Seeding
 * the shared random generator fixes the whole game.
 */
#include "game/GameDemo.h"
#include "GameTestSupport.h"
#include "platform/GameRandom.h"

namespace pelloria {
namespace {

using testing::FakeHost;
using testing::GameDriver;
using testing::MakeGameOf;

// A demonstration on a virtual clock that moves 5 ms at every reading.
struct DemoFixture {
    explicit DemoFixture(int selectedMode = kSniper) {
        host.watching = true;
        host.options.gameType = selectedMode;
        host.options.level = 3;
        GameDemo::PrepareSettings(host.options);
        // Each reading of this clock advances it by 5 ms and returns the new time.
        game = MakeGameOf<GameDemo>(host, [this] { return clockMs += 5; });
        // Counts the screen ticks the game runs on its own, apart from the driver's frames.
        game->SetScreenTick([this](int) { ++screenTicks; });
        driver.game = game.get();
        game->Start(false, 0, 0, 0);
    }

    FakeHost host;
    std::uint32_t clockMs = 0;
    int screenTicks = 0;
    std::unique_ptr<GameDemo> game;
    GameDriver driver{host, nullptr};

    ~DemoFixture() { game.reset(); } // before the screen it draws on
};

TEST(Demo, PlaysStrategyOrMarathonOnNovice) {
    const std::pair<int, int> selectedToPlayed[] = {
        {kStrategy, kStrategy}, {kArcade, kStrategy}, {kSniper, kStrategy}, {kMarathon, kMarathon}};
    for (auto [selected, played] : selectedToPlayed) {
        Options options;
        options.gameType = selected;
        options.level = 3;
        GameDemo::PrepareSettings(options);
        EXPECT_EQ(options.gameType, played);
        EXPECT_EQ(options.level, 1);
    }
}

TEST(Demo, ShootsByItselfEvery600MsOfReadyTime) {
    GameSrand(1);
    DemoFixture f;
    ASSERT_TRUE(f.driver.RunUntil(TurnState::kReady));
    // The frame that brought the balls in place counted 10 ms: 60 more pass
    // 600 ms at the default speed index 4.
    for (int frame = 1; frame < 60; ++frame) {
        f.driver.Frame();
        // Until 600 ms of ready time have passed, no shot is fired.
        ASSERT_EQ(f.game->State(), TurnState::kReady) << frame;
    }
    EXPECT_EQ(f.screenTicks, 0);
    f.driver.Frame();
    EXPECT_NE(f.game->State(), TurnState::kReady);
    // The search let the game and its screen run between its candidates.
    EXPECT_EQ(f.screenTicks, 25);

    // Plays up to 20000 frames, enough for more than twelve shots.
    f.driver.RunUntil([&] { return f.game->ShotsFired() > 12; }, 20000);
    EXPECT_GT(f.game->ShotsFired(), 12);
    EXPECT_FALSE(std::filesystem::exists(f.host.folder / "save"))
        << "a demonstration records nothing";
    for (const std::string& label : f.host.labels) {
        EXPECT_NE(label, "Novice") << "no skill-level banner while watching";
    }
}

TEST(Demo, TheSameGeneratorStatePlaysTheSameGame) {
    struct Played {
        std::vector<int> cells;
        int score, shots;
        bool operator==(const Played&) const = default;
    };
    auto play = [](unsigned seed) {
        GameSrand(seed);
        DemoFixture f;
        for (int frame = 0; frame < 3000; ++frame) {
            f.driver.Frame();
        }
        return Played{f.game->Board().Cells(), f.game->Score(), f.game->ShotsFired()};
    };
    const Played first = play(7);
    EXPECT_GT(first.shots, 10);
    EXPECT_EQ(play(7), first);
    // Another seed must give another game, so the equality above is not trivial.
    EXPECT_NE(play(8), first);
    // Puts the generator back to seed 1 so that later tests start from the same state.
    GameSrand(1);
}

} // namespace
} // namespace pelloria
