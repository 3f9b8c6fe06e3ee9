#include "ServerFixture.h"
#include "engine/WindowHarness.h"
#include "game/LevelPack.h"
#include "game/PlayedRecording.h"
#include "game/PuzzleProgress.h"
#include "game/ReplayRecorder.h"
#include "game/ServerSeeds.h"
#include "persist/PuzzleChoice.h"
#include "platform/AtomicFile.h"
#include "screens/AWndTop10.h"
#include "server/Pages.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace pelloria::results {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The whole way: the top-10 window's submit button, the platform's opener, a real browser in
// its place and the server running on this machine.
TEST(GameToServer, TheTop10WindowsSubmitShowsOnTheServersPage) {
    if (std::system("command -v chromium >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it)";
    }
    RunningServer server;
    TemporaryFolder folder;
    // The desktop's opener, played by headless Chromium that keeps the page it was shown.
    const fs::path shown = folder.Path() / "shown.html";
    {
        std::ofstream opener(folder.Path() / "xdg-open");
        opener << "#!/bin/sh\ntimeout 60 chromium --headless --no-sandbox --disable-gpu"
                  " --disable-quic --no-first-run --disable-background-networking"
                  " --disable-component-update --disable-sync --user-data-dir="
               << (folder.Path() / "profile").string() << " --dump-dom \"$1\" > " << shown.string()
               << ".part 2>/dev/null\nmv " << shown.string() << ".part " << shown.string() << "\n";
    }
    fs::permissions(folder.Path() / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (folder.Path().string() + ":" + oldPath).c_str(), 1);
    setenv("PELLORIA_RESULT_SERVER", server.Address().c_str(), 1);

    const fs::path saved = fs::current_path();
    fs::current_path(PELLORIA_PACK_DIR); // the window's pictures
    {
        testing::WindowHarness harness;
        OEngine screen{&harness.window, 0, 0, 800, 600};
        screen.Open(&harness.ActiveWindow());
        ProfileStore store(folder.Path() / "save");
        store.UseDefaultPlayers();
        store.SelectPlayer("FATHER", true, true);
        store.options.gameType = 0; // Strategy
        store.options.level = 2;    // "Expert"
        store.scores.AddScoreLine(
            ScoreLine("1-1-125", ScorePlayerField("FATHER", "ACE"), store.ScoreCategory(), 1234));
        ResultLinks links;
        links.store = &store;
        AWndTop10 top10(&harness.window, links);
        top10.Open(&harness.ActiveWindow());
        top10.Submit();
    }
    fs::current_path(saved);
    for (int i = 0; i < 600 && !fs::exists(shown); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    setenv("PATH", oldPath.c_str(), 1);
    unsetenv("PELLORIA_RESULT_SERVER");

    const std::string answer = Read(shown);
    EXPECT_NE(answer.find("Your result is on the list. It is number 1 of 1 in Strategy"),
              std::string::npos)
        << answer;
    EXPECT_EQ(server.StoredRows(), 1);
    const auto page = server.Client().Get("/top?category=2");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("<td>ACE</td><td class=\"n\">1234</td>"), std::string::npos);
}

// A seed asked of the server comes back on a thread of its own, once; an
// answer that holds no sound seed gives none.
TEST(GameToServer, SeedsComeFromTheServerAndNothingElseCountsAsOne) {
    RunningServer server;
    ServerSeeds seeds(server.Address());
    seeds.Ask();
    seeds.Wait();
    const auto seed = seeds.Take();
    ASSERT_TRUE(seed);
    EXPECT_EQ(seed->origin, SeedOrigin::kServer);
    EXPECT_GT(seed->originValue, 0);
    seeds.Wait(); // the next one, asked for as this one was taken
    const auto next = seeds.Take();
    ASSERT_TRUE(next);
    EXPECT_NE(next->originValue, seed->originValue);

    const struct {
        const char* what;
        HttpPostAnswer answer;
    } unsound[] = {
        {"not reached", {false, 0, "", "refused"}},
        {"refused", {true, 429, R"({"error":"wait"})", ""}},
        {"no JSON", {true, 200, "<html>", ""}},
        {"no ticket", {true, 200, R"({"seed":5})", ""}},
        {"a seed past 32 bits", {true, 200, R"({"seed":4294967296,"ticket":3})", ""}},
        {"a ticket of 0", {true, 200, R"({"seed":5,"ticket":0})", ""}},
        {"a negative seed", {true, 200, R"({"seed":-5,"ticket":3})", ""}},
    };
    for (const auto& c : unsound) {
        EXPECT_FALSE(ReadIssuedSeed(c.answer)) << c.what;
    }
    EXPECT_EQ(ReadIssuedSeed({true, 200, R"({"seed":5,"ticket":3})", ""}),
              (GameSeed{5, SeedOrigin::kServer, 3}));
}

// The window's own way: the top 10's submit finds the player's last game,
// libcurl takes its recording to the server, the server replays and ranks it,
// and the window says so, opens the page and lets the next games take the
// server's seeds.
TEST(GameToServer, TheTop10WindowSendsTheLastGameAndSaysWhatCameOfIt) {
    RunningServer server;
    TemporaryFolder folder;
    setenv("PELLORIA_RESULT_SERVER", server.Address().c_str(), 1);
    ServerSeeds seeds(server.Address());
    seeds.Ask();
    seeds.Wait();
    const auto seed = seeds.Take();
    ASSERT_TRUE(seed);
    const auto game =
        testing::PlayRecordedGame(seed->seed, RecordingVersionFor(kStrategy), 3000, *seed);
    {
        ReplayRecorder recorder(folder.Path());
        recorder.SetFiles(std::string(RecordNameForMode(kStrategy)), "FATHER");
        fs::create_directories(recorder.ReplayPath().parent_path());
        ASSERT_TRUE(WriteFileAtomically(
            recorder.ReplayPath(),
            {reinterpret_cast<const char*>(game.bytes.data()), game.bytes.size()}));
    }
    std::vector<std::string> opened;
    std::string note;
    bool seedsOn = false;
    const fs::path saved = fs::current_path();
    fs::current_path(PELLORIA_PACK_DIR);
    {
        testing::WindowHarness harness;
        OEngine screen{&harness.window, 0, 0, 800, 600};
        screen.Open(&harness.ActiveWindow());
        ProfileStore store(folder.Path());
        store.UseDefaultPlayers();
        store.SelectPlayer("FATHER", true, true);
        store.options.gameType = kStrategy;
        store.options.level = kEasyRide;
        store.scores.AddScoreLine(ScoreLine("1-1-125", ScorePlayerField("FATHER", "ACE"),
                                            store.ScoreCategory(), game.shown));
        ResultLinks links;
        links.store = &store;
        links.gameFolder = folder.Path();
        links.openUrl = [&](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        AWndTop10 top10(&harness.window, links);
        top10.Open(&harness.ActiveWindow());
        top10.Submit();
        EXPECT_EQ(top10.SubmitNoteText(), "Sending your last game...");
        for (int i = 0; i < 2000 && top10.IsBusy(); ++i) {
            harness.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        harness.Frames(2);
        note = top10.SubmitNoteText();
        seedsOn = store.options.onlineSeeds;
    }
    fs::current_path(saved);
    unsetenv("PELLORIA_RESULT_SERVER");
    EXPECT_EQ(note, "Checked and ranked: number 1.");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], server.Address() + "/top?category=13");
    EXPECT_TRUE(seedsOn);
    const auto top = nlohmann::json::parse(server.Client().Get("/api/top?category=13")->body);
    ASSERT_EQ(top["rows"].size(), 1u);
    EXPECT_EQ(top["rows"][0]["name"], "ACE");
    EXPECT_EQ(top["rows"][0]["value"], game.shown);
}

// A cleared puzzle level goes the same way: its row's Submit sends the game that cleared it
// (played by the game program),
// which the server ranks by its shots in the table of that level. A level whose last game is
// not the one shown cannot be sent, and the window says so rather than send a line the server
// would refuse.
TEST(GameToServer, AClearedPuzzleLevelIsRankedInItsLevelsTable) {
    ServerOptions options{0, true};
    const LevelPackReading shipped =
        ReadLevelPackFile(PELLORIA_SOURCE_DIR "/assets/levels/pelloria.levels");
    ASSERT_TRUE(shipped.Ok()) << shipped.error;
    options.levelPacks = {shipped.pack};
    RunningServer server(options);
    TemporaryFolder folder;
    setenv("PELLORIA_RESULT_SERVER", server.Address().c_str(), 1);
    const Level level = testing::ShippedLevel(3), other = testing::ShippedLevel(4);
    const int category = PuzzleCategory("Pelloria", level);
    // The game itself clears level 4 at Expert, from a script of the level's solution, in a
    // game folder of its own beside the shipped files.
    const fs::path game = folder.Path() / "game";
    fs::create_directories(game);
    for (const auto& entry : fs::directory_iterator(PELLORIA_PACK_DIR)) {
        if (entry.path().filename() != "save") {
            fs::create_directory_symlink(entry.path(), game / entry.path().filename());
        }
    }
    {
        std::ofstream clicks(folder.Path() / "clicks");
        for (const CellPoint& aim : level.solution) {
            clicks << aim.x << ' ' << aim.y << '\n';
        }
        clicks << "wait 5000\n";
    }
    ASSERT_EQ(std::system((std::string(PELLORIA_GAME_PROGRAM) + " --headless --data '" +
                           game.string() + "' --player FATHER --mode puzzle --level expert" +
                           " --puzzle-level 4 --clicks '" + (folder.Path() / "clicks").string() +
                           "' >/dev/null")
                              .c_str()),
              0);
    const int shots = static_cast<int>(level.solution.size());
    std::vector<std::string> opened;
    std::string note, otherNote;
    const fs::path saved = fs::current_path();
    fs::current_path(PELLORIA_PACK_DIR);
    {
        testing::WindowHarness harness;
        OEngine screen{&harness.window, 0, 0, 800, 600};
        screen.Open(&harness.ActiveWindow());
        ProfileStore store(folder.Path());
        store.UseDefaultPlayers();
        store.SelectPlayer("FATHER", true, true);
        store.options.gameType = kPuzzle;
        store.options.level = kMaster; // played at Expert: no part of a puzzle level's table
        store.options.puzzleCategory = category;
        store.options.puzzleLevel = 4;
        // Cleared: the game has chosen the next level already.
        WritePuzzleChoice(store.optionsTree, {kShippedPackFile, 4});
        for (const auto& [cleared, row] :
             {std::pair{level, category}, std::pair{other, PuzzleCategory("Pelloria", other)}}) {
            store.scores.AddScoreLine(ScoreLine("1-1-125", ScorePlayerField("FATHER", "ACE"), row,
                                                StoredValue(shots, kPuzzle)));
        }
        ResultLinks links;
        links.store = &store;
        links.gameFolder = game;
        links.openUrl = [&](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        AWndTop10 top10(&harness.window, links);
        top10.Open(&harness.ActiveWindow());
        EXPECT_EQ(top10.ShownLevelName().rfind("Level 4", 0), 0u) << top10.ShownLevelName();
        top10.Submit();
        EXPECT_EQ(top10.SubmitNoteText(), "Sending your last game...");
        for (int i = 0; i < 2000 && top10.IsBusy(); ++i) {
            harness.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        harness.Frames(2);
        note = top10.SubmitNoteText();

        top10.StepLevel(1); // the next level's table: its last game is not there to send
        EXPECT_EQ(top10.ShownLevelName().rfind("Level 5", 0), 0u) << top10.ShownLevelName();
        top10.Submit();
        otherNote = top10.SubmitNoteText();
    }
    fs::current_path(saved);
    unsetenv("PELLORIA_RESULT_SERVER");
    EXPECT_EQ(note, "Checked and ranked: number 1.");
    EXPECT_EQ(otherNote, "Clear the level again to send it: only its last game is checked.");
    ASSERT_EQ(opened.size(), 1u) << "the ranked level's page, and no line of the other";
    EXPECT_EQ(opened[0], server.Address() + "/puzzle?pack=Pelloria#level-4");
    // The pack's page: the level's row holds its best, the levels beside it none.
    const auto page = server.Client().Get("/puzzle?pack=Pelloria");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    const auto row = [&](int number) {
        const auto start = page->body.find("<tr id=\"level-" + std::to_string(number) + "\">");
        return start == std::string::npos
                   ? std::string()
                   : page->body.substr(start, page->body.find("</tr>", start) - start);
    };
    EXPECT_NE(row(4).find("<td class=\"n\">" + std::to_string(shots) + "</td><td>ACE</td>"),
              std::string::npos)
        << row(4);
    EXPECT_NE(row(4).find("/recording?list=" + std::to_string(category)), std::string::npos);
    EXPECT_EQ(row(5).find("ACE"), std::string::npos) << row(5);
    EXPECT_EQ(row(static_cast<int>(shipped.pack.levels.size())).empty(), false);
    const auto packs = server.Client().Get("/puzzle");
    EXPECT_NE(packs->body.find("<a href=\"/puzzle?pack=Pelloria\">Pelloria</a>"),
              std::string::npos);
    EXPECT_EQ(server.Client().Get("/puzzle?pack=Nowhere")->status, 404);
}

// Anyone can watch a ranked game: its row on the page links the recording the server replayed,
// which comes back byte for byte, as a file of the game's own type that the game verifies to
// the ranked score. A result sent the old way has no recording and no link.
TEST(GameToServer, ARankedGameIsWatchedFromTheLinkOfItsRow) {
    RunningServer server;
    ServerSeeds seeds(server.Address());
    seeds.Ask();
    seeds.Wait();
    const auto seed = seeds.Take();
    ASSERT_TRUE(seed);
    const auto game =
        testing::PlayRecordedGame(seed->seed, RecordingVersionFor(kStrategy), 3000, *seed);
    const auto sent = server.Client().Post("/api/recordings?name=ANNA%20B",
                                           std::string(game.bytes.begin(), game.bytes.end()),
                                           "application/octet-stream");
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->status, 200) << sent->body;
    const int ranked = nlohmann::json::parse(sent->body)["score"];
    ASSERT_EQ(server.SubmitAsTheGame(ranked + 1, 13, "OLDWAY")->status, 200);

    const auto top = nlohmann::json::parse(server.Client().Get("/api/top?category=13")->body);
    ASSERT_EQ(top["rows"].size(), 1u);
    ASSERT_TRUE(top["rows"][0].contains("recording")) << top.dump();
    const std::string link = top["rows"][0]["recording"];
    ASSERT_EQ(top["unchecked"].size(), 1u);
    EXPECT_FALSE(top["unchecked"][0].contains("recording"));
    const std::string page = server.Client().Get("/top?category=13")->body;
    EXPECT_NE(page.find("<a href=\"" + EscapeHtml(link) + "\" download>"), std::string::npos)
        << page;
    EXPECT_EQ(page.find("/recording?"), page.rfind("/recording?")) << "one link, the ranked row's";

    const auto fetched = server.Client().Get(link);
    ASSERT_TRUE(fetched);
    ASSERT_EQ(fetched->status, 200);
    EXPECT_EQ(fetched->get_header_value("Content-Type"), "application/x-pelloria-recording");
    EXPECT_NE(fetched->get_header_value("Content-Disposition").find("filename=\"pelloria-ANNA_B-"),
              std::string::npos);
    EXPECT_EQ(fetched->body, std::string(game.bytes.begin(), game.bytes.end()));

    TemporaryFolder folder;
    const fs::path file = folder.Path() / "saved.plrec", stats = folder.Path() / "stats";
    std::ofstream(file, std::ios::binary) << fetched->body;
    ASSERT_EQ(std::system((std::string(PELLORIA_GAME_PROGRAM) + " --headless --verify '" +
                           file.string() + "' --statdump '" + stats.string() + "'")
                              .c_str()),
              0);
    const auto verified = nlohmann::json::parse(Read(stats));
    EXPECT_EQ(verified["score"].get<int>() + verified["bonus"].get<int>(), ranked);

    for (const std::string& none :
         {"/recording?list=13&value=" + std::to_string(ranked + 1) + "&name=OLDWAY", link + "0",
          std::string("/recording?list=x&value=1&name=A"), std::string("/recording")}) {
        EXPECT_EQ(server.Client().Get(none)->status, 404) << none;
    }
}

} // namespace
} // namespace pelloria::results
