// The game in the pseudo-language, where every text comes out longer and
// accented: each screen and dialog is opened, and every text they show must
// come from the catalogue (no plain English vowel left) and fit its place.
// The pictures go to pseudo-shots/ in the build for a look.

#include "engine/DebugLog.h"
#include "engine/EnterFieldClp.h"
#include "engine/TextWatch.h"
#include "game/AMainWindow.h"
#include "game/OnlineVersusLink.h"
#include "game/VersusReferee.h"
#include "main/VirtualRun.h"
#include "persist/GameMode.h"
#include "platform/Translate.h"
#include "screens/ANewPlayerWnd.h"
#include "screens/APickPlayerWnd.h"
#include "screens/AWndOptions.h"
#include "screens/AWndTop10.h"
#include "screens/ResultLinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPlayer = "BRR"; // a name with no vowel to mistake for English

struct Seen {
    ShownText text;
    std::string window;
};

class PseudoLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LANGUAGE", std::string(kPseudoLanguage).c_str(), 1);
        startFolder_ = fs::current_path();
        fs::current_path(PELLORIA_PACK_DIR);
        shots_ = fs::path(PELLORIA_BUILD_DIR) / "pseudo-shots";
        fs::create_directories(shots_);
        TextWatcher() = [this](const ShownText& shown) { seen_.push_back({shown, window_}); };
        DrawnTextWatcher() = [this](const DrawnText& text) {
            if (text.text.find_first_not_of(' ') != std::string::npos) {
                drawn_.push_back({text, window_});
            }
        };
    }

    void TearDown() override {
        TextWatcher() = nullptr;
        DrawnTextWatcher() = nullptr;
        SetLanguage("locale", "en");
        unsetenv("LANGUAGE");
        fs::current_path(startFolder_);
    }

    // Lets the window settle, keeps its picture and names what follows after it.
    void Look(VirtualRun& run, const std::string& name) {
        run.Pass(1500);
        EXPECT_TRUE(run.Take(shots_ / (name + ".png"))) << name;
        window_ = "after " + name;
    }

    fs::path startFolder_;
    fs::path shots_;
    std::vector<Seen> seen_;
    struct Drawn {
        DrawnText text;
        std::string window;
    };
    std::vector<Drawn> drawn_;
    std::string window_ = "the start";
};

// The server of an online match as the screen sees it: what it says is handed over at once.
struct ScriptedServer : OnlineVersusLink {
    std::vector<OnlineNews> pending;
    std::vector<OnlineNews> Take() override { return std::exchange(pending, {}); }
    void Shoot(int, int, int) override {}
    void Leave() override {}
};

// A match of `players` under way, the player in the second seat; with more than two, one other
// out and the last away; then its end with the table.
std::vector<OnlineNews> MatchUnderWay(int players, std::vector<OnlineNews>& end) {
    constexpr std::uint32_t kSeed = 11;
    VersusReferee match(kSeed, players);
    const std::vector<std::string> names{"QWRTZ", kPlayer, "XYZ", "PST", "KLM"};
    std::vector<OnlineNews> said(1);
    said[0].kind = OnlineNews::Kind::kStart;
    said[0].seed = kSeed;
    said[0].side = 1;
    said[0].players.assign(names.begin(), names.begin() + players);
    for (int round = 0; round < 6; ++round) {
        for (int side = 0; side < players; ++side) {
            if (side != 1) {
                match.Shoot(side, 150 + 50 * side + 10 * round, 200);
            }
        }
    }
    for (int side = 0; side < players; ++side) {
        OnlineNews news;
        news.kind = side == 1 ? OnlineNews::Kind::kReady : OnlineNews::Kind::kShot;
        news.side = side;
        news.state = match.State(side);
        news.ended = side == 2;
        said.push_back(news);
    }
    if (players > 2) {
        said.emplace_back().kind = OnlineNews::Kind::kAway;
        said.back().side = players - 1;
    }
    end.assign(1, {});
    end[0].kind = OnlineNews::Kind::kEnd;
    end[0].winner = 0;
    end[0].text = "buried";
    for (int side = 0; side < players; ++side) {
        end[0].shots.push_back(match.Shots(side));
        end[0].sent.push_back(match.Sent(side));
        end[0].table.push_back({side + 1, side, names[static_cast<std::size_t>(side)],
                                match.Shots(side), match.Sent(side), match.Received(side)});
    }
    return said;
}

bool HasEnglishVowel(const std::string& text) {
    return text.find_first_of("aeiouAEIOU") != std::string::npos;
}

TEST_F(PseudoLanguageTest, EveryWindowShowsTranslatedTextsThatFit) {
    const ScratchSaves saves(shots_ / ".save");
    DebugLog::PlaceReport(saves.Folder() / "Report.html");
    RunOptions options;
    options.headless = true;
    options.mode = kMarathon; // its level label too
    options.player = kPlayer;
    GameApp app(options, saves.Folder());
    app.scripted = true;
    VirtualRun run(app);
    ASSERT_TRUE(app.Create());
    EXPECT_EQ(CurrentLanguage(), kPseudoLanguage);
    run.Pass(9000);
    run.Shoot(300, 200);
    Look(run, "game");
    auto& screen = static_cast<AMainWindow&>(*app.Screen());
    // The celebration's words over the board.
    ASSERT_NE(screen.CurrentGame(), nullptr);
    screen.CurrentGame()->ShowOutcome(false);
    Look(run, "outcome");
    screen.CurrentGame()->HideOutcome();
    ProfileStore& store = app.Store();
    store.scores.AddScoreLine(
        ScoreLine("1-1-126", ScorePlayerField(kPlayer, "XYZ"), store.ScoreCategory(), 1234));

    const std::vector<std::pair<std::string, std::function<void()>>> windows{
        {"menu", screen.dialogs.menu},
        {"options", screen.dialogs.options},
        {"help", screen.dialogs.help},
        {"players", screen.dialogs.players},
        {"top10", screen.dialogs.top10},
        {"new-game-question", screen.dialogs.askRestart},
        {"quit-question", screen.dialogs.askExit},
        {"result", [&] { screen.dialogs.results(false); }},
        {"sniper-result", [&] { screen.dialogs.results(true); }},
        {"versus-result",
         [&] {
             store.options.gameType = kVersus;
             store.options.level = 2;
             screen.CreateGame(AMainWindow::GameStart::kFresh);
             screen.dialogs.results(false);
         }},
    };
    for (const auto& [name, open] : windows) {
        ASSERT_TRUE(open) << name;
        open();
        Look(run, name);
        OEngine* front = run.Front();
        ASSERT_NE(front, &screen) << name << " did not open";
        if (auto* top10 = dynamic_cast<AWndTop10*>(front)) {
            top10->OnButtonCommand(top10->ClearButton());
            Look(run, "clear-question");
            run.Front()->Close(1);
        } else if (auto* pick = dynamic_cast<APickPlayerWnd*>(front)) {
            pick->Delete();
            Look(run, "delete-question");
            run.Front()->Close(1);
            pick->Edit();
            Look(run, "new-player");
            // A full list of players refuses one more, saying why.
            auto* edit = dynamic_cast<ANewPlayerWnd*>(run.Front());
            ASSERT_NE(edit, nullptr);
            const OClip& label = edit->NameLabel();
            EXPECT_LE(label.x + label.width, edit->NameField().x) << "NAME runs into the field";
            EXPECT_GE(edit->NameField().width,
                      ANewPlayerWnd::kLongestName * EnterFieldClp::kCellWidth);
            edit->OnButtonCommand(edit->KeyboardLine());
            Look(run, "keyboard");
            ASSERT_EQ(run.Front(), &edit->Keyboard()) << "the keyboard did not open";
            run.Front()->Close(0);
            const auto players = store.players;
            for (std::size_t n = store.players.size(); n < kMaxPlayers; ++n) {
                store.players.push_back({"P" + std::to_string(n), "", 0});
            }
            edit->NameField().SetText("QRST");
            edit->Accept();
            ASSERT_NE(edit->Refusal(), nullptr);
            Look(run, "new-player-refused");
            store.players = players;
        } else if (auto* options = dynamic_cast<AWndOptions*>(front)) {
            options->OnButtonCommand(options->KeysButton());
            Look(run, "keys");
            ASSERT_EQ(run.Front(), &options->KeysPage()) << "the keys page did not open";
            run.Front()->Close(1);
        }
        run.Front()->Close(1);
        run.Pass(500);
    }
    // Online matches of two, three and five: the other boards beside the player's, then the
    // result: the two sides, or the table.
    // A match started from the command line finds the player's own mode, not Versus.
    store.options.gameType = kStrategy;
    for (const int players : {2, 3, 5}) {
        auto server = std::make_shared<ScriptedServer>();
        std::vector<OnlineNews> end;
        server->pending = MatchUnderWay(players, end);
        screen.PlayOnline(server);
        const std::string name = "versus-online-" + std::to_string(players);
        Look(run, name);
        server->pending = end;
        run.Pass(3000);
        screen.dialogs.results(false);
        Look(run, name + "-result");
        ASSERT_NE(run.Front(), &screen) << name << ": no result window";
        run.Front()->Close(1);
        screen.OnResultsClosed();
        run.Pass(500);
    }
    app.Window().OnDestroy();

    // Player names are the players' own, and the intro's word is the game's maker.
    std::set<std::string> ownWords{"PREMIA", kPlayer, "XYZ", "QWRTZ", "PST", "KLM"};
    for (const PlayerRecord& player : store.players) {
        ownWords.insert(player.name);
    }
    int checked = 0;
    for (const Seen& seen : seen_) {
        const ShownText& shown = seen.text;
        EXPECT_TRUE(shown.fits) << "does not fit (" << shown.where << ", " << seen.window
                                << "): " << shown.text;
        if (ownWords.count(shown.text) == 0) {
            ++checked;
            EXPECT_FALSE(HasEnglishVowel(shown.text)) << "not from the catalogue (" << shown.where
                                                      << ", " << seen.window << "): " << shown.text;
        }
    }
    EXPECT_GT(checked, 20) << "the windows showed almost no text";

    // On a handheld's 1280 x 800 screen the game fills the height at 4/3:
    // every letter drawn must stand at least 12 pixels high there.
    const double scale = std::min(1280.0 / 800, 800.0 / 600);
    const auto smallest = std::min_element(drawn_.begin(), drawn_.end(), [](auto& a, auto& b) {
        return a.text.pixelHeight < b.text.pixelHeight;
    });
    ASSERT_NE(smallest, drawn_.end());
    std::printf("%zu texts drawn; the smallest %d px high (%.1f px at 1280 x 800): %s, %s\n",
                drawn_.size(), smallest->text.pixelHeight, smallest->text.pixelHeight * scale,
                smallest->text.how, smallest->text.text.c_str());
    for (const Drawn& drawn : drawn_) {
        EXPECT_GE(drawn.text.pixelHeight * scale, 12.0)
            << drawn.text.how << " " << drawn.text.pixelHeight << " px (" << drawn.window
            << "): " << drawn.text.text;
    }
}

} // namespace
} // namespace pelloria
