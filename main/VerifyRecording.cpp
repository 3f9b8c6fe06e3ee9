#include "main/VerifyRecording.h"

#include "game/ModelReplay.h"
#include "main/StatDump.h"
#include "platform/Translate.h"

#include <cstdio>

namespace pelloria {

int VerifyRecording(const std::filesystem::path& file,
                    const std::optional<std::filesystem::path>& statdump) {
    const ModelReplayResult result = ReplayOnModel(file);
    if (!result.refusal.empty()) {
        std::fprintf(stderr, "pelloria: --verify: %s\n", result.refusal.c_str());
        return 2;
    }
    for (const GameSummary& line : result.lines) {
        if (!statdump) {
            std::printf("%s\n", StatLine(line).c_str());
        } else if (!AppendStatLine(*statdump, line)) {
            std::fprintf(stderr, Tr("pelloria: cannot write %s\n"), statdump->string().c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace pelloria
