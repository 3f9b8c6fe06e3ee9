#include "game/WatchSwitch.h"

#include "persist/GameMode.h"
#include "persist/Options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pelloria {
namespace {

// Whatever is watched in between, and whatever the watched games do to the
// options' mode and level, stopping gives the player's own back.
TEST(WatchSwitch, StoppingPutsBackThePlayersModeAndLevelAfterAnyWatchedGames) {
    using Step = std::function<void(WatchSwitch&, Options&)>;
    const Step demo = [](WatchSwitch& w, Options& o) {
        w.StartDemo();
        o.level = kNovice; // as a demonstration sets its own
        o.gameType = kStrategy;
    };
    const Step replay = [](WatchSwitch& w, Options&) { w.StartReplay(kSniper, kExpert, {}); };
    const Step file = [](WatchSwitch& w, Options&) {
        w.StartReplay(kVersus, kEasyRide, std::filesystem::path("save/x.dat"));
    };
    const struct {
        std::string name;
        std::vector<Step> steps;
    } cases[] = {
        {"a demonstration", {demo}},
        {"a replay", {replay}},
        {"a recording file", {file}},
        {"a demonstration, then a replay", {demo, replay}},
        {"a replay, then a demonstration", {replay, demo}},
        {"two replays", {replay, file}},
    };
    for (const auto& c : cases) {
        Options options;
        options.level = kMaster;
        options.gameType = kMarathon;
        WatchSwitch watch(options);
        for (const Step& step : c.steps) {
            step(watch, options);
            EXPECT_TRUE(watch.Watching()) << c.name;
        }
        EXPECT_TRUE(watch.Stop()) << c.name;
        EXPECT_FALSE(watch.Watching()) << c.name;
        EXPECT_EQ(options.level, kMaster) << c.name;
        EXPECT_EQ(options.gameType, kMarathon) << c.name;
    }
}

TEST(WatchSwitch, AReplayPlaysAtTheRecordingsModeAndLevelFromItsFile) {
    Options options;
    WatchSwitch watch(options);
    watch.StartDemo();
    EXPECT_TRUE(watch.Demo());
    EXPECT_FALSE(watch.Replay());
    watch.StartReplay(kArcade, kExpert, std::filesystem::path("save/a.dat"));
    EXPECT_TRUE(watch.Replay());
    EXPECT_FALSE(watch.Demo());
    EXPECT_EQ(options.gameType, kArcade);
    EXPECT_EQ(options.level, kExpert);
    EXPECT_EQ(watch.ReplayMode(), kArcade);
    EXPECT_EQ(watch.ReplayFile(), std::filesystem::path("save/a.dat"));
}

// The player changed the options while playing: a stop with nothing
// watched must not undo that with an older mode and level.
TEST(WatchSwitch, StoppingWhilePlayingChangesNothing) {
    Options options;
    WatchSwitch watch(options);
    watch.StartDemo();
    watch.Stop();
    options.level = kExpert;
    options.gameType = kArcade;
    EXPECT_FALSE(watch.Stop());
    EXPECT_EQ(options.level, kExpert);
    EXPECT_EQ(options.gameType, kArcade);
}

} // namespace
} // namespace pelloria
