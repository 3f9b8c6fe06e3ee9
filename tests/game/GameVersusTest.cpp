// Versus in the game: the player's board with its view against the computer's side.

#include "game/GameVersus.h"
#include "GameTestSupport.h"
#include "game/GameVersusSaved.h"
#include "game/SavedGameState.h"
#include "game/VersusResult.h"

#include <fstream>
#include <iterator>
#include <thread>

namespace pelloria {
namespace {

using testing::FakeHost;
using testing::GameDriver;
using testing::MakeGameOf;

struct VersusFixture {
    explicit VersusFixture(int strength = 3) {
        host.options.gameType = kVersus;
        host.options.level = strength;
        host.options.vibrationOn = false;
        game = MakeGameOf<GameVersus>(host);
        driver.game = game.get();
    }
    ~VersusFixture() { game.reset(); } // before the screen it draws on

    // Frames until `done`, giving the computer's thread time between them.
    template <typename Done> bool RunUntil(Done done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            driver.Frame();
            if (game->Computer() && !game->Computer()->Pending() && i % 8 == 0) {
                std::this_thread::yield();
            }
        }
        return done();
    }

    FakeHost host;
    std::unique_ptr<GameVersus> game;
    GameDriver driver{host, nullptr};
};

TEST(GameVersus, BothSidesStartOnTheSameBoardWithTheSameBalls) {
    VersusFixture f;
    f.game->Start(false, 0, 0, 0);
    const VersusSideState computer = f.game->Computer()->Save(); // before its first shot
    EXPECT_EQ(computer.cells, f.game->Board().Cells());
    ASSERT_TRUE(f.driver.RunUntil(TurnState::kReady));
    EXPECT_EQ(computer.launcher, f.game->LauncherBall()->colour);
    EXPECT_EQ(computer.waiting, f.game->WaitingBall()->colour);
}

TEST(GameVersus, APlayersDropBeyondTwoBallsIsSentToTheComputer) {
    VersusFixture f;
    f.game->Start(false, 0, 0, 0);
    ASSERT_TRUE(f.driver.RunUntil(TurnState::kReady));
    // A pair of colour 0 holding five balls of colour 1; a block of 2 keeps the board.
    Field& board = f.game->Board();
    board.NewBoard(true);
    const auto put = [&](int column, int row, int colour) {
        board.Cells()[row * kColumns + column] = colour;
        f.game->BoardView().CreateSprite(row * kColumns + column, colour);
    };
    put(8, 0, 0);
    put(8, 1, 0);
    for (int column = 9; column < 14; ++column) {
        put(column, 1, 1);
    }
    for (int column = 0; column < 4; ++column) {
        put(column, 0, 2);
    }
    const int receivedBefore = f.game->Computer()->BallsReceived() + f.game->Computer()->Pending();
    ABall* shot = f.game->LauncherBall();
    shot->colour = 0;
    f.game->OnClick(288, 200);
    ASSERT_TRUE(f.RunUntil([&] { return f.game->State() != TurnState::kFlying; }));
    ASSERT_TRUE(
        f.RunUntil([&] { return f.game->State() == TurnState::kReady || f.game->Outcome() != 0; }));
    EXPECT_EQ(f.game->PlayerSent(), 3);
    EXPECT_EQ(f.game->Computer()->BallsReceived() + f.game->Computer()->Pending(),
              receivedBefore + 3);
}

TEST(GameVersus, AMatchEndsWithAWinnerAndCountsForTheStrength) {
    VersusFixture f(3);
    f.game->Start(false, 0, 0, 0);
    // The player only shoots straight up: misses bring rows until one side is done.
    ASSERT_TRUE(f.RunUntil(
        [&] {
            if (f.game->State() == TurnState::kReady) {
                f.game->OnClick(288, 200);
            }
            return f.game->Outcome() != 0;
        },
        200000));
    EXPECT_GT(f.game->Computer()->Shots(), 0);
    const int outcome = f.game->Outcome();
    EXPECT_EQ(f.host.options.versusWins[3], outcome > 0 ? 1 : 0);
    EXPECT_EQ(f.host.options.versusLosses[3], outcome < 0 ? 1 : 0);
    EXPECT_TRUE(f.RunUntil([&] { return f.game->State() == TurnState::kCelebration; }));
    EXPECT_EQ(f.host.options.versusWins[3] + f.host.options.versusLosses[3], 1) << "counted once";
    // The record and the end of the match were handed to the disk as the match
    // was decided, not at the next match's first turn: a kill now loses neither.
    EXPECT_EQ(f.host.savedOptions.versusWins, f.host.options.versusWins);
    EXPECT_EQ(f.host.savedOptions.versusLosses, f.host.options.versusLosses);
    EXPECT_EQ(f.host.savedOptions.newGameNeeded, 1);
    // What the result window shows: the match, and the record it counted in.
    const VersusResult result = f.game->Result();
    EXPECT_EQ(result.won, outcome > 0);
    EXPECT_EQ(result.strength, 3);
    EXPECT_EQ(result.shots,
              (std::array<int, 2>{f.game->ShotsFired(), f.game->Computer()->Shots()}));
    EXPECT_EQ(result.sent,
              (std::array<int, 2>{f.game->PlayerSent(), f.game->Computer()->BallsSent()}));
    EXPECT_EQ(result.wins[3] + result.losses[3], 1);
}

TEST(GameVersus, TheSavedGameResumesTheComputersSide) {
    VersusSideState saved;
    ConfigTree tree;
    {
        VersusFixture f;
        f.game->Start(false, 0, 0, 0);
        ASSERT_TRUE(f.driver.RunUntil(TurnState::kReady));
        ASSERT_TRUE(f.RunUntil([&] { return f.game->Computer()->Shots() >= 2; }));
        ASSERT_TRUE(f.RunUntil([&] { return f.game->State() == TurnState::kReady; }));
        f.game->SaveState();
        saved = f.game->Computer()->Save();
        tree = f.host.tree;
    }
    VersusFixture resumed;
    resumed.host.tree = tree;
    resumed.game->Resume();
    EXPECT_EQ(resumed.game->Computer()->Save(), saved);

    // A damaged record of the computer's side starts it afresh from the player's board.
    resumed.host.tree.SetIntArray("GameVersus.Computer.Field", {1, 2, 99});
    VersusFixture damaged;
    damaged.host.tree = resumed.host.tree;
    damaged.game->Resume();
    EXPECT_EQ(damaged.game->Computer()->Board().Cells(), damaged.game->Board().Cells());

    // A match decided before the program ended: the next one begins, and the
    // computer's side kept from the old one must not come back into it.
    VersusFixture decided;
    decided.host.tree = tree;
    decided.host.options.newGameNeeded = 1;
    decided.game->Resume();
    EXPECT_EQ(decided.game->Computer()->Shots(), 0);
    EXPECT_EQ(decided.game->Computer()->Board().Cells(), decided.game->Board().Cells());
    ASSERT_TRUE(decided.RunUntil([&] { return decided.game->State() == TurnState::kReady; }));
    EXPECT_EQ(decided.game->Outcome(), 0);
}

// A match kept by a later version is not this game's to resume, nor to
// replace unasked: it stays as it is, files and all, while the player is
// told why and plays a match that is not kept.
TEST(GameVersus, AMatchKeptByALaterVersionStaysAsItIs) {
    ConfigTree tree;
    std::string recording;
    {
        VersusFixture f;
        f.game->Start(false, 0, 0, 0);
        ASSERT_TRUE(f.RunUntil([&] { return f.game->Computer()->Shots() >= 2; }));
        ASSERT_TRUE(f.RunUntil([&] { return f.game->State() == TurnState::kReady; }));
        f.game->SaveState();
        tree = f.host.tree;
    }
    tree.SetInt("GameVersus.Version", kSavedGameVersion + 1);
    VersusFixture later;
    later.host.tree = tree;
    const std::filesystem::path current = later.game->Recorder().CurrentGamePath();
    std::filesystem::create_directories(current.parent_path());
    std::ofstream(current, std::ios::binary) << "a later version's recording";
    later.game->Resume();
    ASSERT_EQ(later.host.notices.size(), 1u);
    EXPECT_NE(later.host.notices[0].find("newer version"), std::string::npos);
    const int savesBefore = later.host.saves;
    for (int shot = 0; shot < 5 && later.game->Outcome() == 0; ++shot) {
        ASSERT_TRUE(later.RunUntil([&] {
            return later.game->State() == TurnState::kReady || later.game->Outcome() != 0;
        }));
        later.game->OnClick(288, 200);
    }
    EXPECT_EQ(later.host.saves, savesBefore) << "nothing saved over it";
    EXPECT_EQ(later.host.tree.Serialize(), tree.Serialize());
    EXPECT_EQ(later.host.options.newGameNeeded, 0);
    later.game->Recorder().Flush();
    std::ifstream in(current, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a later version's recording");
}

// How a match stood when it ended: both boards, shots and balls each way.
struct MatchEnd {
    std::vector<int> player, computer;
    int outcome = 0, shots = 0, computerShots = 0, sent = 0, computerSent = 0, received = 0;
    bool operator==(const MatchEnd&) const = default;
};

MatchEnd EndOf(const GameVersus& game) {
    const VersusSide& computer = *game.Computer();
    return {game.Board().Cells(), computer.Board().Cells(), game.Outcome(),
            game.ShotsFired(),    computer.Shots(),         game.PlayerSent(),
            computer.BallsSent(), game.PlayerReceived()};
}

// The player takes the shot that brings down the most balls,
// so that both sides send and take balls.
CellPoint GreedyAim(const GameVersus& game) {
    CellPoint best{288, 60};
    int most = -1;
    for (int y : {60, 200, 340}) {
        for (int x = 12; x < 568; x += 8) {
            FieldRash copy;
            copy.CopyCells(game.Board());
            const ShotTrial trial = TryShot(copy, game.LauncherBall()->colour, x, y);
            if (trial.burst + 4 * trial.fallen > most) {
                most = trial.burst + 4 * trial.fallen;
                best = {x, y};
            }
        }
    }
    return best;
}

TEST(GameVersus, ARecordedMatchReplaysToTheSameEndAlsoAcrossAResume) {
    for (const int interruptAfter : {-1, 7}) {
        SCOPED_TRACE(interruptAfter < 0 ? "played through" : "saved and resumed");
        VersusFixture f(1);
        f.game->Start(false, 0, 0, 0);
        int shots = 0;
        MatchEnd played;
        ASSERT_TRUE(f.RunUntil(
            [&] {
                if (f.game->State() == TurnState::kCelebration) {
                    played = EndOf(*f.game);
                    return true;
                }
                if (f.game->State() != TurnState::kReady) {
                    return false;
                }
                if (shots == interruptAfter) {
                    // The turn was saved as it became ready: the program ends
                    // here and the next one resumes the match.
                    const VersusSideState computer = f.game->Computer()->Save();
                    f.game.reset();
                    f.game = MakeGameOf<GameVersus>(f.host);
                    f.driver.game = f.game.get();
                    f.game->Resume();
                    EXPECT_EQ(f.game->Computer()->Save(), computer);
                    EXPECT_EQ(f.game->State(), TurnState::kReady);
                }
                if (shots == 3) {
                    // A pause costs the waiting ball; the replay loses it where this did.
                    f.game->SetPaused(true);
                    for (int i = 0; i < 30; ++i) {
                        f.driver.Frame();
                    }
                    f.game->SetPaused(false);
                    EXPECT_EQ(f.game->WaitingBall(), nullptr) << "the pause took it";
                }
                const CellPoint aim = GreedyAim(*f.game);
                ++shots;
                f.game->OnClick(aim.x, aim.y);
                return false;
            },
            400000));
        EXPECT_NE(played.outcome, 0);
        EXPECT_GT(played.sent + played.computerSent, 0) << "no ball crossed: a weak test";
        f.game->OnClick(300, 300); // the celebration ends; the match becomes the replay
        ASSERT_TRUE(f.RunUntil([&] { return !f.host.results.empty(); }, 20000))
            << "the result window opens";

        f.host.watching = true;
        auto replay = std::make_unique<ReplayRecorder>(f.host.folder);
        replay->SetFiles("GameVersus", f.host.PlayerName());
        ASSERT_TRUE(replay->ReplayInfo());
        EXPECT_EQ(replay->ReplayInfo()->version, 2);
        auto watched = MakeGameOf<GameVersusSaved>(f.host, std::move(replay));
        f.driver.game = watched.get();
        watched->Start(false, 0, 0, 0);
        ASSERT_TRUE(f.driver.RunUntil(TurnState::kCelebration, 400000));
        EXPECT_EQ(EndOf(*watched), played);
        EXPECT_EQ(f.host.options.versusWins[1] + f.host.options.versusLosses[1], 1)
            << "a replay counts for nobody";
        watched.reset();
        f.game = MakeGameOf<GameVersus>(f.host); // the fixture's game goes before the screen
    }
}

} // namespace
} // namespace pelloria
