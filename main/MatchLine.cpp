#include "main/MatchLine.h"

#include "platform/Translate.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

namespace pelloria {

std::string MatchLine(const online::MatchStart& start, const online::MatchEnd& end) {
    nlohmann::ordered_json line;
    line["online"] = start.code;
    line["seed"] = start.seed;
    line["a"] = start.players[0];
    line["b"] = start.players[1];
    line["winner"] = end.winner == 0 ? "a" : (end.winner == 1 ? "b" : "none");
    line["why"] = end.why;
    line["shots"] = {{"a", end.shots[0]}, {"b", end.shots[1]}};
    line["sent"] = {{"a", end.sent[0]}, {"b", end.sent[1]}};
    return line.dump();
}

bool TellMatchLine(const std::string& line, const std::filesystem::path& statdump) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (statdump.empty()) {
        return true;
    }
    std::ofstream dump(statdump, std::ios::app);
    dump << line << '\n' << std::flush;
    if (!dump) {
        std::fprintf(
            stderr, "pelloria: %s\n",
            Format(Tr("--statdump: cannot write '%s'"), statdump.string().c_str()).c_str());
        return false;
    }
    return true;
}

} // namespace pelloria
