/*
 * Replays a recording on the rules and copies its header's mode, level, seed and puzzle place into
 * the answer. It is refused at the first failing test, taken in a fixed order. JudgeEnd holds the
 * tests that need the game's last summary line. A recording that passes gets its category and
 * value from that line.
 */
#include "game/RecordingCheck.h"

#include "game/PuzzleProgress.h"
#include "persist/ModeTable.h"

namespace pelloria {

namespace {

// The refusal of a game that was played through, or empty.
std::string JudgeEnd(const ModelReplayResult& played, const GameSummary& last) {
    // kLevel is treated like quitting: either way the game did not reach its end.
    if (last.result == GameEnd::kQuit || last.result == GameEnd::kLevel) {
        return "the game was not finished";
    }
    if (played.recordsLeft) {
        return "records follow the end of the game";
    }
    if (played.header.guideUsed) {
        return "the game was played with the aim guide";
    }
    const ModeRecord& mode = ModeOf(played.header.mode);
    // Puzzle and shot-counting modes count only a win; the other modes need score plus bonus above
    // zero.
    if (mode.number == kPuzzle && last.result != GameEnd::kWon) {
        return "a Puzzle game counts only when its level was cleared";
    }
    if (mode.CountsShots() && last.result != GameEnd::kWon) {
        return "a Sniper game counts only when its board was cleared";
    }
    if (!mode.CountsShots() && last.score + last.bonus <= 0) {
        return "the game scored nothing";
    }
    return {};
}

} // namespace

CheckedGame CheckRecording(std::vector<std::uint8_t> bytes, const ModelReplayBudget& budget) {
    CheckedGame game;
    const ModelReplayResult played = ReplayOnModel(std::move(bytes), budget);
    const RecordingHeader& header = played.header;
    game.mode = header.mode;
    game.level = header.level;
    game.seed = header.seed.seed;
    game.seedOrigin = static_cast<CheckedSeed>(header.seed.origin);
    game.seedValue = header.seed.originValue;
    if (header.puzzle) {
        game.puzzlePack = header.puzzle->pack;
        game.puzzleIndex = header.puzzle->index;
    }
    // The order fixes which reason is given when several hold: a recording both over budget and
    // with stray colours is refused for its colours.
    if (played.coloursStray) {
        game.refusal = "its colours do not follow its seed";
    } else if (played.overBudget) {
        game.refusal = "it took longer to check than any game may";
    } else if (played.tooLarge) {
        game.refusal = kTooLargeRefusal;
    } else if (!played.refusal.empty()) {
        // Any other refusal from the replay is reported as a recording of another kind.
        game.refusal = "it is not a recording of Pelloria";
    } else if (!header.Seeded()) {
        game.refusal = "it was recorded by an older version, without the seed of its colours";
    } else if (!ModeOf(header.mode).hasTop10) {
        game.refusal = "its mode keeps no results";
    } else if (played.lines.empty()) {
        game.refusal = "the game was not finished";
    } else {
        game.refusal = JudgeEnd(played, played.lines.back());
    }
    if (!game.refusal.empty()) {
        return game;
    }
    const GameSummary& last = played.lines.back();
    const ModeRecord& mode = ModeOf(header.mode);
    // A level's table is the one of the level played, whatever its recording claims besides.
    game.category = header.puzzle ? PuzzleCategory(header.puzzle->pack, header.puzzle->level)
                                  : mode.resultCategories[static_cast<std::size_t>(header.level)];
    // The sum is taken in 64 bits, so score plus bonus cannot overflow an int.
    game.value =
        mode.CountsShots() ? last.shots : static_cast<std::int64_t>(last.score) + last.bonus;
    return game;
}

} // namespace pelloria
