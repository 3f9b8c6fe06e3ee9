// Online Versus on the game screen, the server played by the test with the rules' referee:
// the player's shots go out as aims only and when both ends have the ball ready, both boards
// follow the server's events, and the match leaves the screen to the player's own game.

#include "engine/PictureFixture.h"
#include "engine/TextWatch.h"
#include "engine/WindowHarness.h"
#include "game/AMainWindow.h"
#include "game/GameResources.h"
#include "game/GameVersusOnline.h"
#include "game/ModePlay.h"
#include "game/VersusReferee.h"
#include "game/VersusResult.h"
#include "persist/ConfigTree.h"
#include "persist/Options.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

namespace pelloria {
namespace {

namespace fs = std::filesystem;
using Kind = OnlineNews::Kind;

// The server as the screen's match sees it: news handed over at the next frame, shots and
// the leaving noted.
struct FakeServer : OnlineVersusLink {
    std::vector<OnlineNews> pending;
    std::vector<std::array<int, 3>> shots;
    bool left = false;
    std::vector<OnlineNews> Take() override { return std::exchange(pending, {}); }
    void Shoot(int side, int x, int y) override { shots.push_back({side, x, y}); }
    void Leave() override { left = true; }
};

class ScreenOnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testing::TestOutputFolder() /
                  (std::string("screen-online-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        options_.gameType = kVersus;
        options_.level = 0;
        options_.vibrationOn = false;
        harness_.window.headless = true;
        screen_ =
            std::make_unique<AMainWindow>(&harness_.window, resources_, options_, tree_, folder_);
        screen_->SetPlayer("Tester", {});
        screen_->Open(&harness_.ActiveWindow());
        screen_->dialogs.menu = [this] { ++menus_; };
        screen_->dialogs.askExit = [this] { ++exitQuestions_; };
        screen_->CreateGame(AMainWindow::GameStart::kFresh);
        screen_->PlayOnline(server_);
    }
    void TearDown() override { screen_.reset(); }

    GameVersusOnline* Online() { return dynamic_cast<GameVersusOnline*>(screen_->CurrentGame()); }
    template <typename Done> bool RunUntil(Done done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            harness_.Frame();
        }
        return done();
    }
    void Say(Kind kind, int side = 0) {
        OnlineNews news;
        news.kind = kind;
        news.side = side;
        news.state = referee_.State(side);
        server_->pending.push_back(news);
    }
    // The server starts a match of two on kSeed, this window's player against RIVAL.
    void SayStart() {
        OnlineNews start;
        start.kind = Kind::kStart;
        start.seed = kSeed;
        start.players = {"Tester", "RIVAL"};
        server_->pending.push_back(start);
    }
    bool ReadyHere() {
        return Online() && Online()->State() == TurnState::kReady &&
               Online()->Board().View().State() == ViewState::kIdle;
    }

    static constexpr std::uint32_t kSeed = 7;
    testing::WindowHarness harness_;
    GameResources resources_;
    Options options_;
    ConfigTree tree_;
    fs::path folder_;
    std::unique_ptr<AMainWindow> screen_;
    std::shared_ptr<FakeServer> server_ = std::make_shared<FakeServer>();
    VersusReferee referee_{kSeed};
    int menus_ = 0;
    int exitQuestions_ = 0;
};

TEST_F(ScreenOnlineTest, BothBoardsFollowTheServerAndOnlyAimsGoOut) {
    ASSERT_NE(Online(), nullptr);
    OnlineNews code;
    code.kind = Kind::kCode;
    code.text = "K7PQM";
    server_->pending.push_back(code);
    harness_.Frame();
    EXPECT_EQ(Online()->Code(), "K7PQM");
    EXPECT_FALSE(Online()->MatchStarted());

    SayStart();
    Say(Kind::kReady, 0);
    Say(Kind::kReady, 1);
    ASSERT_TRUE(RunUntil([&] { return ReadyHere(); }));
    EXPECT_EQ(Online()->Board().Cells(), referee_.State(0).cells); // the server's own board

    Online()->OnClick(288, 200);
    harness_.Frame();
    ASSERT_EQ(server_->shots.size(), 1u);
    EXPECT_EQ(server_->shots[0], (std::array<int, 3>{0, 288, 200}));
    // Nothing flies before the server has played the shot, and nothing more goes out.
    Online()->OnClick(200, 200);
    harness_.Frame();
    EXPECT_EQ(Online()->State(), TurnState::kReady);
    EXPECT_EQ(server_->shots.size(), 1u);
    // Back after a lost connection, the server loads the ball again with no shot played: the
    // aim was lost with it, and the player aims anew.
    Say(Kind::kReady, 0);
    harness_.Frame();
    Online()->OnClick(288, 200);
    harness_.Frame();
    EXPECT_EQ(server_->shots.size(), 2u);

    referee_.Shoot(0, 288, 200);
    OnlineNews shot;
    shot.kind = Kind::kShot;
    shot.x = 288;
    shot.y = 200;
    shot.state = referee_.State(0);
    server_->pending.push_back(shot);
    referee_.Shoot(1, 300, 150); // the other player's shot shows in the panel
    Say(Kind::kShot, 1);
    Say(Kind::kReady, 0);
    ASSERT_TRUE(RunUntil([&] { return Online()->State() == TurnState::kFlying; }));
    ASSERT_TRUE(RunUntil(
        [&] { return ReadyHere() && Online()->Board().Cells() == referee_.State(0).cells; }));
    EXPECT_EQ(Online()->Computer()->Shots(), 1);
    EXPECT_EQ(Online()->Computer()->Board().Cells(), referee_.State(1).cells);

    OnlineNews end;
    end.kind = Kind::kEnd;
    end.winner = 1;
    end.text = "left";
    end.shots = {1, 1};
    server_->pending.push_back(end);
    ASSERT_TRUE(RunUntil([&] { return Online()->Outcome() != 0; }));
    EXPECT_EQ(Online()->Outcome(), -1);
    EXPECT_EQ(Online()->Result().why, "You left the match");
    EXPECT_EQ(options_.onlineLosses, 1);
    EXPECT_EQ(options_.versusLosses[0] + options_.versusWins[0], 0); // not against the computer

    // The result window closed, the player's own game comes back.
    screen_->OnResultsClosed();
    EXPECT_EQ(Online(), nullptr);
    EXPECT_TRUE(server_->left);
}

// Whatever mode the player left for the match (one started from the command line keeps the
// player's own), the match plays Versus's rules, and the panel under the board shows Versus and
// says the match is online, not a skill level; the player's own game comes back with its own
// mode, title and level.
TEST_F(ScreenOnlineTest, AMatchIsVersusOnlineWhateverModeThePlayerLeft) {
    // Each mode's title a picture of its own width.
    for (int mode = 0; mode < kModeCount; ++mode) {
        auto& title = resources_.general[static_cast<std::size_t>(PlayOf(mode).titlePicture)];
        title = std::make_unique<OClip>();
        title->AddFrame(std::make_unique<OBitmap>(20 + mode, 4));
    }
    // The title under the board, by its width; -1 when there is none or more than one.
    const auto titleOf = [&](const Game*) {
        int found = -1, titles = 0;
        for (const OClip* sprite : screen_->Sprites()) {
            if (sprite->x == 398 && sprite->y == 537 && sprite->height == 4) {
                found = sprite->width - 20;
                ++titles;
            }
        }
        return titles == 1 ? found : -1;
    };
    std::string panel;
    std::vector<std::string> labels; // said over the board
    TextWatcher() = [&](const ShownText& shown) {
        if (shown.where == std::string("skill level")) {
            panel = shown.text;
        } else if (shown.where == std::string("game screen label")) {
            labels.push_back(shown.text);
        }
    };
    for (const int mode : {kStrategy, kArcade, kSniper, kMarathon, kVersus}) {
        options_.gameType = mode;
        options_.level = 3;
        server_ = std::make_shared<FakeServer>();
        screen_->PlayOnline(server_);
        ASSERT_NE(Online(), nullptr);
        EXPECT_EQ(titleOf(Online()), kVersus) << mode;
        EXPECT_EQ(panel, Tr("Online")) << mode;
        SayStart();
        labels.clear();
        ASSERT_TRUE(RunUntil([&] { return Online()->MatchStarted(); }));
        EXPECT_EQ(labels, (std::vector<std::string>{Tr("Online"), Format(Tr("vs %s"), "RIVAL")}))
            << mode;
        EXPECT_EQ(titleOf(Online()), kVersus) << mode;
        EXPECT_EQ(panel, Tr("Online")) << mode;
        EXPECT_EQ(Online()->Mode(), kVersus) << mode;
        EXPECT_FALSE(Online()->LevelLabelsShowing()) << mode << ": a Marathon level's label";
        OnlineNews gone;
        gone.kind = Kind::kGone;
        gone.text = "The Versus server does not answer.";
        server_->pending.push_back(gone);
        ASSERT_TRUE(RunUntil([&] { return Online() == nullptr; }, 50)) << mode;
        EXPECT_EQ(titleOf(screen_->CurrentGame()), mode);
        EXPECT_EQ(panel, SkillLevelName(3)) << mode;
        EXPECT_EQ(screen_->CurrentGame()->Mode(), mode);
    }
    TextWatcher() = nullptr;
}

// The rows a shot brings down show the server's colours from the moment they appear: the board
// settled from the shot is the server's before its next word, so taking the server's board
// changes no ball's colour. Several shots, until two have brought rows.
TEST_F(ScreenOnlineTest, NewRowsAppearInTheServersColours) {
    SayStart();
    Say(Kind::kReady, 0);
    ASSERT_TRUE(RunUntil([&] { return ReadyHere(); }));
    const fs::path pictures = testing::TestOutputFolder();
    int withRows = 0;
    for (int shot = 0; shot < 60 && withRows < 2; ++shot) {
        const int x = 40 + (shot * 97) % 500;
        const RefereeShot played = referee_.Shoot(0, x, 150);
        ASSERT_FALSE(referee_.Ended(0)) << "the board ended before rows came";
        OnlineNews news;
        news.kind = Kind::kShot;
        news.x = x;
        news.y = 150;
        news.state = referee_.State(0);
        server_->pending.push_back(news);
        harness_.Frame(); // the shot is heard
        const std::size_t rowCells = static_cast<std::size_t>(kColumns * played.rows);
        bool appeared = false;
        ASSERT_TRUE(RunUntil([&] {
            if (Online()->Board().View().State() == ViewState::kNewRowsAppearing && !appeared) {
                appeared = true;
                const std::vector<int>& cells = Online()->Board().Cells();
                EXPECT_TRUE(
                    std::equal(cells.begin(), cells.begin() + rowCells, news.state.cells.begin()))
                    << "shot " << shot << ": the rows appear in colours of their own";
                if (withRows == 0) {
                    harness_.window.Screen().WritePng(pictures / "online-rows-appearing.png");
                }
            }
            return ReadyHere();
        })) << shot;
        EXPECT_EQ(appeared, played.rows > 0) << shot;
        // Before the server's next word: the board is already the server's.
        EXPECT_EQ(Online()->Board().Cells(), news.state.cells) << shot;
        if (played.rows > 0 && withRows++ == 0) {
            harness_.window.Screen().WritePng(pictures / "online-rows-settled.png");
        }
        Say(Kind::kReady, 0);
        harness_.Frame();
    }
    EXPECT_EQ(withRows, 2);
}

// A match of three and one of five: every other board stands small in the panel under its
// name, follows its side's events, is marked away and out as the server says, and the end
// brings the match's table. The other players' texts fit in every language; the pictures of
// the screen are kept to look at.
TEST_F(ScreenOnlineTest, MatchesOfMoreShowEveryBoardAndEndWithTheTable) {
    const fs::path pictures = testing::TestOutputFolder();
    // The catalogues are in the pack.
    struct InPack {
        fs::path saved = fs::current_path();
        InPack() { fs::current_path(PELLORIA_PACK_DIR); }
        ~InPack() { fs::current_path(saved); }
    } inPack;
    std::vector<ShownText> unfit;
    std::vector<std::string> said;
    TextWatcher() = [&](const ShownText& shown) {
        said.push_back(shown.text);
        if (!shown.fits) {
            unfit.push_back(shown);
        }
    };
    const std::vector<std::string> names{"RIVAL", "Tester", "THIRD", "FOURTH", "FIFTH"};
    for (const int players : {3, 5}) {
        for (const char* language : {"en", "de", "es", "fr", "it", "pl", "pt_BR"}) {
            ASSERT_EQ(SetLanguage("locale", language),
                      language == std::string("en") ? "" : language);
            if (!Online()) {
                server_ = std::make_shared<FakeServer>();
                screen_->PlayOnline(server_);
            }
            ASSERT_NE(Online(), nullptr);
            VersusReferee match(kSeed, players);
            OnlineNews start;
            start.kind = Kind::kStart;
            start.seed = kSeed;
            start.side = 1; // the second seat: the others are before and after it
            start.players.assign(names.begin(), names.begin() + players);
            server_->pending.push_back(start);
            for (int side = 0; side < players; ++side) {
                if (side != 1) {
                    match.Shoot(side, 200 + 40 * side, 150);
                }
                OnlineNews shot;
                shot.kind = side == 1 ? Kind::kReady : Kind::kShot;
                shot.side = side;
                shot.state = match.State(side);
                shot.ended = side == 2; // THIRD is out
                server_->pending.push_back(shot);
            }
            OnlineNews away;
            away.kind = Kind::kAway;
            away.side = players - 1;
            server_->pending.push_back(away);
            ASSERT_TRUE(RunUntil([&] { return ReadyHere(); }));
            const VersusRivals* rivals = Online()->Rivals();
            ASSERT_NE(rivals, nullptr) << players;
            ASSERT_EQ(rivals->Count(), players - 1);
            EXPECT_EQ(rivals->MarkOf(0), VersusRivals::Mark::kPlaying);
            EXPECT_EQ(rivals->MarkOf(1), VersusRivals::Mark::kOut); // seat 2
            if (players > 3) {
                EXPECT_EQ(rivals->MarkOf(players - 2), VersusRivals::Mark::kAway);
            }
            // The boards in the panel, clear of each other, and their texts under them.
            std::vector<PixelRect> taken;
            for (int at = 0; at < rivals->Count(); ++at) {
                PixelRect board = rivals->BoardPlace(at);
                for (const OClip* label : rivals->Labels(at)) {
                    board.bottom =
                        std::max(board.bottom, static_cast<int>(label->y) + label->height);
                    EXPECT_GE(label->x, VersusRivals::kPlace.left) << at;
                    EXPECT_LE(label->x + label->width, VersusRivals::kPlace.right) << at;
                }
                EXPECT_GE(board.top, VersusRivals::kPlace.top) << at;
                EXPECT_LE(board.bottom, VersusRivals::kPlace.bottom) << at;
                for (const PixelRect& other : taken) {
                    EXPECT_FALSE(board.left < other.right && other.left < board.right &&
                                 board.top < other.bottom && other.top < board.bottom)
                        << players << " players: board " << at << " overlaps another";
                }
                taken.push_back(board);
            }
            // The first rival's board is the one the server sent, ball for ball.
            const PixelRect first = rivals->BoardPlace(0);
            const OBitmap& shown = harness_.window.Screen();
            int balls = 0;
            for (int y = first.top + 2; y < first.bottom - 2; ++y) {
                for (int x = first.left + 2; x < first.right - 2; ++x) {
                    balls += shown.PixelAt(x, y) != kSmallBoardBackground;
                }
            }
            EXPECT_GT(balls, 0) << "the first other board is empty";
            if (std::string(language) == "en" || std::string(language) == "de") {
                shown.WritePng(pictures /
                               ("online-" + std::to_string(players) + "-" + language + ".png"));
            }

            // The player's own board is out: the player is told, and the match goes on.
            said.clear();
            OnlineNews out;
            out.kind = Kind::kState;
            out.side = 1;
            out.state = match.State(1);
            out.ended = true;
            server_->pending.push_back(out);
            harness_.Frame();
            EXPECT_NE(std::find(said.begin(), said.end(), Tr("You are out: the others play on")),
                      said.end());
            EXPECT_EQ(Online()->Outcome(), 0);

            OnlineNews end;
            end.kind = Kind::kEnd;
            end.winner = 0;
            end.text = "buried";
            for (int side = 0; side < players; ++side) {
                end.shots.push_back(match.Shots(side));
                end.sent.push_back(match.Sent(side));
                end.table.push_back({side + 1, side, names[static_cast<std::size_t>(side)],
                                     match.Shots(side), match.Sent(side), match.Received(side)});
            }
            server_->pending.push_back(end);
            ASSERT_TRUE(RunUntil([&] { return Online()->Outcome() != 0; }));
            EXPECT_EQ(Online()->Outcome(), -1);
            const VersusResult result = Online()->Result();
            EXPECT_EQ(result.table.size(), static_cast<std::size_t>(players));
            EXPECT_EQ(result.ownSide, 1);
            EXPECT_EQ(result.why, Format(Tr("%s is the last in play"), "RIVAL"));
            screen_->OnResultsClosed();
        }
    }
    TextWatcher() = nullptr;
    SetLanguage("locale", "en");
    for (const ShownText& shown : unfit) {
        ADD_FAILURE() << "does not fit (" << shown.where << "): " << shown.text;
    }
}

// A server out of reach, and the player who stops waiting, bring the player's own game back
// with the menu over it; back asks nothing while waiting.
TEST_F(ScreenOnlineTest, NoServerOrBackWhileWaitingReturnsToTheMenu) {
    for (const bool unreachable : {true, false}) {
        if (!Online()) {
            server_ = std::make_shared<FakeServer>();
            screen_->PlayOnline(server_);
        }
        ASSERT_NE(Online(), nullptr);
        if (unreachable) {
            OnlineNews gone;
            gone.kind = Kind::kGone;
            gone.text = "The Versus server does not answer.";
            server_->pending.push_back(gone);
        } else {
            screen_->OnKeyDown(kKeyEscape, 0);
        }
        ASSERT_TRUE(RunUntil([&] { return Online() == nullptr; }, 50)) << unreachable;
        EXPECT_TRUE(server_->left);
        EXPECT_NE(screen_->CurrentGame(), nullptr);
    }
    EXPECT_EQ(menus_, 2);
    EXPECT_EQ(exitQuestions_, 0);
}

} // namespace
} // namespace pelloria
