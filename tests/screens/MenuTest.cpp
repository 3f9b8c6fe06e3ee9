#include "DialogFixture.h"
#include "screens/AWndMenu.h"

namespace pelloria {
namespace {

using testing::DialogTest;

// The game screen as the menu sees it, counting what it is asked to do.
struct GameRecorder {
    bool underWay = false;
    bool hasScore = false;
    int newGames = 0, restarts = 0, demosLeft = 0;
    GameLink Link() {
        GameLink link;
        link.gameUnderWay = [this] { return underWay; };
        link.gameHasScore = [this] { return hasScore; };
        link.newGame = [this] { ++newGames; };
        link.restartGame = [this] { ++restarts; };
        link.leaveDemonstration = [this] { ++demosLeft; };
        return link;
    }
};

class MenuTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        options_.level = 1, options_.gameType = 0;
    }
    Options options_;
    GameRecorder game_;
    GameLink link_ = game_.Link();
    AWndRest question_{&harness_.window};
    AWndMenu menu_{&harness_.window, options_, link_, question_};
};

TEST_F(MenuTest, ShowsTheCurrentChoiceAndAcceptingNoChangeOnlyCloses) {
    ASSERT_EQ(menu_.MissingFile(), "");
    Show(menu_);
    EXPECT_EQ(menu_.ChosenMode(), 0);
    for (int level = 0; level < AWndMenu::kLevels; ++level) {
        EXPECT_EQ(menu_.LevelBox(level)->checked, level == 1) << level;
    }
    WriteScreen("menu");
    ClickOn(menu_, menu_.AcceptButton());
    EXPECT_EQ(Active(), &screen_);
    EXPECT_EQ(game_.newGames + game_.restarts + game_.demosLeft, 0);
}

TEST_F(MenuTest, ALevelTakesEffectAtOnceAndRestartsAGameWithoutScore) {
    game_.underWay = true; // under way, but nothing scored yet
    Show(menu_);
    ClickOn(menu_, menu_.LevelBox(3), 2);
    EXPECT_EQ(options_.level, 3);
    EXPECT_FALSE(menu_.LevelBox(1)->checked);
    ClickOn(menu_, menu_.LevelBox(3), 2); // clicking the checked box keeps it checked
    EXPECT_TRUE(menu_.LevelBox(3)->checked);
    ClickOn(menu_, menu_.AcceptButton());
    EXPECT_EQ(Active(), &screen_);
    EXPECT_EQ(game_.restarts, 1);
    EXPECT_EQ(game_.demosLeft, 1);
    EXPECT_EQ(game_.newGames, 0);

    // Cancel keeps a clicked level for the next game.
    Show(menu_);
    ClickOn(menu_, menu_.LevelBox(0), 2);
    ClickOn(menu_, menu_.CancelButton());
    EXPECT_EQ(Active(), &screen_);
    EXPECT_EQ(options_.level, 0);
    EXPECT_EQ(game_.restarts, 1);
}

TEST_F(MenuTest, AnotherModeWithNoGameUnderWayStartsANewGame) {
    Show(menu_);
    ClickOn(menu_, menu_.ModeArea(2), 2);
    EXPECT_EQ(menu_.ChosenMode(), 2);
    EXPECT_EQ(options_.gameType, 0); // only on accept
    WriteScreen("menu-sniper");
    ClickOn(menu_, menu_.AcceptButton());
    EXPECT_EQ(options_.gameType, 2);
    EXPECT_EQ(game_.newGames, 1);
    EXPECT_EQ(game_.demosLeft, 1);
}

TEST_F(MenuTest, GivingUpAScoredGameIsAskedFirst) {
    game_.underWay = game_.hasScore = true;
    Show(menu_);
    ClickOn(menu_, menu_.ModeArea(3), 2);
    ClickOn(menu_, menu_.LevelBox(2), 2);
    ClickOn(menu_, menu_.AcceptButton());
    ASSERT_EQ(Active(), &question_);
    EXPECT_EQ(question_.WindowUnder(), &menu_);
    WriteScreen("menu-question");

    // No: the menu shows the level and mode it opened with again.
    ClickOn(question_, question_.NoButton());
    EXPECT_EQ(Active(), &menu_);
    EXPECT_EQ(options_.level, 1);
    EXPECT_EQ(options_.gameType, 0);
    EXPECT_EQ(menu_.ChosenMode(), 0);
    EXPECT_TRUE(menu_.LevelBox(1)->checked);
    EXPECT_FALSE(menu_.LevelBox(2)->checked);
    EXPECT_EQ(game_.newGames + game_.restarts, 0);

    // Yes: both windows close and the chosen mode starts.
    ClickOn(menu_, menu_.ModeArea(3), 2);
    ClickOn(menu_, menu_.AcceptButton());
    ClickOn(question_, question_.YesButton());
    EXPECT_EQ(Active(), &screen_);
    EXPECT_EQ(options_.gameType, 3);
    EXPECT_EQ(game_.newGames, 1);

    // Only the level of a scored game: yes restarts it.
    Show(menu_);
    ClickOn(menu_, menu_.LevelBox(0), 2);
    ClickOn(menu_, menu_.AcceptButton());
    ASSERT_EQ(Active(), &question_);
    ClickOn(question_, question_.YesButton());
    EXPECT_EQ(Active(), &screen_);
    EXPECT_EQ(options_.level, 0);
    EXPECT_EQ(game_.restarts, 1);
}

} // namespace
} // namespace pelloria
