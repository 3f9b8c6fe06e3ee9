#include "ServerFixture.h"
#include "engine/WindowHarness.h"
#include "screens/AWndTop10.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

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

} // namespace
} // namespace pelloria::results
