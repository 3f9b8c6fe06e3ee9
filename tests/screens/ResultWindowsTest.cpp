#include "engine/EnterFieldClp.h"
#include "engine/PictureFixture.h"
#include "engine/TextWatch.h"
#include "engine/WindowHarness.h"
#include "game/ModePlay.h"
#include "game/PuzzleProgress.h"
#include "persist/PuzzleChoice.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"
#include "screens/AWndResult.h"
#include "screens/AWndTop10.h"
#include "screens/AWndVersusResult.h"
#include "submission/ResultSubmission.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

// The windows load their pictures from the generated pack, where the game
// runs; the store keeps its files in a folder of its own.
class ResultWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        output_ = testing::TestOutputFolder();
        saved_ = fs::current_path();
        // Closing a result window writes the store's files: one folder per
        // test, which may run beside the others.
        storeFolder_ =
            output_ /
            ("result-store-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(storeFolder_);
        fs::current_path(PELLORIA_PACK_DIR);
        store_ = std::make_unique<ProfileStore>(storeFolder_);
        store_->UseDefaultPlayers();
        store_->SelectPlayer("FATHER", true, true);
        links_.store = store_.get();
        links_.startNewGame = [this] { ++newGames_; };
        links_.today = [] { return std::string("5-7-125"); };
        links_.openUrl = [this](const std::string& url) {
            opened_.push_back(url);
            return true;
        };
        // A plain screen under the dialogs, as the game screen would be.
        screen_.backgroundColour = 0x3050A0;
        screen_.Open(&harness_.ActiveWindow());
    }
    void TearDown() override {
        fs::current_path(saved_);
        store_.reset();
        fs::remove_all(storeFolder_);
    }

    void SetMode(int mode, int level) {
        store_->options.gameType = mode;
        store_->options.level = level;
    }
    // Plays the result window of a finished game through to OK.
    void FinishGame(int mode, int level, FinishedGame game, const std::string& name) {
        SetMode(mode, level);
        AWndResult plain(&harness_.window, links_);
        AWndResult2 sniper(&harness_.window, links_);
        AWndResult& window = mode == kSniper ? sniper : plain;
        ASSERT_EQ(window.MissingFile(), "");
        window.Open(&harness_.ActiveWindow(), game);
        window.NameField().SetText(name);
        window.Confirm();
        EXPECT_EQ(harness_.ActiveWindow(), &screen_);
    }
    std::vector<ScoreRow> Rows() const {
        std::vector<ScoreRow> rows;
        for (const auto& [score, row] : store_->scores.GetRows()) {
            rows.push_back(row);
        }
        return rows;
    }
    void WriteShown(OEngine& window, const std::string& name) {
        window.Picture()->WritePng(output_ / (name + ".png"));
    }

    testing::WindowHarness harness_;
    OEngine screen_{&harness_.window, 0, 0, 800, 600};
    fs::path output_, saved_, storeFolder_;
    std::unique_ptr<ProfileStore> store_;
    ResultLinks links_;
    int newGames_ = 0;
    std::vector<std::string> opened_;
};

// A match has no row in the top 10: OK, Enter and Escape each start the next
// match and store nothing.
TEST_F(ResultWindowsTest, AVersusResultStartsTheNextMatchAndStoresNoRow) {
    SetMode(4, 3);
    AWndVersusResult window(&harness_.window, links_.startNewGame);
    ASSERT_EQ(window.MissingFile(), "");
    const std::size_t rowsBefore = Rows().size();
    VersusResult result;
    result.won = true;
    result.strength = 3;
    result.shots = {41, 37};
    result.sent = {12, 5};
    result.wins = {0, 1, 2, 3};
    result.losses = {3, 2, 1, 4};
    for (const int key : {0, kKeyReturn, kKeyEscape}) {
        window.Open(&harness_.ActiveWindow(), result);
        EXPECT_EQ(harness_.ActiveWindow(), &window);
        if (key == 0) {
            WriteShown(window, "versus-result");
            window.Confirm();
        } else {
            window.OnKeyDown(key, 0);
        }
        EXPECT_EQ(harness_.ActiveWindow(), &screen_) << key;
    }
    EXPECT_EQ(newGames_, 3);
    EXPECT_EQ(Rows().size(), rowsBefore);
}

// A match of more than two ends with its table, a row a player by place, the player's own
// standing out; it fits in every language, a name too long for its column is cut short, and a
// match of two keeps its window of two sides.
TEST_F(ResultWindowsTest, AVersusResultOfMoreThanTwoShowsTheTable) {
    std::vector<ShownText> unfit;
    TextWatcher() = [&](const ShownText& shown) {
        if (!shown.fits) {
            unfit.push_back(shown);
        }
    };
    AWndVersusResult window(&harness_.window, links_.startNewGame);
    VersusResult result;
    result.why = "ANNA is the last in play";
    result.record = "Online: 3 won, 7 lost";
    result.ownSide = 3;
    const char* const names[] = {"ANNA", "BORIS", "A NAME OF THIRTY-TWO LETTERS LONG", "Tester",
                                 "EVE"};
    for (int side = 0; side < 5; ++side) {
        result.table.push_back({side + 1, side, names[side], 40 + side, 12 - side, 3 * side});
    }
    for (const char* language : {"en", "de", "es", "fr", "it", "pl", "pt_BR"}) {
        SetLanguage("locale", language);
        for (const std::size_t players : {std::size_t{5}, std::size_t{3}}) {
            VersusResult shown = result;
            shown.table.resize(players);
            window.Open(&harness_.ActiveWindow(), shown);
            const std::string name =
                std::string("versus-table-") + std::to_string(players) + "-" + language;
            if (std::string(language) == "en" || std::string(language) == "de") {
                WriteShown(window, name);
            }
            window.Confirm();
        }
    }
    TextWatcher() = nullptr;
    SetLanguage("locale", "en");
    for (const ShownText& shown : unfit) {
        ADD_FAILURE() << "does not fit (" << shown.where << "): " << shown.text;
    }
}

// A match of two against another player names that player where a match against the computer
// names the computer and its strength: the title, the other side's head and the online record,
// with nothing of the computer's record or its top-10 rule; in every language it fits, and a
// name too long for its column is cut short.
TEST_F(ResultWindowsTest, AnOnlineResultOfTwoNamesTheOtherPlayer) {
    AWndVersusResult window(&harness_.window, links_.startNewGame);
    std::vector<std::string> drawn;
    std::vector<ShownText> unfit;
    DrawnTextWatcher() = [&](const DrawnText& text) { drawn.push_back(text.text); };
    TextWatcher() = [&](const ShownText& shown) {
        if (!shown.fits) {
            unfit.push_back(shown);
        }
    };
    const auto shows = [&](const std::string& text) {
        return std::find(drawn.begin(), drawn.end(), text) != drawn.end();
    };
    const std::string longName = "A NAME OF THIRTY-TWO LETTERS LONG";
    const struct {
        const char* opponent;
        const char* head; // the other side's column, as drawn
    } cases[] = {{"", "Computer"}, {"RIVAL", "RIVAL"}, {longName.c_str(), nullptr}};
    for (const char* language : {"en", "de", "es", "fr", "it", "pl", "pt_BR"}) {
        SetLanguage("locale", language);
        for (const auto& c : cases) {
            const std::string opponent = c.opponent;
            VersusResult result;
            result.won = false;
            result.strength = 3;
            result.why = "RIVAL cleared the board";
            result.shots = {21, 19};
            result.sent = {4, 9};
            result.record = Format(Tr("Online: %d won, %d lost"), 3, 7);
            result.opponent = opponent;
            drawn.clear();
            window.Open(&harness_.ActiveWindow(), result);
            const bool online = !opponent.empty();
            const std::string title =
                online ? Format(Tr("Online match against %s"), opponent.c_str())
                       : Format(Tr("Against the computer at %s"), SkillLevelName(3));
            EXPECT_TRUE(shows(title)) << language << ": " << title;
            if (c.head) {
                EXPECT_TRUE(shows(c.head == opponent ? c.head : Tr(c.head))) << language;
            } else {
                // Cut at its end, a whole letter at a time.
                const auto cut = std::find_if(drawn.begin(), drawn.end(), [&](const auto& text) {
                    return text.size() > 3 && text.size() < longName.size() &&
                           longName.starts_with(text.substr(0, text.size() - 3)) &&
                           text.ends_with("\u2026");
                });
                EXPECT_NE(cut, drawn.end()) << language << ": the long name is not cut short";
            }
            EXPECT_EQ(shows(Tr("Computer")), !online) << language << " " << opponent;
            EXPECT_EQ(shows(result.record), online) << language << " " << opponent;
            EXPECT_EQ(shows(Tr("Your record against the computer (won : lost)")), !online)
                << language << " " << opponent;
            EXPECT_EQ(shows(Tr("Matches against the computer do not enter the top 10:")), !online)
                << language << " " << opponent;
            if ((std::string(language) == "en" || std::string(language) == "de") && online) {
                WriteShown(window, std::string("versus-online-") +
                                       (opponent == "RIVAL" ? "two-" : "long-name-") + language);
            }
            window.Confirm();
        }
    }
    DrawnTextWatcher() = nullptr;
    TextWatcher() = nullptr;
    SetLanguage("locale", "en");
    for (const ShownText& shown : unfit) {
        ADD_FAILURE() << "does not fit (" << shown.where << "): " << shown.text;
    }
}

TEST_F(ResultWindowsTest, EveryCategoryStoresItsRowAndStartsANewGame) {
    const struct {
        int mode, level, category;
        FinishedGame game;
        int stored;
    } cases[] = {
        {0, 0, 1, {500, 120, 2}, 620},      {1, 1, 12, {900, 0, 3}, 900},
        {0, 2, 21, {1000, 50, 0}, 1050},    {3, 0, 4, {4000, 400, 1}, 4400},
        {3, 3, 34, {70, 5, 0}, 75},         {2, 1, 13, {37, 0, 0}, 9999963},
        {2, 3, 33, {120, 999, 0}, 9999880},
    };
    for (const auto& c : cases) {
        store_->scores.Clear();
        FinishGame(c.mode, c.level, c.game, "ACE");
        const auto rows = Rows();
        ASSERT_EQ(rows.size(), 1u) << c.category;
        EXPECT_EQ(rows[0].category, std::to_string(c.category));
        EXPECT_EQ(rows[0].score, c.stored);
        EXPECT_EQ(rows[0].date, "5-7-125");
        EXPECT_EQ(rows[0].player, ScorePlayerField("FATHER", "ACE"));
    }
    EXPECT_EQ(newGames_, 7);

    // A lost Sniper game, and Cancel, store nothing but still start a new game.
    store_->scores.Clear();
    FinishGame(kSniper, 0, {40, 0, 3}, "ACE");
    SetMode(0, 0);
    AWndResult window(&harness_.window, links_);
    window.Open(&harness_.ActiveWindow(), {300, 0, 1});
    window.Cancel();
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(newGames_, 9);
}

// The row and the end of its game reach the disk as the window closes, in
// one step: a kill before the next game's first turn neither loses the row
// nor brings the finished game back. Cancel ends the game all the same.
TEST_F(ResultWindowsTest, TheRowAndTheEndOfItsGameAreOnTheDiskOnceTheWindowCloses) {
    for (const bool confirmed : {true, false}) {
        store_->scores.Clear();
        store_->options.newGameNeeded = 0; // a game under way, kept
        store_->SaveTurn();
        store_->Flush();
        store_->options.newGameNeeded = 1; // as the game that ended left it
        SetMode(0, 0);
        AWndResult window(&harness_.window, links_);
        window.Open(&harness_.ActiveWindow(), {500, 120, 2});
        window.NameField().SetText("ACE");
        confirmed ? window.Confirm() : window.Cancel();
        store_->Flush();
        ProfileStore after(storeFolder_);
        after.LoadAtStart();
        EXPECT_EQ(after.current.name, "FATHER");
        EXPECT_EQ(after.scores.GetRows().size(), confirmed ? 1u : 0u) << confirmed;
        EXPECT_EQ(after.options.newGameNeeded, 1) << confirmed;
    }
}

TEST_F(ResultWindowsTest, AGamePlayedWithTheAimGuideSaysWhyItStoresNoRow) {
    for (int mode : {kStrategy, kSniper}) {
        store_->scores.Clear();
        SetMode(mode, 0);
        AWndResult plain(&harness_.window, links_);
        AWndResult2 sniper(&harness_.window, links_);
        AWndResult& window = mode == kSniper ? sniper : plain;
        window.Open(&harness_.ActiveWindow(), {500, 100, 0, true});
        ASSERT_NE(window.GuideNote(), nullptr);
        EXPECT_TRUE(window.GuideNote()->visible);
        EXPECT_FALSE(window.NameField().visible) << mode << ": a name that would go nowhere";
        harness_.Frames(5);
        if (mode == 0) {
            WriteShown(window, "result-with-guide");
        }
        window.Confirm();
        EXPECT_TRUE(Rows().empty()) << mode;
    }
    // Without the guide the note is gone, the name is asked again and the row is kept.
    SetMode(0, 0);
    AWndResult window(&harness_.window, links_);
    window.Open(&harness_.ActiveWindow(), {500, 100, 0, true});
    window.Cancel();
    window.Open(&harness_.ActiveWindow(), {500, 100, 0, false});
    EXPECT_EQ(window.GuideNote(), nullptr);
    EXPECT_TRUE(window.NameField().visible);
    window.Confirm();
    EXPECT_EQ(Rows().size(), 1u);
}

// A daily board's game says whether it was the day's ranked one, under the
// guide's note when there is one; the next opening without it shows none.
TEST_F(ResultWindowsTest, ADailyGameSaysWhetherItWasRanked) {
    SetMode(kStrategy, 0);
    AWndResult window(&harness_.window, links_);
    const std::string note = "Daily challenge of 2026-12-13: your ranked game. Streak: 3 days.";
    for (bool guide : {false, true}) {
        window.SetDailyNote(note);
        window.Open(&harness_.ActiveWindow(), {500, 100, 0, guide});
        ASSERT_NE(window.DailyNote(), nullptr);
        EXPECT_TRUE(window.DailyNote()->visible);
        if (guide) {
            EXPECT_GT(window.DailyNote()->y, window.GuideNote()->y) << "under the guide's note";
        } else {
            harness_.Frames(5);
            WriteShown(window, "result-daily");
        }
        window.Cancel();
    }
    window.SetDailyNote({});
    window.Open(&harness_.ActiveWindow(), {500, 100, 0, false});
    EXPECT_EQ(window.DailyNote(), nullptr);
    window.Cancel();
}

TEST_F(ResultWindowsTest, TheResultWindowsShowTheGameAndTakeATypedName) {
    SetMode(0, 1);
    AWndResult window(&harness_.window, links_);
    window.Open(&harness_.ActiveWindow(), {12345, 678, 2});
    EXPECT_EQ(window.Total(), 13023);
    EXPECT_EQ(window.NameField().GetText(), "FATHER");
    // Keys through the main window: Backspace twice, typing (a blank and "_"
    // refused), Return for OK.
    harness_.Key(SDLK_BACKSPACE);
    harness_.Key(SDLK_BACKSPACE);
    harness_.Frame(); // a key's own character queues behind what is waiting
    harness_.Type("r_ 2");
    harness_.Frame();
    EXPECT_EQ(window.NameField().GetText(), "FATHr2");
    WriteShown(window, "result-window");
    harness_.Key(SDLK_RETURN);
    harness_.Frame();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(TypedName(Rows()[0]), "FATHr2");

    // Sniper: a cleared board offers the name of the player's best row, a
    // level name is replaced by the current level's; a lost game hides the entry.
    SetMode(kSniper, 2);
    store_->scores.AddScoreLine(
        ScoreLine("1-1-125", ScorePlayerField("FATHER", "Novice"), 23, StoredValue(50, kSniper)));
    AWndResult2 sniper(&harness_.window, links_);
    sniper.Open(&harness_.ActiveWindow(), {37, 0, 0});
    EXPECT_EQ(sniper.NameField().GetText(), "Expert");
    EXPECT_TRUE(sniper.NameField().visible);
    WriteShown(sniper, "result-sniper-won");
    sniper.Cancel();
    store_->scores.AddScoreLine(
        ScoreLine("1-1-125", ScorePlayerField("FATHER", "SHARP"), 23, StoredValue(40, kSniper)));
    sniper.Open(&harness_.ActiveWindow(), {37, 0, 0});
    EXPECT_EQ(sniper.NameField().GetText(), "SHARP");
    sniper.Cancel();
    sniper.Open(&harness_.ActiveWindow(), {61, 0, 4});
    EXPECT_FALSE(sniper.NameField().visible);
    WriteShown(sniper, "result-sniper-lost");
    sniper.Confirm();
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(ResultWindowsTest, TheTableShowsTheBestTenCutNamesAndSniperShots) {
    SetMode(kSniper, 1);
    FinishGame(kSniper, 1, {37, 0, 0}, "ABCDEFGHIJKLMNOPQR");
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].score, 9999963);
    EXPECT_EQ(TypedName(Rows()[0]), "ABCDEFGHIJKLMNOPQR"); // stored whole
    for (int shots = 40; shots < 52; ++shots) {
        const char* owner = shots % 2 ? "MOTHER" : "STRANGER";
        store_->scores.AddScoreLine(ScoreLine("1-1-125",
                                              ScorePlayerField(owner, "P" + std::to_string(shots)),
                                              13, StoredValue(shots, kSniper)));
    }
    AWndTop10 top10(&harness_.window, links_);
    ASSERT_EQ(top10.MissingFile(), "");
    top10.Open(&harness_.ActiveWindow());
    const auto& shown = top10.ShownRows();
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[0].name, "ABCDEFGHIJKLMN");
    EXPECT_EQ(shown[0].value, "      37");
    EXPECT_TRUE(shown[0].hasPhoto); // FATHER's
    EXPECT_EQ(shown[1].name, "P40");
    EXPECT_FALSE(shown[1].hasPhoto); // nobody the game knows
    EXPECT_TRUE(shown[2].hasPhoto);  // MOTHER's
    EXPECT_EQ(shown[9].value, "      48");
    EXPECT_TRUE(top10.ClearButton()->visible);
    EXPECT_TRUE(top10.SubmitButton()->visible);
    harness_.Frame();
    WriteShown(top10, "top10-everybody");

    top10.OnButtonCommand(top10.ClearButton());
    top10.SetOnlyMine(true);
    ASSERT_EQ(top10.ShownRows().size(), 10u);
    EXPECT_EQ(top10.ShownRows()[1].name, "empty");
    EXPECT_EQ(top10.ShownRows()[1].value, "       0");
}

TEST_F(ResultWindowsTest, OnlyMineWithOtherPlayersRowsShowsTenEmptyPlaces) {
    SetMode(0, 0);
    store_->scores.AddScoreLine(ScoreLine("1-1-125", ScorePlayerField("MOTHER", "MUM"), 1, 900));
    bool clearOnlyMine = false;
    links_.openClearDialog = [&](bool onlyMine, int) { clearOnlyMine = onlyMine; };
    AWndTop10 top10(&harness_.window, links_);
    top10.Open(&harness_.ActiveWindow());
    EXPECT_EQ(top10.ShownRows()[0].name, "MUM");
    EXPECT_FALSE(top10.SubmitButton()->visible); // FATHER has no row here
    top10.SetOnlyMine(true);
    for (const auto& row : top10.ShownRows()) {
        EXPECT_EQ(row.name, "empty");
        EXPECT_EQ(row.value, "       0");
    }
    EXPECT_FALSE(top10.ClearButton()->visible);
    top10.OnButtonCommand(top10.ClearButton());
    EXPECT_TRUE(clearOnlyMine);
    harness_.Frame();
    WriteShown(top10, "top10-only-mine-empty");
    // Submitting without a row of the player only closes.
    top10.Submit();
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(harness_.ActiveWindow(), &screen_);
}

TEST_F(ResultWindowsTest, ArrowsShowTheOtherModesAndLevelsWithoutLeaving) {
    SetMode(0, 1); // Strategy, Novice: table 11
    store_->scores.AddScoreLine(ScoreLine("1-1-125", ScorePlayerField("FATHER", "ACE"), 11, 500));
    store_->scores.AddScoreLine(ScoreLine("1-1-125", ScorePlayerField("FATHER", "MARA"), 34, 777));
    store_->scores.AddScoreLine(
        ScoreLine("1-1-125", ScorePlayerField("MOTHER", "EYE"), 3, StoredValue(37, kSniper)));
    int clearedCategory = -1;
    links_.openClearDialog = [&](bool, int category) { clearedCategory = category; };
    AWndTop10 top10(&harness_.window, links_);
    ASSERT_EQ(top10.MissingFile(), "");
    top10.Open(&harness_.ActiveWindow());
    EXPECT_EQ(top10.ShownRows()[0].name, "ACE");

    // The keyboard: Tab to the mode's right arrow (after the two choices and
    // the left arrow), Enter presses it, and it acts at once.
    for (int i = 0; i < 4; ++i) {
        harness_.Key(SDLK_TAB);
    }
    harness_.Key(SDLK_RETURN);
    harness_.Frame();
    EXPECT_EQ(harness_.ActiveWindow(), &top10);
    EXPECT_EQ(top10.ShownMode(), 1); // Arcade
    EXPECT_EQ(top10.ShownRows()[0].name, "empty");
    harness_.Key(SDLK_RETURN);
    harness_.Frame();
    EXPECT_EQ(top10.ShownMode(), 2); // Sniper, Novice: MOTHER's shots are on Easy Ride
    EXPECT_EQ(top10.ShownRows()[0].name, "empty");

    // The mouse: the level's left arrow, in the window centred on the screen.
    const int left = top10.x + 38 + 24, top = top10.y + 92 + 22;
    harness_.Click(left, top);
    harness_.Frame();
    EXPECT_EQ(top10.ShownLevel(), 0);
    EXPECT_EQ(top10.ShownRows()[0].name, "EYE");
    EXPECT_EQ(top10.ShownRows()[0].value, "      37"); // Sniper's shots
    EXPECT_FALSE(top10.SubmitButton()->visible);       // not FATHER's
    harness_.Frame();
    WriteShown(top10, "top10-sniper-easy");

    // Round the ends: back from Easy Ride is Master, back from Strategy is Marathon.
    top10.StepLevel(-1);
    top10.StepMode(1);
    EXPECT_EQ(top10.ShownLevel(), 3);
    EXPECT_EQ(top10.ShownMode(), 3);
    EXPECT_EQ(top10.ShownRows()[0].name, "MARA");
    EXPECT_TRUE(top10.SubmitButton()->visible);
    top10.OnButtonCommand(top10.ClearButton());
    EXPECT_EQ(clearedCategory, 34);         // the table shown, not the player's
    EXPECT_EQ(store_->options.gameType, 0); // the player's game is left as it was
    EXPECT_EQ(store_->options.level, 1);
    top10.Submit(); // the shown table's best row of the player
    ASSERT_EQ(opened_.size(), 1u);
    const std::string prefix = ResultServerAddress() + "/cgi-bin/gameres.pl?g=plo&e=";
    EXPECT_EQ(UnscrambleSubmission(opened_[0].substr(prefix.size())), "777\t12\tMARA\tplo\texe");

    // Opened again, it starts at the player's own mode and level.
    top10.Open(&harness_.ActiveWindow());
    EXPECT_EQ(top10.ShownMode(), 0);
    EXPECT_EQ(top10.ShownLevel(), 1);
    EXPECT_EQ(top10.ShownRows()[0].name, "ACE");
}

// In Puzzle the level's arrows go through the levels of the player's pack that
// stand open (and the one last played), each with its own table, its number
// and its name; the player's own pack stands open whole.
TEST_F(ResultWindowsTest, PuzzleArrowsGoThroughTheOpenLevelsOfThePack) {
    const LevelPackReading shipped = ReadLevelPackFile("levels/pelloria.levels");
    ASSERT_TRUE(shipped.Ok()) << shipped.error;
    const auto& levels = shipped.pack.levels;
    const auto category = [&](std::size_t i) {
        return PuzzleCategory(shipped.pack.name, levels[i]);
    };
    SetMode(kPuzzle, kNovice);
    store_->options.puzzleCategory = category(1);
    PuzzleProgress progress;
    progress.Record(levels[0], 9);
    progress.Save(store_->optionsTree); // open: 1 (cleared) and the three after it
    WritePuzzleChoice(store_->optionsTree, {kShippedPackFile, 2});
    store_->scores.AddScoreLine(ScoreLine("1-1-125", ScorePlayerField("FATHER", "ACE"), category(1),
                                          StoredValue(7, kPuzzle)));
    store_->scores.AddScoreLine(ScoreLine("1-1-125", ScorePlayerField("MOTHER", "BEA"), category(3),
                                          StoredValue(12, kPuzzle)));
    int clearedCategory = -1;
    links_.openClearDialog = [&](bool, int shown) { clearedCategory = shown; };
    links_.gameFolder = storeFolder_;
    AWndTop10 top10(&harness_.window, links_);
    ASSERT_EQ(top10.MissingFile(), "");
    top10.Open(&harness_.ActiveWindow());
    // The level's number between the arrows, its name under it.
    const auto shown = [&] { return top10.ShownLevelName() + " / " + top10.ShownPuzzleName(); };
    const auto label = [&](std::size_t i) {
        return "Level " + std::to_string(i + 1) + " / " + levels[i].name;
    };

    // Level, then the first row of its table, at each press of the arrows.
    EXPECT_EQ(shown(), label(1)); // the level last played
    EXPECT_EQ(top10.ShownRows()[0].name, "ACE");
    EXPECT_EQ(top10.ShownRows()[0].value, "       7");
    harness_.Frame();
    WriteShown(top10, "top10-puzzle-level");
    // The mouse on the arrows beside the level, in the window centred on the screen.
    const int arrowY = top10.y + 92 + 22, back = top10.x + 38 + 24, on = top10.x + 500 + 24;
    const struct {
        int x;
        std::size_t level;
        const char* first;
    } presses[] = {{on, 2, "empty"},   {on, 3, "BEA"},   {on, 0, "empty"},  {back, 3, "BEA"},
                   {back, 2, "empty"}, {back, 1, "ACE"}, {back, 0, "empty"}};
    for (const auto& press : presses) {
        harness_.Click(press.x, arrowY);
        harness_.Frame();
        EXPECT_EQ(shown(), label(press.level));
        EXPECT_EQ(top10.ShownRows()[0].name, press.first) << label(press.level);
    }
    top10.StepLevel(-1);
    top10.OnButtonCommand(top10.ClearButton());
    EXPECT_EQ(clearedCategory, category(3));
    EXPECT_EQ(store_->options.puzzleCategory, category(1)); // the player's game is left alone

    // The mode's arrows leave Puzzle's levels for the skill levels, and come back to them.
    top10.StepMode(1);
    EXPECT_NE(top10.ShownMode(), kPuzzle);
    EXPECT_EQ(shown(), "Novice / ");
    top10.StepMode(-1);
    EXPECT_EQ(top10.ShownMode(), kPuzzle);
    EXPECT_EQ(shown(), label(3));

    // A pack of the player's own: every level has its table to look at.
    LevelPack own{"Mine", {levels[10], levels[20], levels[30]}};
    fs::create_directories(storeFolder_ / "levels");
    std::ofstream(storeFolder_ / "levels" / "mine.levels") << FormatLevelPack(own);
    WritePuzzleChoice(store_->optionsTree, {"mine.levels", 0});
    store_->options.puzzleCategory = 0;
    top10.Open(&harness_.ActiveWindow());
    for (std::size_t i : {0, 1, 2, 0}) {
        EXPECT_EQ(shown(), "Level " + std::to_string(i + 1) + " / " + own.levels[i].name);
        top10.StepLevel(1);
    }
}

TEST_F(ResultWindowsTest, SubmitSendsThePlayersBestRowOfTheCategory) {
    SetMode(0, 2); // Strategy, Expert: table 21, server 2
    store_->scores.AddScoreLine(ScoreLine("1-1-125", ScorePlayerField("FATHER", "ACE"), 21, 1234));
    store_->scores.AddScoreLine(ScoreLine("1-1-125", ScorePlayerField("FATHER", "LOW"), 21, 99));
    store_->scores.AddScoreLine(ScoreLine("1-1-125", ScorePlayerField("MOTHER", "TOP"), 21, 5000));
    AWndTop10 top10(&harness_.window, links_);
    top10.Open(&harness_.ActiveWindow());
    top10.Submit();
    ASSERT_EQ(opened_.size(), 1u);
    const std::string line = "1234\t2\tACE\tplo\texe";
    EXPECT_EQ(opened_[0], SubmissionUrl(ResultServerAddress(), ScrambleSubmission(line)));
    const std::string prefix = ResultServerAddress() + "/cgi-bin/gameres.pl?g=plo&e=";
    ASSERT_EQ(opened_[0].rfind(prefix, 0), 0u);
    EXPECT_EQ(UnscrambleSubmission(opened_[0].substr(prefix.size())), line);
    EXPECT_EQ(harness_.ActiveWindow(), &screen_);

    // Sniper sends the shots.
    SetMode(kSniper, 0);
    store_->scores.AddScoreLine(
        ScoreLine("1-1-125", ScorePlayerField("FATHER", "EYE"), 3, StoredValue(37, kSniper)));
    top10.Open(&harness_.ActiveWindow());
    top10.Submit();
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_EQ(UnscrambleSubmission(opened_[1].substr(prefix.size())), "37\t15\tEYE\tplo\texe");
    EXPECT_EQ(top10.SubmitNote(), nullptr);
}

TEST_F(ResultWindowsTest, ASubmitNoBrowserCouldTakeSaysSoAndKeepsTheWindow) {
    SetMode(0, 2);
    store_->scores.AddScoreLine(ScoreLine("1-1-125", ScorePlayerField("FATHER", "ACE"), 21, 1234));
    links_.openUrl = [](const std::string&) { return false; };
    AWndTop10 top10(&harness_.window, links_);
    top10.Open(&harness_.ActiveWindow());
    top10.Submit();
    EXPECT_EQ(harness_.ActiveWindow(), &top10) << "still open";
    ASSERT_NE(top10.SubmitNote(), nullptr);
    EXPECT_TRUE(top10.SubmitNote()->visible);
    harness_.Frames(5);
    WriteShown(top10, "top10-submit-failed");
    top10.Close(0);
    top10.Open(&harness_.ActiveWindow());
    EXPECT_EQ(top10.SubmitNote(), nullptr) << "gone when opened again";
    top10.Close(0);
}

} // namespace
} // namespace pelloria
