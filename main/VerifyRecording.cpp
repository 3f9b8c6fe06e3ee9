#include "main/VerifyRecording.h"

#include "game/ModelReplay.h"
#include "main/StatDump.h"
#ifdef PELLORIA_ONLINE
#include "online/MatchRecord.h"
#endif
#include "platform/Translate.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace pelloria {

#ifdef PELLORIA_ONLINE
namespace {

// The record an online match's server kept, or nothing for any other file.
std::optional<online::MatchRecord> MatchRecordIn(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (in.peek() != '{') {
        return std::nullopt;
    }
    std::string text;
    text.resize(online::kMostSteps * 64);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return online::ReadMatchRecord(text);
}

// Plays the record on the rules and writes the line its players wrote (in a match of
// more than two, without the name and place of the one who wrote it).
int VerifyMatchRecord(const online::MatchRecord& record,
                      const std::optional<std::filesystem::path>& statdump) {
    const online::ReplayedMatch replayed = online::ReplayMatchRecord(record);
    if (!replayed.refusal.empty()) {
        std::fprintf(stderr, "pelloria: --verify: %s\n", replayed.refusal.c_str());
        return 2;
    }
    const std::string line =
        online::MatchLine({record.code, record.seed, -1, record.players, {}, 1}, replayed.end);
    if (!statdump) {
        std::printf("%s\n", line.c_str());
        return 0;
    }
    std::ofstream dump(*statdump, std::ios::app);
    dump << line << '\n' << std::flush;
    if (!dump) {
        std::fprintf(stderr, Tr("pelloria: cannot write %s\n"), statdump->string().c_str());
        return 1;
    }
    return 0;
}

} // namespace
#endif

int VerifyRecording(const std::filesystem::path& file,
                    const std::optional<std::filesystem::path>& statdump) {
#ifdef PELLORIA_ONLINE
    if (const auto record = MatchRecordIn(file)) {
        return VerifyMatchRecord(*record, statdump);
    }
#endif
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
