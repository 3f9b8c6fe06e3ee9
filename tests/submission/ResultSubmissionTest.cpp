#include "submission/ResultSubmission.h"

#include "platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace pelloria {
namespace {

// The server keeps its tables by these numbers. Versus keeps no top 10 and so
// has none: it must not borrow another mode's (4 x 3 + 1 would be Strategy's
// "Easy Ride"), nor must a number that names no mode or level.
TEST(ResultSubmission, CategoriesOfTheServer) {
    const struct {
        int mode, level, category;
    } cases[] = {{0, 2, 2}, {3, 0, 16}, {0, 0, 13}, {3, 3, 12}, {1, 1, 4}, {2, 0, 15},
                 {4, 1, 0}, {4, 0, 0},  {5, 1, 0},  {-1, 1, 0}, {0, 4, 0}, {0, -1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(SubmissionCategory(c.mode, c.level), c.category) << c.mode << " " << c.level;
    }
}

TEST(ResultSubmission, TheLineAndItsScrambleWorkedOutByHand) {
    EXPECT_EQ(SubmissionLine(9999963, 15, "ANNA"), "9999963\t15\tANNA\tplo\texe");
    // "AB": check bytes 131 and 219; chained with 193, 131, 219, 65 and keyed with 80, 69, 76, 76.
    EXPECT_EQ(ScrambleSubmission("AB"), "018029214079");
}

TEST(ResultSubmission, UnscramblingGivesTheTextBackAndRefusesDamage) {
    const std::string line = SubmissionLine(123456, 2, "A NAME-7");
    const std::string digits = ScrambleSubmission(line);
    EXPECT_EQ(UnscrambleSubmission(digits), line);
    for (std::string bad :
         {std::string("01802921407"), std::string("018029214x79"), std::string("018029214979"),
          std::string("019029214079"), std::string("018")}) {
        EXPECT_FALSE(UnscrambleSubmission(bad)) << bad;
    }
}

TEST(ResultSubmission, TheAddressComesFromTheEnvironmentOrThePlaceholder) {
    unsetenv("PELLORIA_RESULT_SERVER");
    EXPECT_EQ(ResultServerAddress(), "https://results.pelloria.example");
    setenv("PELLORIA_RESULT_SERVER", "http://127.0.0.1:8080/", 1);
    EXPECT_EQ(SubmissionUrl(ResultServerAddress(), "018"),
              "http://127.0.0.1:8080/cgi-bin/gameres.pl?g=plo&e=018");
    unsetenv("PELLORIA_RESULT_SERVER");
}

// A stand-in opener on PATH writes what it was given; a shell would have run the $( ).
TEST(UrlOpener, StartsTheOpenerDirectlyWithTheAddressAsOneArgument) {
    const auto folder = std::filesystem::temp_directory_path() / "pelloria-opener-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        std::ofstream script(folder / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > \"" << (folder / "got").string()
               << ".tmp\"\nmv \"" << (folder / "got").string() << ".tmp\" \""
               << (folder / "got").string() << "\"\n";
    }
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (folder.string() + ":" + oldPath).c_str(), 1);

    const std::string url = "http://127.0.0.1/x?e=$(touch${IFS}" + (folder / "ran").string() + ")";
    EXPECT_TRUE(OpenUrlInBrowser(url));
    for (int i = 0; i < 500 && !std::filesystem::exists(folder / "got"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string got;
    std::getline(std::ifstream(folder / "got"), got);
    EXPECT_EQ(got, "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(folder / "ran"));

    EXPECT_FALSE(OpenUrlInBrowser("file:///etc/passwd"));
    EXPECT_FALSE(OpenUrlInBrowser("--help"));
    EXPECT_FALSE(OpenUrlInBrowser("http://a b"));

    // An opener that finds no browser fails at once, as xdg-open does: the
    // player must hear of it.
    {
        std::ofstream script(folder / "xdg-open");
        script << "#!/bin/sh\necho 'no method available for opening' >&2\nexit 3\n";
    }
    EXPECT_FALSE(OpenUrlInBrowser("http://127.0.0.1/x"));
    setenv("PATH", oldPath.c_str(), 1);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace pelloria
