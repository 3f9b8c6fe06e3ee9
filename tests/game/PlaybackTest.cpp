#include "GameTestSupport.h"
#include "field/ShotEvaluation.h"
#include "game/GameSaved.h"
#include "game/GameSavedTime.h"
#include "game/GameTime.h"
#include "game/PlaybackGames.h"
#include "platform/GameRandom.h"

#include <fstream>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing::FakeHost;
using testing::GameDriver;
using testing::MakeGameOf;

// What a replay must reproduce.
struct Outcome {
    std::vector<int> cells;
    int score = 0, bonus = 0, left = 0, allowed = 0, launcher = -1, waiting = -1;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* out) {
    *out << "score " << o.score << " bonus " << o.bonus << " left " << o.left << "/" << o.allowed
         << " launcher " << o.launcher << " waiting " << o.waiting << " cells";
    for (std::size_t at = 0; at < o.cells.size(); ++at) {
        *out << (at % 17 ? " " : "\n") << o.cells[at];
    }
}

Outcome OutcomeOf(const Game& constGame) {
    auto& game = const_cast<Game&>(constGame);
    auto colour = [](const ABall* ball) { return ball ? ball->colour : -1; };
    return {game.Board().Cells(),      game.Score(),         game.Bonus(),
            game.MissesLeft(),         game.MissesAllowed(), colour(game.LauncherBall()),
            colour(game.WaitingBall())};
}

class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("pelloria-playback-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "save");
        watcher_.watching = true;
        GameSrand(1); // the scripted clicks' outcome must not hang on earlier tests
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Plays `turns` scripted clicks (and, in Arcade, a row-timer expiry
    // before each) in a game whose recording is appended to `bytes`: a
    // recording already begun goes on (the next Marathon level).
    Outcome Record(int mode, int level, int turns, Bytes& bytes, int levelNumber = 0,
                   int oldBonus = 0) {
        FakeHost host;
        host.options.gameType = mode;
        host.options.level = level;

        std::unique_ptr<Game> game;
        if (mode == kArcade) {
            game = MakeGameOf<GameTime>(host);
        } else {
            game = MakeGameOf<GameOrig>(host);
        }
        if (!bytes.empty()) {
            testing::WriteBytes(game->Recorder().CurrentGamePath(), bytes);
        }
        GameDriver driver{host, game.get()};
        game->Start(false, 0, oldBonus, levelNumber);
        EXPECT_TRUE(driver.RunUntil(TurnState::kReady));
        // Until the turn is over, or the game: the celebration that follows a loss clears the
        // board, and the watched game is compared as it begins.
        const auto settled = [&] {
            return driver.ViewIdle() &&
                   (game->State() == TurnState::kReady || game->State() == TurnState::kCelebration);
        };
        for (int turn = 0; turn < turns && game->State() == TurnState::kReady; ++turn) {
            if (mode == kArcade) {
                driver.Frame(GameTime::RowTimeFor(level));
                driver.RunUntil(settled);
                if (game->State() != TurnState::kReady) {
                    break; // the clock's rows ended it
                }
            }
            const CellPoint aim = AimingPoints()[(turn * 7) % kCandidates];
            game->OnClick(aim.x, aim.y);
            driver.RunUntil(settled);
        }
        bytes = testing::RecordedBytes(*game);
        const auto timed =
            mode == kArcade ? testing::TimedRecordsIn(bytes) : std::vector<TimedRecord>{};
        rowsEvents_ = static_cast<int>(
            std::count_if(timed.begin(), timed.end(),
                          [](const TimedRecord& record) { return record.IsRowsEvent(); }));
        const Outcome outcome = OutcomeOf(*game);
        game.reset(); // before the screen it draws on
        return outcome;
    }

    std::unique_ptr<ReplayRecorder> Replay(int mode, const Bytes& bytes) {
        auto replay = std::make_unique<ReplayRecorder>(folder_, [] { return true; });
        replay->SetFiles(RecordNameForMode(mode), "ANNA");
        testing::WriteBytes(replay->ReplayPath(), bytes);
        return replay;
    }
    std::unique_ptr<Game> Watch(int selectedMode, int selectedLevel, int fileMode,
                                const Bytes& bytes) {
        watcher_.options.gameType = selectedMode;
        watcher_.options.level = selectedLevel;
        auto game = CreatePlayback(watcher_, Replay(fileMode, bytes));
        watcher_.screen.game = game.get();
        game->Start(false, 0, 0, 0);
        return game;
    }
    static const ReplayPlayback& PlaybackOf(const Game& game) {
        if (auto* timed = dynamic_cast<const GameSavedTime*>(&game)) {
            return timed->Playback();
        }
        return dynamic_cast<const GameSaved&>(game).Playback();
    }
    // Frames until every record has been played and the turn has settled.
    static bool PlayToTheEnd(GameDriver& driver, std::size_t size) {
        return driver.RunUntil([&] {
            const TurnState s = driver.game->State();
            return PlaybackOf(*driver.game).Position() == size && driver.ViewIdle() &&
                   (s == TurnState::kReady || s == TurnState::kCelebration);
        });
    }

    fs::path folder_;
    int rowsEvents_ = 0; // of the last recorded game
    FakeHost watcher_;
};

// The recording's header decides the rules, not the mode and level the
// watching player has selected (Strategy and Marathon share one file).
TEST_F(PlaybackTest, ARecordedGamePlaysBackToTheSameBoardAndScore) {
    struct Case {
        const char* name;
        int mode, level, selectedMode, selectedLevel;
        bool lost; // the scripted clicks lose the game
    };
    const Case cases[] = {
        {"Strategy watched from Marathon", kStrategy, 2, kMarathon, 0, true},
        {"Marathon watched from Strategy", kMarathon, 1, kStrategy, 3, false},
        {"Sniper", kSniper, 1, kSniper, 3, false},
        {"Arcade", kArcade, 1, kArcade, 3, false},
        {"Arcade lost to the clock", kArcade, 3, kArcade, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes;
        const Outcome recorded = Record(c.mode, c.level, 14, bytes);
        ASSERT_GT(bytes.size(), kRecordingHeaderSize + 153 * kColourRecordSize);
        EXPECT_EQ(rowsEvents_ > 0, c.mode == kArcade);
        auto game = Watch(c.selectedMode, c.selectedLevel, c.mode, bytes);
        EXPECT_EQ(watcher_.options.gameType, c.mode);
        EXPECT_EQ(watcher_.options.level, c.level);
        EXPECT_EQ(dynamic_cast<GameSavedTime*>(game.get()) != nullptr, c.mode == kArcade);
        GameDriver driver{watcher_, game.get()};
        ASSERT_TRUE(PlayToTheEnd(driver, bytes.size()));
        EXPECT_EQ(OutcomeOf(*game), recorded);
        EXPECT_GT(game->ShotsFired(), c.lost ? 5 : 10);
        if (c.lost) {
            EXPECT_EQ(game->State(), TurnState::kCelebration); // until the watcher leaves
            continue;
        }

        // Then it starts over, on a frame of its own.
        ASSERT_TRUE(driver.RunUntil([&] { return PlaybackOf(*game).Position() < bytes.size(); }));
        EXPECT_FALSE(PlaybackOf(*game).Ended());
    }
}

// A whole Marathon recording: the first level is won at once (a board of
// black balls), and the second level's records follow in the same file.
TEST_F(PlaybackTest, AWholeMarathonRecordingReproducesItsLevels) {
    Bytes bytes;
    AppendHeader(bytes, {1, kMarathon});
    for (int i = 0; i < kStartRows * kColumns; ++i) {
        AppendColour(bytes, 0); // the colour
        AppendColour(bytes, 0); // the black-ball draw: 0 makes it black
    }
    const int blackBonus = 10 * kStartRows * kColumns;
    const Outcome level2 = Record(kMarathon, 1, 10, bytes, 1, blackBonus);

    auto game = Watch(kStrategy, 0, kMarathon, bytes);
    GameDriver driver{watcher_, game.get()};
    ASSERT_TRUE(driver.RunUntil([&] { return !watcher_.nextLevel.empty(); }));
    EXPECT_EQ(watcher_.nextLevel, (std::vector<int>{0, blackBonus, 1}));

    // The game screen builds the next level while the level won still exists.
    auto next = CreateNextLevelPlayback(watcher_, *game);
    ASSERT_NE(next, nullptr);
    watcher_.screen.game = next.get();
    game = std::move(next);
    game->Start(false, watcher_.nextLevel[0], watcher_.nextLevel[1], watcher_.nextLevel[2]);
    driver.game = game.get();
    ASSERT_TRUE(PlayToTheEnd(driver, bytes.size()));
    EXPECT_EQ(game->LevelNumber(), 1);
    EXPECT_EQ(OutcomeOf(*game), level2);
}

// Records that run out end the run cleanly: a recording that has clicks
// starts over on a later frame, one without clicks stays where it stands.
TEST_F(PlaybackTest, RecordingsThatRunOutEndCleanly) {
    Bytes played;
    Record(kStrategy, 1, 4, played);
    Bytes outOfRange;
    AppendHeader(outOfRange, {1, kStrategy});
    for (int i = 0; i < kStartRows * kColumns; ++i) {
        AppendColour(outOfRange, 99);
    }
    struct Case {
        const char* name;
        Bytes bytes;
        bool startsOver;
    };
    const Case cases[] = {
        {"no file", {}, false},
        {"header only", Bytes(played.begin(), played.begin() + kRecordingHeaderSize), false},
        {"too few colours for a board", Bytes(played.begin(), played.begin() + 20), false},
        {"colours out of range read as slot 0", outOfRange, false},
        {"cut inside a click", Bytes(played.begin(), played.end() - 3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty()) {
            Replay(kStrategy, c.bytes);
        } else {
            fs::remove(folder_ / "save" / "GameOrig_ANNA_repl.dat");
        }
        watcher_.options = {};
        auto replay = std::make_unique<ReplayRecorder>(folder_, [] { return true; });
        replay->SetFiles("GameOrig", "ANNA");
        auto game = CreatePlayback(watcher_, std::move(replay));
        watcher_.screen.game = game.get();
        game->Start(false, 0, 0, 0);
        GameDriver driver{watcher_, game.get()};
        std::size_t furthest = 0;
        bool startedOver = false;
        for (int frame = 0; frame < 3000; ++frame) {
            driver.Frame();
            const std::size_t at = PlaybackOf(*game).Position();
            startedOver = startedOver || at < furthest;
            furthest = std::max(furthest, at);
        }
        EXPECT_EQ(startedOver, c.startsOver);
        EXPECT_EQ(PlaybackOf(*game).Ended(), !c.startsOver);
        if (c.bytes == outOfRange) {
            const auto& cells = game->Board().Cells();
            EXPECT_TRUE(std::all_of(cells.begin(), cells.begin() + kStartRows * kColumns,
                                    [](int cell) { return cell == 0; }));
        }
    }
}

} // namespace
} // namespace pelloria
