// Headless Versus matches: the command line and the statistics lines.

#include "main/VersusRunner.h"
#include "main/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pelloria {
namespace {

// Copies the views into a vector so that ParseCommandLine gets a contiguous list; each view points
// at a string literal, which outlives the call.
ParsedCommandLine Parse(std::initializer_list<std::string_view> arguments) {
    std::vector<std::string_view> list(arguments);
    return ParseCommandLine(list);
}

TEST(VersusCommandLine, ReadsPlayersGamesAndSeed) {
    const ParsedCommandLine parsed =
        Parse({"--headless", "--versus", "master", "demo", "--games", "3", "--seed", "4000000000"});
    ASSERT_EQ(parsed.error, "");
    ASSERT_TRUE(parsed.options.versus);
    EXPECT_EQ((*parsed.options.versus)[0], "master");
    EXPECT_EQ((*parsed.options.versus)[1], "demo");
    EXPECT_EQ(parsed.options.games, 3);
    EXPECT_EQ(parsed.options.seed, 4000000000u);
    // Strengths can also be named by number: a second player given as 3 reads back as master.
    EXPECT_EQ((*Parse({"--headless", "--versus", "0", "3"}).options.versus)[1], "master");

    // Each of these must give an error: --versus without --headless, only one player, a number
    // that names no strength, zero games, and a negative seed.
    for (auto bad :
         {Parse({"--versus", "easy", "novice"}), Parse({"--headless", "--versus", "easy"}),
          Parse({"--headless", "--versus", "easy", "4"}),
          Parse({"--headless", "--versus", "easy", "novice", "--games", "0"}),
          Parse({"--headless", "--versus", "easy", "novice", "--seed", "-1"})}) {
        EXPECT_NE(bad.error, "");
    }
}

TEST(VersusCommandLine, ReadsAnOnlineMatchAndRefusesWhatDoesNotGoWithIt) {
    const ParsedCommandLine parsed =
        Parse({"--headless", "--online", "http://results.example:8080/", "--match", "K7PQM", "--as",
               "3", "--player", "ALICE", "--statdump", "out.json"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.online, "http://results.example:8080/");
    EXPECT_EQ(parsed.options.match, "K7PQM");
    // --as accepts a number as --versus does, and 3 again gives master.
    EXPECT_EQ(parsed.options.as, "master");
    // Besides a match code, the words new and quick are accepted as the match.
    for (auto match : {"new", "quick"}) {
        EXPECT_EQ(Parse({"--headless", "--online", "ws://h:1/versus", "--match", match}).error, "");
    }
    // In the window the player aims: no computer strength plays for them.
    EXPECT_EQ(Parse({"--online", "ws://h:1/versus", "--match", "new", "--player", "BOB"}).error,
              "");
    // Each of these must give an error: --as in the window, a missing --match or --online, an ftp
    // address, a code that differs from the accepted K7PQM only in its last character, demo as the
    // online strength, --versus mixed with --online, and a --clicks value of x.
    for (auto bad : {
             Parse({"--online", "ws://h:1/versus", "--match", "new", "--as", "easy"}),
             Parse({"--headless", "--online", "ws://h:1/versus"}), // no --match
             Parse({"--headless", "--match", "new"}),              // no --online
             Parse({"--headless", "--online", "ftp://h/", "--match", "new"}),
             Parse({"--headless", "--online", "ws://h:1/", "--match", "K7PQ0"}),
             Parse({"--headless", "--online", "ws://h:1/", "--match", "new", "--as", "demo"}),
             Parse({"--headless", "--online", "ws://h:1/", "--match", "new", "--versus", "easy",
                    "easy"}),
             Parse({"--headless", "--online", "ws://h:1/", "--match", "new", "--clicks", "x"}),
         }) {
        EXPECT_NE(bad.error, "");
    }
}

TEST(VersusCommandLine, APlayerCountGoesWithANewMatchOfTwoToFive) {
    const ParsedCommandLine parsed =
        Parse({"--headless", "--online", "ws://h:1/versus", "--match", "new", "--players", "5"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.players, 5);
    // Builds a headless online command for the given match word or code and player count.
    const auto online = [](std::string_view match, std::string_view players) {
        return Parse(
            {"--headless", "--online", "ws://h:1/versus", "--match", match, "--players", players});
    };
    const struct {
        const char* match;
        const char* players;
    } bad[] = {
        {"new", "1"},   {"new", "6"}, {"new", "three"}, {"quick", "3"}, // quick match is of two
        {"K7PQM", "3"},                                                 // the maker says how many
    };
    for (const auto& each : bad) {
        EXPECT_NE(online(each.match, each.players).error, "") << each.match << " " << each.players;
    }
}

TEST(VersusRunner, TheSameSeedGivesTheSameLines) {
    char name[] = "/tmp/versus-statdump-XXXXXX";
    // mkstemp creates a unique file and rewrites the XXXXXX in name; only the name is needed, so
    // the handle is closed at once.
    const int handle = mkstemp(name);
    ASSERT_GE(handle, 0);
    close(handle);
    ASSERT_EQ(RunVersusMatches(Contestant::kNovice, Contestant::kEasyRide, 2, 77, name), 0);
    // The second run adds its lines after the first run's lines, so the file holds two games from
    // each run.
    ASSERT_EQ(RunVersusMatches(Contestant::kNovice, Contestant::kEasyRide, 2, 77, name), 0);
    std::ifstream file(name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    std::remove(name);
    ASSERT_EQ(lines.size(), 4u);
    // Line i of the first run must equal line i of the second, so the same seed gives the same
    // lines.
    EXPECT_EQ(lines[0], lines[2]);
    EXPECT_EQ(lines[1], lines[3]);
    EXPECT_NE(lines[0], lines[1]);
    // The first line is game 1, with the given seed and the two strengths' names in the order they
    // were passed.
    EXPECT_NE(lines[0].find("\"versus\":1,\"seed\":77,\"a\":\"novice\",\"b\":\"easy\",\"winner\":"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("\"frames\":"), std::string::npos);
}

} // namespace
} // namespace pelloria
