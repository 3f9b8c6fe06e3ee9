/*
 * Plays a run of computer-against-computer Versus matches and prints one JSON line per match,
 * flushing each as it ends, and appends the same line to the statistics file when one is named.
 * Each match takes the start seed plus its index, so the same seed always gives the same lines.
 */
#include "main/VersusRunner.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

namespace pelloria {

std::string VersusLine(int number, std::uint32_t seed, Contestant a, Contestant b,
                       const MatchResult& result) {
    nlohmann::ordered_json line;
    line["versus"] = number;
    line["seed"] = seed;
    line["a"] = ContestantName(a);
    line["b"] = ContestantName(b);
    // Side 0 is "a", side 1 is "b", and any other value, such as no winner, is "none".
    line["winner"] = result.winner == 0 ? "a" : (result.winner == 1 ? "b" : "none");
    line["shots"] = {{"a", result.shots[0]}, {"b", result.shots[1]}};
    line["sent"] = {{"a", result.sent[0]}, {"b", result.sent[1]}};
    line["frames"] = result.frames;
    return line.dump();
}

int RunVersusMatches(Contestant a, Contestant b, int games, std::uint32_t seed,
                     const std::optional<std::filesystem::path>& statdump) {
    std::ofstream dump;
    if (statdump) {
        dump.open(*statdump, std::ios::app);
        if (!dump) {
            std::fprintf(stderr, "pelloria: --statdump: cannot write '%s'\n",
                         statdump->string().c_str());
            return 2;
        }
    }
    for (int i = 0; i < games; ++i) {
        // Unsigned addition wraps: start seed 4294967295 gives match 2 the seed 0.
        const std::uint32_t matchSeed = seed + static_cast<std::uint32_t>(i);
        const std::string line = VersusLine(i + 1, matchSeed, a, b, PlayMatch(a, b, matchSeed));
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        if (dump) {
            dump << line << '\n' << std::flush;
        }
    }
    // Exit 2 when the file cannot be opened, 1 when a write to it failed, otherwise 0. An unopened
    // stream never fails, so runs with no file end with 0.
    return dump.fail() ? 1 : 0;
}

} // namespace pelloria
