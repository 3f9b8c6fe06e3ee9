#include "GameTestSupport.h"
#include "game/ReplayRecorder.h"
#include "game/SeedSource.h"
#include "platform/GameRandom.h"

#include <functional>

namespace pelloria {
namespace {

using testing::CellAt;
using testing::GameFixture;
using testing::Recorded;
using testing::ScriptedGame;

// What a resumed game must show as the interrupted one did.
struct Snapshot {
    std::vector<int> cells;
    int score, bonus, oldBonus, left, allowed, colours, level;
    int launcher, waiting; // colour ids, -1 for none

    static Snapshot Of(ScriptedGame& game) {
        return {game.Board().Cells(),
                game.Score(),
                game.Bonus(),
                game.OldBonus(),
                game.MissesLeft(),
                game.MissesAllowed(),
                game.NumberOfColours(),
                game.LevelNumber(),
                game.LauncherBall() ? game.LauncherBall()->colour : -1,
                game.WaitingBall() ? game.WaitingBall()->colour : -1};
    }
    bool operator==(const Snapshot&) const = default;
};

// Every ball of the board has its sprite, of its colour.
void ExpectBoardShown(ScriptedGame& game) {
    for (int cell = 0; cell < kCells; ++cell) {
        const int value = game.Board().Cells()[cell];
        const ABall* ball = game.BoardView().Sprite(cell);
        ASSERT_EQ(ball != nullptr, value != kEmpty) << cell;
        if (ball) {
            EXPECT_EQ(ball->colour, value) << cell;
        }
    }
}

TEST(SaveAndResume, EveryKindOfTurnComesBackInASecondGame) {
    struct Case {
        const char* name;
        int mode, level;
        std::function<void(GameFixture&)> play;
        TurnState resumedState;
    };
    const Case cases[] = {
        {"ready", kStrategy, 1, [](GameFixture& f) { f.Start(); }, TurnState::kReady},
        {"after a burst", kStrategy, 1,
         [](GameFixture& f) {
             f.Start(0, 400);
             f.SetBoard({"00........5", "1", "23", "4"});
             f.ShootInto(CellAt(2, 0), 0);
             ASSERT_EQ(f.game->Score(), 530);
         },
         TurnState::kReady},
        {"after rows were added", kStrategy, 3,
         [](GameFixture& f) {
             f.Start();
             f.SetBoard({"012345"});
             f.ShootInto(CellAt(16, 3), 1);
             f.ShootInto(CellAt(15, 3), 1); // the second miss on "Master": a row
             ASSERT_EQ(f.Row(1), "012345...........");
         },
         TurnState::kReady},
        {"Marathon's label wait", kMarathon, 2,
         [](GameFixture& f) {
             f.game->Start(false, 500, 70, 2);
             f.Frames(5);
             ASSERT_EQ(f.game->State(), TurnState::kLabelWait);
         },
         TurnState::kLabelWait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f(c.mode, c.level);
        c.play(f);
        EXPECT_GT(f.host.saves, 0);
        const Snapshot before = Snapshot::Of(*f.game);

        f.Replace();
        f.game->Resume();
        EXPECT_EQ(Snapshot::Of(*f.game), before);
        EXPECT_EQ(f.game->State(), c.resumedState);
        EXPECT_EQ(f.game->Indicator().BallShown(0), before.left > 1);
        ExpectBoardShown(*f.game);
        // It plays on from there.
        ASSERT_TRUE(f.RunUntil(TurnState::kReady));
        f.Click(300, 300);
        EXPECT_NE(f.game->State(), TurnState::kFlying);
    }
}

TEST(SaveAndResume, TheScoreShowsTheScoreAndTheBonusCountsTheOldBonusOnce) {
    GameFixture f(kMarathon);
    f.Start(1200, 300, 1);
    f.Replace();
    f.game->Resume();
    EXPECT_EQ(f.game->Score(), 1200);
    EXPECT_EQ(f.game->Bonus(), 300);
    EXPECT_EQ(f.game->ScoreDisplay().Digit(3).currentFrame, 1); // "1200" on show
}

TEST(SaveAndResume, ANewGameOrANewPlayerStartsAfresh) {
    for (bool newPlayer : {false, true}) {
        SCOPED_TRACE(newPlayer);
        GameFixture f(kStrategy);
        f.Start(800);
        if (newPlayer) {
            f.host.newPlayer = true;
        } else {
            f.host.options.newGameNeeded = 1;
        }
        f.Replace();
        f.game->Resume();
        EXPECT_EQ(f.game->Score(), 0);
        EXPECT_EQ(f.game->State(), TurnState::kSettle); // a new board comes in
        EXPECT_FALSE(f.host.newPlayer);
        ASSERT_TRUE(f.RunUntil(TurnState::kReady));
        EXPECT_EQ(f.host.options.newGameNeeded, 0) << "saving clears the flag";
    }
}

TEST(SaveAndResume, ADamagedOrHostileStateStillGivesAGame) {
    struct Case {
        const char* name;
        std::function<void(ConfigTree&)> damage;
        bool restored; // else a new board
        int score;
    };
    const Case cases[] = {
        {"a board of the wrong length", [](ConfigTree& t) { t.SetIntArray("GameOrig.Field", {1}); },
         false, 0},
        {"a cell of no colour",
         [](ConfigTree& t) {
             auto cells = t.GetIntArray("GameOrig.Field");
             cells[5] = 12;
             t.SetIntArray("GameOrig.Field", cells);
         },
         false, 0},
        {"a colour id out of range",
         [](ConfigTree& t) {
             t.SetIntArray("GameOrig.ColorsLeft", {0, 9});
         },
         false, 0},
        {"counters out of range",
         [](ConfigTree& t) {
             t.SetInt("GameOrig.Left", -5);
             t.SetInt("GameOrig.MaxLeft", 1000);
         },
         true, 650},
        {"a negative score and a slot out of play",
         [](ConfigTree& t) {
             t.SetInt("GameOrig.Score", -7);
             t.SetInt("GameOrig.GameBall", 99);
             t.SetInt("GameOrig.ColorLeft", 0);
         },
         true, 0},
        {"no level number: a new board with the score",
         [](ConfigTree& t) {
             ConfigTree older;
             older.SetInt("GameOrig.Score", t.GetInt("GameOrig.Score", 0));
             older.SetInt("GameOrig.OldBonus", 250);
             t = older;
         },
         false, 650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f(kStrategy);
        f.Start(650);
        const std::vector<int> saved = f.game->Board().Cells();
        c.damage(f.host.tree);
        f.Replace();
        f.game->Resume();
        EXPECT_EQ(f.game->Score(), c.score);
        EXPECT_EQ(f.game->Board().Cells() == saved, c.restored);
        EXPECT_GE(f.game->MissesLeft(), 1);
        EXPECT_LE(f.game->MissesLeft(), f.game->MissesAllowed());
        EXPECT_LE(f.game->MissesAllowed(), 8);
        ASSERT_TRUE(f.RunUntil(TurnState::kReady));
        ExpectBoardShown(*f.game);
        EXPECT_GT(std::count_if(f.game->Board().Cells().begin(), f.game->Board().Cells().end(),
                                [](int v) { return v != kEmpty; }),
                  0);
        f.Click(300, 300);
    }
}

// The replay file read back record by record, as a replay asks for them.
std::vector<Recorded> ReadBack(ReplayRecorder& reader, const std::vector<Recorded>& shape) {
    std::vector<Recorded> read;
    for (const Recorded& expected : shape) {
        if (expected.kind == Recorded::kColour) {
            std::uint16_t colour = 0;
            if (!reader.ReadColour(colour)) {
                break;
            }
            read.push_back({Recorded::kColour, colour, 0});
        } else {
            ClickRecord click;
            if (!reader.ReadClick(click)) {
                break;
            }
            read.push_back({Recorded::kClick, click.x, click.y});
        }
    }
    return read;
}

void ExpectReplay(GameFixture& f, RecordingHeader header, const std::vector<Recorded>& played) {
    ReplayRecorder reader(f.host.folder);
    reader.SetFiles(f.game->RecordName(), "ANNA");
    ASSERT_TRUE(reader.OpenReplay());
    const auto read = reader.OpenReplayHeader();
    ASSERT_TRUE(read);
    // The seed is the game's own draw: an offline one.
    EXPECT_EQ(read->seed.origin, SeedOrigin::kOffline);
    header.seed = read->seed;
    EXPECT_EQ(read, header);
    EXPECT_EQ(ReadBack(reader, played), played);
    std::uint16_t more = 0;
    EXPECT_FALSE(reader.ReadColour(more)) << "nothing beyond what was played";
}

TEST(Recording, AFinishedGameReadBackGivesItsClicksAndColoursAcrossAResume) {
    GameFixture f(kSniper, 2);
    f.Start();
    f.game->OnClick(5, 5); // outside: not recorded
    f.Click(120, 300);
    f.Click(400, 250);
    std::vector<Recorded> played = f.game->recorded;
    EXPECT_GE(played.size(), 153u + 2 + 2 + 2); // the board, two turns of balls, two clicks

    f.Click(250, 200);
    played = f.game->recorded;
    f.Replace(); // quit after the turn: its records went out with the save
    f.game->Resume();
    ASSERT_TRUE(f.RunUntil(TurnState::kReady));
    f.Click(300, 200);
    f.game->OnGameFinished();
    played.insert(played.end(), f.game->recorded.begin(), f.game->recorded.end());
    ExpectReplay(f, {2, kSniper}, played);
}

// A game in a window draws its seed from the system: each launch deals a board
// of its own, and the recording keeps the seed, so its replay deals it again.
// Without that draw (scripted runs) the start is fixed.
TEST(Recording, AFreshGameDealsFromTheSeedItDrewAndRecordsIt) {
    struct Dealt {
        std::uint32_t seed;
        std::vector<int> board;
    };
    auto deal = [](std::optional<std::uint32_t> drawn) {
        if (drawn) {
            DrawOfflineSeedsWith([value = *drawn] { return value; });
        } else {
            DrawOfflineSeedsWith({});
            GameSrand(1);
        }
        GameFixture f(kStrategy);
        f.Start();
        Dealt dealt{0, f.game->Board().Cells()};
        f.game->OnGameFinished();
        DrawOfflineSeedsWith({});
        ReplayRecorder reader(f.host.folder);
        reader.SetFiles(f.game->RecordName(), "ANNA");
        EXPECT_TRUE(reader.OpenReplay());
        const auto header = reader.OpenReplayHeader();
        EXPECT_TRUE(header && header->seed.origin == SeedOrigin::kOffline);
        dealt.seed = header ? header->seed.seed : 0;
        return dealt;
    };
    const Dealt first = deal(0x1234ABCDu);
    const Dealt second = deal(0xCAFE0042u);
    EXPECT_EQ(first.seed, 0x1234ABCDu);
    EXPECT_EQ(second.seed, 0xCAFE0042u);
    EXPECT_NE(first.board, second.board);
    EXPECT_EQ(deal(0x1234ABCDu).board, first.board) << "the seed alone deals the board";

    const Dealt fixed = deal(std::nullopt);
    EXPECT_EQ(deal(std::nullopt).seed, fixed.seed) << "a scripted run starts alike";
    EXPECT_EQ(deal(std::nullopt).board, fixed.board);
    // The system's draws differ (four equal draws of 32 bits do not happen).
    const std::uint32_t drawn = SystemEntropySeed();
    bool differs = false;
    for (int i = 0; i < 3; ++i) {
        differs = differs || SystemEntropySeed() != drawn;
    }
    EXPECT_TRUE(differs);
}

TEST(Recording, AMarathonGameIsOneRecordingAcrossItsLevels) {
    GameFixture f(kMarathon);
    f.Start();
    f.Click(200, 300);
    // Down to one colour, then its last balls burst: the level is won.
    f.SetBoard({"00.....6.6"});
    f.SetWaiting(0);
    f.game->AfterShot(true);
    f.Frame();
    f.SetBoard({"00.....6.6"});
    f.ShootInto(CellAt(2, 0), 0);
    for (int i = 0; i < 2000 && f.host.nextLevel.empty(); ++i) {
        f.Frame();
    }
    ASSERT_EQ(f.host.nextLevel.size(), 3u);
    std::vector<Recorded> played = f.game->recorded;
    const std::vector<int> next = f.host.nextLevel;

    f.Replace();
    f.game->Start(false, next[0], next[1], next[2]);
    ASSERT_TRUE(f.RunUntil(TurnState::kReady));
    f.Click(350, 220);
    f.game->OnGameFinished();
    played.insert(played.end(), f.game->recorded.begin(), f.game->recorded.end());
    ExpectReplay(f, {1, kMarathon}, played);
}

// A Marathon game on its second level whose save kept only the score goes on
// with a new board: its recording no longer leads to that game, so it never
// becomes a replay (which the result server would refuse), here nor on the
// levels after.
TEST(Recording, AGameResumedFromItsScoreAloneIsNeverOfferedAsAReplay) {
    GameFixture f(kMarathon);
    f.Start();
    f.Click(200, 300);
    f.Replace();
    f.game->Start(false, 900, 40, 1); // the next level, as the screen starts it
    ASSERT_TRUE(f.RunUntil(TurnState::kReady));
    f.Click(350, 220);
    ConfigTree older; // the board and level gone: only the score is left
    older.SetInt("GameOrig.Score", f.host.tree.GetInt("GameOrig.Score", 0));
    older.SetInt("GameOrig.OldBonus", 40);
    f.host.tree = older;
    f.Replace();
    f.game->Resume();
    EXPECT_GT(f.game->Score(), 0);
    ASSERT_TRUE(f.RunUntil(TurnState::kReady));
    f.Click(300, 250);
    auto levelBefore = std::move(f.game); // the screen keeps it until the next is built
    f.Replace();
    f.game->Start(false, 1500, 60, 1); // past its first level again
    f.game->GoOnFrom(*levelBefore);
    levelBefore.reset();
    ASSERT_TRUE(f.RunUntil(TurnState::kReady));
    f.Click(300, 250);
    f.game->OnGameFinished();
    ReplayRecorder reader(f.host.folder);
    reader.SetFiles(f.game->RecordName(), "ANNA");
    EXPECT_FALSE(reader.ReplayInfo());
}

} // namespace
} // namespace pelloria
