// Versus on the game screen: what watching a match and stopping the screen do
// to the player's own match and record.

#include "engine/PictureFixture.h"
#include "engine/WindowHarness.h"
#include "game/AMainWindow.h"
#include "game/GameResources.h"
#include "game/GameVersus.h"
#include "persist/ConfigTree.h"
#include "persist/Options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

class ScreenVersusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of each test's own: the tests run side by side.
        folder_ = testing::TestOutputFolder() /
                  (std::string("screen-versus-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        options_.gameType = kVersus;
        options_.level = 1; // a novice thinks quickly
        options_.vibrationOn = false;
        harness_.window.headless = true; // in the foreground: nothing pauses by itself
        screen_ =
            std::make_unique<AMainWindow>(&harness_.window, resources_, options_, tree_, folder_);
        screen_->SetPlayer("Tester", {});
        screen_->Open(&harness_.ActiveWindow());
        screen_->CreateGame(AMainWindow::GameStart::kFresh);
    }
    void TearDown() override { screen_.reset(); }

    Game& CurrentGame() { return *screen_->CurrentGame(); }
    GameVersus* Match() { return dynamic_cast<GameVersus*>(screen_->CurrentGame()); }
    int MatchesCounted() const {
        int counted = 0;
        for (int level = 0; level < 4; ++level) {
            counted += options_.versusWins[level] + options_.versusLosses[level];
        }
        return counted;
    }

    // Frames of the screen until `done`, giving the computer's thread time.
    template <typename Done> bool RunUntil(Done done, int maxFrames = 200000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            harness_.Frame();
            if (i % 8 == 0) {
                std::this_thread::yield();
            }
        }
        return done();
    }

    // The player shoots straight up until the match is decided, then clicks
    // the celebration away; with no result window the next match begins.
    void PlayAMatchToItsEnd() {
        ASSERT_TRUE(RunUntil([&] {
            if (screen_->ReadyToShoot()) {
                CurrentGame().OnClick(288, 200);
            }
            return Match() && Match()->Outcome() != 0;
        }));
        ASSERT_TRUE(RunUntil([&] { return CurrentGame().State() == TurnState::kCelebration; }));
        CurrentGame().OnClick(300, 300);
        ASSERT_TRUE(RunUntil([&] { return Match()->Outcome() == 0; })) << "a new match";
    }

    void ClickScreen(int x, int y) {
        screen_->OnLButtonDown(x, y);
        screen_->OnLButtonUp(x, y);
    }

    testing::WindowHarness harness_;
    GameResources resources_;
    Options options_;
    ConfigTree tree_;
    fs::path folder_;
    std::unique_ptr<AMainWindow> screen_;
};

TEST_F(ScreenVersusTest, WatchingTheLastMatchLeavesTheRecordAndTheMatchInPlayAlone) {
    PlayAMatchToItsEnd();
    ASSERT_EQ(MatchesCounted(), 1);
    // The new match has dealt its board; before its first balls are loaded
    // the player watches the last one.
    const std::vector<int> dealt = CurrentGame().Board().Cells();
    ASSERT_EQ(CurrentGame().State(), TurnState::kSettle);
    ASSERT_EQ(screen_->StartReplay(), ReplayRefusal::kNone);
    ASSERT_TRUE(screen_->Replaying());
    ASSERT_TRUE(RunUntil([&] { return CurrentGame().State() == TurnState::kCelebration; }));
    EXPECT_EQ(MatchesCounted(), 1) << "the replay's end counts for nobody";

    ClickScreen(300, 300); // back to the player's own match
    ASSERT_FALSE(screen_->Replaying());
    RunUntil([&] { return false; }, 300);
    EXPECT_EQ(MatchesCounted(), 1) << "coming back from the replay counts nothing";
    ASSERT_NE(Match(), nullptr);
    EXPECT_EQ(Match()->Outcome(), 0) << "the match in play goes on";
    EXPECT_EQ(CurrentGame().Board().Cells(), dealt) << "the board dealt before the replay";
}

// P stops both boards, as the right mouse button does; the computer neither
// thinks nor shoots, and nothing it sent lands, until the player goes on.
TEST_F(ScreenVersusTest, ThePauseStopsTheComputerToo) {
    ASSERT_TRUE(RunUntil([&] { return screen_->ReadyToShoot(); }));
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "P" : "right button");
        if (byKey) {
            screen_->OnKeyDown('P', 0);
        } else {
            screen_->OnRButtonUp(300, 300);
        }
        ASSERT_TRUE(CurrentGame().Paused());
        const VersusSideState computer = Match()->Computer()->Save();
        const std::vector<int> board = CurrentGame().Board().Cells();
        RunUntil([&] { return false; }, 3000); // half a minute
        EXPECT_EQ(Match()->Computer()->Save(), computer);
        EXPECT_EQ(CurrentGame().Board().Cells(), board);
        ClickScreen(700, 580); // any click goes on, away from the field and the buttons
        EXPECT_FALSE(CurrentGame().Paused());
    }
    const int shots = Match()->Computer()->Shots();
    ASSERT_TRUE(RunUntil([&] { return Match()->Computer()->Shots() > shots; }, 3000))
        << "the computer plays on";
}

} // namespace
} // namespace pelloria
