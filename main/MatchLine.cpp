#include "main/MatchLine.h"

#include "online/MatchRecord.h"
#include "platform/Translate.h"

#include <cstdio>
#include <fstream>

namespace pelloria {

bool TellMatchLine(const online::MatchStart& start, const online::MatchEnd& end,
                   const std::filesystem::path& statdump) {
    const std::string line = online::MatchLine(start, end);
    std::printf("%s\n", line.c_str());
    if (!end.recording.empty()) {
        std::printf("recording %s\n", end.recording.c_str());
    }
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
