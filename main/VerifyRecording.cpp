#include "main/VerifyRecording.h"

#include "game/ModelReplay.h"
#include "main/StatDump.h"
#include "platform/Translate.h"

#include <cstdio>

namespace pelloria {

namespace {

// The rules have no frames: frames and game time stay 0.
GameSummary SummaryOf(const ModelLine& line) {
    GameSummary summary;
    summary.result = line.result;
    summary.mode = line.mode;
    summary.level = line.level;
    summary.levelNumber = line.levelNumber;
    summary.score = line.score;
    summary.bonus = line.bonus;
    summary.shots = line.shots;
    summary.left = line.left;
    summary.maxLeft = line.maxLeft;
    summary.colours = line.colours;
    summary.coloursRemoved = line.coloursRemoved;
    summary.bursts = line.bursts;
    summary.falls = line.falls;
    summary.rowsPushed = line.rowsPushed;
    summary.board = line.board;
    if (line.versus) {
        VersusSummary& match = summary.versus.emplace();
        match.winner = line.winner;
        match.computerShots = line.computerShots;
        match.sent = line.sent;
        match.received = line.received;
        match.computerBoard = line.computerBoard;
    }
    return summary;
}

} // namespace

int VerifyRecording(const std::filesystem::path& file,
                    const std::optional<std::filesystem::path>& statdump) {
    const ModelReplayResult result = ReplayOnModel(file);
    if (!result.refusal.empty()) {
        std::fprintf(stderr, "pelloria: --verify: %s\n", result.refusal.c_str());
        return 2;
    }
    for (const ModelLine& line : result.lines) {
        if (!statdump) {
            std::printf("%s\n", StatLine(SummaryOf(line)).c_str());
        } else if (!AppendStatLine(*statdump, SummaryOf(line))) {
            std::fprintf(stderr, Tr("pelloria: cannot write %s\n"), statdump->string().c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace pelloria
