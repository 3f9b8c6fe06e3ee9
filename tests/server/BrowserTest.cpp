/*
 * Checks the results page as a browser renders it. Rows are submitted to a locally running server,
 * headless Chromium dumps the document it built, and the test looks for the rows with a name's
 * markup shown as text.
 */
#include "ServerFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace pelloria::results {
namespace {

// The page as a real browser builds it: headless Chromium's serialised document.
std::string DomOf(const std::string& address, const std::filesystem::path& profile) {
    // Its own profile folder keeps the run apart from other profiles, the 60-second limit stops it
    // from hanging, and dropping stderr leaves only the document.
    const std::string command =
        "timeout 60 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
        " --disable-background-networking --disable-component-update --disable-sync"
        " --user-data-dir=" +
        profile.string() + " --dump-dom '" + address + "' 2>/dev/null";
    std::string dom;
    // If the process cannot start, the result is empty and the closing-tag check fails.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t read;
        while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            dom.append(buffer, read);
        }
        pclose(pipe);
    }
    return dom;
}

TEST(ResultPageInABrowser, ChromiumShowsTheSubmittedRows) {
    if (std::system("command -v chromium >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it)";
    }
    RunningServer server;
    ASSERT_EQ(server.SubmitAsTheGame(8800, 2, "BROWSERANNA")->status, 200);
    ASSERT_EQ(server.SubmitAsTheGame(12, 15, "<i>SNIPE</i>")->status, 200);
    TemporaryFolder profile;
    const std::string dom = DomOf(server.Address() + "/", profile.Path());
    ASSERT_NE(dom.find("</html>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("<td>BROWSERANNA</td><td class=\"n\">8800</td>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("<td>&lt;i&gt;SNIPE&lt;/i&gt;</td><td class=\"n\">12</td>"),
              std::string::npos)
        << dom;
    EXPECT_NE(dom.find("Strategy \u00b7 Expert"), std::string::npos);
    // No i element in the built page means the submitted markup was escaped, not rendered.
    EXPECT_EQ(dom.find("<i>"), std::string::npos);
}

} // namespace
} // namespace pelloria::results
