#include "DialogFixture.h"
#include "engine/EnterFieldClp.h"
#include "game/DailyGames.h"
#include "game/SeedSource.h"
#include "screens/AWndDaily.h"
#include "screens/AWndMenu.h"
#include "screens/ServerField.h"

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
        link.playOnline = [this](const std::string& code, int players) {
            online.push_back(code);
            counts.push_back(players);
        };
        return link;
    }
    std::vector<std::string> online; // the codes of the online matches asked for
    std::vector<int> counts;         // and how many were to play each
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

// Noon of 2026-12-13, UTC.
constexpr DayDate kToday{2026, 12, 13};
std::time_t Noon(const DayDate& day) {
    return static_cast<std::time_t>(DaysSinceEpoch(day) * 86400 + 43200);
}

TEST_F(MenuTest, TheDailyChallengeIsRankedOnceADayThenPractice) {
    menu_.clock = [] { return Noon(kToday); };
    game_.underWay = false;
    Show(menu_);
    ClickOn(menu_, menu_.ModeArea(kSniper), 2);
    ClickOn(menu_, menu_.DailyBox(), 2);
    EXPECT_EQ(menu_.DailyDay(), kToday);
    EXPECT_EQ(menu_.ChosenMode(), kSniper); // a daily mode keeps its choice
    WriteScreen("menu-daily");
    ClickOn(menu_, menu_.AcceptButton());
    EXPECT_EQ(game_.newGames, 1);
    EXPECT_EQ(options_.gameType, kSniper);
    EXPECT_EQ(TakeGameSeed(), DailyGameSeed(kToday, kSniper)); // ranked

    // The day's ranked game is played: the same board again is practice.
    options_.daily.KeepFirst({DayIndex(kToday), kSniper, 14});
    Show(menu_);
    ClickOn(menu_, menu_.DailyBox(), 2);
    WriteScreen("menu-daily-practice");
    ClickOn(menu_, menu_.AcceptButton());
    GameSeed practice = DailyGameSeed(kToday, kSniper);
    practice.origin = SeedOrigin::kDailyPractice;
    EXPECT_EQ(TakeGameSeed(), practice);

    // A mode without a daily board unticks it, and a plain game takes no daily seed.
    Show(menu_);
    ClickOn(menu_, menu_.DailyBox(), 2);
    ClickOn(menu_, menu_.ModeArea(kArcade), 2);
    EXPECT_FALSE(menu_.DailyDay());
    EXPECT_FALSE(menu_.DailyBox()->checked);
    ClickOn(menu_, menu_.AcceptButton());
    EXPECT_FALSE(OfferedGameSeed());
}

TEST_F(MenuTest, TheArchiveHandsAPastDayToTheMenuAsPractice) {
    AWndDaily archive{&harness_.window, options_};
    ASSERT_EQ(archive.MissingFile(), "");
    archive.clock = menu_.clock = [] { return Noon(kToday); };
    menu_.openArchive = [&] { archive.Open(&harness_.ActiveWindow()); };
    archive.onChoose = [&](const DayDate& day) { menu_.ChooseDailyDay(day); };
    options_.daily.KeepFirst({DayIndex(kToday) - 2, kStrategy, 4321});
    options_.daily.KeepFirst({DayIndex(kToday) - 1, kSniper, 17});
    options_.daily.KeepFirst({DayIndex(kToday), kStrategy, 1200});
    Show(menu_);
    ClickOn(menu_, menu_.ArchiveButton());
    ASSERT_EQ(Active(), &archive);
    EXPECT_EQ(archive.DayOfRow(0), kToday);
    EXPECT_EQ(archive.DayOfRow(2), (DayDate{2026, 12, 11}));
    WriteScreen("daily-archive");
    ClickOn(archive, archive.DayBox(2), 2);
    EXPECT_EQ(archive.ChosenRow(), 2);
    ClickOn(archive, archive.OlderButton()); // a week further back
    EXPECT_EQ(archive.DayOfRow(2), (DayDate{2026, 12, 4}));
    ClickOn(archive, archive.PlayButton());
    EXPECT_EQ(Active(), &menu_);
    EXPECT_EQ(menu_.DailyDay(), (DayDate{2026, 12, 4}));
    EXPECT_EQ(menu_.ChosenMode(), kStrategy);
    ClickOn(menu_, menu_.AcceptButton());
    const GameSeed seed = TakeGameSeed();
    EXPECT_EQ(seed.seed, DailySeed({2026, 12, 4}, kStrategy));
    EXPECT_EQ(seed.origin, SeedOrigin::kDailyPractice); // a past day is never ranked
}

// Versus shows its ways of play in place of its description: against the computer starts today's
// game; create and quick match go online at once through the server written under them; join
// waits for a code of five characters.
TEST_F(MenuTest, VersusOffersItsWaysAndJoiningTakesACode) {
    Show(menu_);
    for (int way = 0; way < kVersusWays; ++way) {
        EXPECT_FALSE(menu_.WayBox(way)->visible) << way;
    }
    ClickOn(menu_, menu_.ModeBox(kVersus));
    ASSERT_EQ(menu_.ChosenMode(), kVersus);
    for (int way = 0; way < kVersusWays; ++way) {
        EXPECT_TRUE(menu_.WayBox(way)->visible) << way;
        EXPECT_EQ(menu_.WayBox(way)->checked, way == kVersusComputer) << way;
    }
    EXPECT_FALSE(menu_.CodeField()->visible);
    EXPECT_FALSE(menu_.ServerField()->visible);
    EXPECT_FALSE(menu_.DailyBox()->visible); // Versus has no daily board
    for (int players = 2; players <= 5; ++players) {
        EXPECT_FALSE(menu_.PlayersBox(players)->visible) << players; // only for a new match
    }
    WriteScreen("menu-versus");

    ClickOn(menu_, menu_.WayBox(kVersusJoin));
    EXPECT_TRUE(menu_.CodeField()->visible);
    EXPECT_FALSE(menu_.WayBox(kVersusComputer)->checked);
    harness_.Type("AB2");
    harness_.Frames(2);
    ClickOn(menu_, menu_.AcceptButton());
    EXPECT_EQ(Active(), &menu_); // three characters are no code
    EXPECT_TRUE(game_.online.empty());
    harness_.Type("xyz"); // two more fit, the third is turned away
    harness_.Frames(2);
    EXPECT_TRUE(menu_.ServerField()->visible);
    ClickOn(menu_, menu_.ServerField());
    harness_.Type("10.0.0.2 8O80"); // no port: refused, the field waits
    harness_.Frames(2);
    ClickOn(menu_, menu_.AcceptButton());
    EXPECT_EQ(Active(), &menu_);
    EXPECT_EQ(menu_.ServerField()->GetText(), "10.0.0.2 8O80");
    menu_.ServerField()->SetText("10.0.0.2 8080"); // as the player mends it

    harness_.Frames(2);
    WriteScreen("menu-versus-join");
    ClickOn(menu_, menu_.AcceptButton());
    EXPECT_EQ(Active(), &screen_);
    ASSERT_EQ(game_.online, std::vector<std::string>{"AB2XY"});
    EXPECT_EQ(options_.gameType, kVersus);
    EXPECT_EQ(options_.versusWay, kVersusJoin);
    EXPECT_EQ(options_.versusServer, "http://10.0.0.2:8080/");
    EXPECT_EQ(game_.newGames, 0); // the online match is the game

    // The way is kept for the next time; the quick match needs no code.
    Show(menu_);
    EXPECT_TRUE(menu_.WayBox(kVersusJoin)->checked);
    EXPECT_EQ(menu_.ServerField()->GetText(), "10.0.0.2 8080");
    ClickOn(menu_, menu_.WayBox(kVersusQuick));
    EXPECT_FALSE(menu_.CodeField()->visible);
    ClickOn(menu_, menu_.AcceptButton());
    EXPECT_EQ(game_.online, (std::vector<std::string>{"AB2XY", ""}));
    EXPECT_EQ(options_.versusWay, kVersusQuick);

    // A new match says how many play; the count chosen stays for the next one, and the quick
    // match stays a match of two.
    Show(menu_);
    ClickOn(menu_, menu_.WayBox(kVersusCreate));
    for (int players = 2; players <= 5; ++players) {
        EXPECT_TRUE(menu_.PlayersBox(players)->visible) << players;
        EXPECT_EQ(menu_.PlayersBox(players)->checked, players == 2) << players;
    }
    ClickOn(menu_, menu_.PlayersBox(4));
    EXPECT_TRUE(menu_.PlayersBox(4)->checked);
    EXPECT_FALSE(menu_.PlayersBox(2)->checked);
    WriteScreen("menu-versus-create");
    ClickOn(menu_, menu_.AcceptButton());
    Show(menu_);
    EXPECT_TRUE(menu_.PlayersBox(4)->checked);
    ClickOn(menu_, menu_.WayBox(kVersusQuick));
    EXPECT_FALSE(menu_.PlayersBox(4)->visible);
    ClickOn(menu_, menu_.AcceptButton());
    EXPECT_EQ(game_.online, (std::vector<std::string>{"AB2XY", "", "", ""}));
    EXPECT_EQ(game_.counts, (std::vector<int>{2, 2, 4, 2}));

    // Against the computer is a game of Versus as before, nothing online.
    options_.gameType = 0;
    Show(menu_);
    ClickOn(menu_, menu_.ModeBox(kVersus));
    ClickOn(menu_, menu_.WayBox(kVersusComputer));
    ClickOn(menu_, menu_.AcceptButton());
    EXPECT_EQ(game_.online.size(), 4u);
    EXPECT_EQ(game_.newGames, 1);
    EXPECT_EQ(options_.versusWay, kVersusComputer);
}

// The server's field holds "HOST PORT"; an address it cannot show is not shown, and a field
// that is no host and port gives no address.
TEST(ServerField, HoldsTheHostAndPortOfAResultServer) {
    struct Case {
        const char* address;
        const char* field;
    };
    const Case roundTrips[] = {{"http://10.0.0.2:8080/", "10.0.0.2 8080"},
                               {"http://results.example:1/", "results.example 1"}};
    for (const Case& c : roundTrips) {
        EXPECT_EQ(ServerFieldText(c.address), c.field);
        EXPECT_EQ(ServerFromField(c.field), c.address);
    }
    for (const char* unshown : {"ws://h:1/versus", "http://h/", "http://h:99999/", "", "h 80"}) {
        EXPECT_EQ(ServerFieldText(unshown), "") << unshown;
    }
    for (const char* none : {"", "host", "host 0", "host 65536", "host 80 more", "ho/st 80",
                             "host 8O80", "host 123456"}) {
        EXPECT_EQ(ServerFromField(none), "") << none;
    }
}

} // namespace
} // namespace pelloria
