/*
 * Replays a Puzzle recording on a PuzzleModel built from the level in its header. Each recorded
 * click is one shot, until the level ends, the clicks stop or the deadline passes. The end state
 * becomes a single GameSummary line.
 */
#include "game/PuzzleReplay.h"

#include "game/PuzzleModel.h"

namespace pelloria {

namespace {

// The clock is read once per this many loop turns, so most clicks cost no steady_clock call.
constexpr int kClicksPerClockLook = 64;

GameSummary Summary(const RecordingHeader& header, const PuzzleModel& model, GameEnd result,
                    int bursts, int falls) {
    GameSummary line;
    line.result = result;
    line.mode = header.mode;
    line.level = header.level;
    line.score = model.ShotsUsed();
    // The game counts the balls it loads: one more waits while the level goes on.
    line.shots = model.ShotsUsed() +
                 (model.State() == PuzzleState::kPlaying && model.Launcher() != kEmpty ? 1 : 0);
    line.missesAllowed = header.puzzle->level.shots;
    // The misses counters carry the shot budget: budget 10 with 4 shots used gives 10 allowed and
    // 6 left.
    line.missesLeft = line.missesAllowed - model.ShotsUsed();
    line.colours = kBlackBall;
    line.bursts = bursts;
    line.falls = falls;
    line.board = model.Board().Cells();
    return line;
}

} // namespace

PuzzleReplayed ReplayPuzzle(ReplayPlayback& playback, const RecordingHeader& header,
                            const ModelReplayBudget& budget) {
    PuzzleReplayed replayed;
    // A missing level, or one BoardFault rejects, is refused before any model is built.
    if (!header.puzzle || !BoardFault(header.puzzle->level).empty()) {
        replayed.refusal = "its level cannot be played";
        return replayed;
    }
    PuzzleModel model(header.puzzle->level);
    int bursts = 0;
    int falls = 0;
    int clicks = 0;
    while (model.State() == PuzzleState::kPlaying) {
        // Clicks are counted only when a deadline is set; the first clock look comes at the 64th.
        if (budget.deadline && ++clicks % kClicksPerClockLook == 0 &&
            std::chrono::steady_clock::now() > *budget.deadline) {
            replayed.overBudget = true;
            break;
        }
        const std::optional<ClickRecord> click = playback.NextClick();
        if (!click || playback.RestartPending() || playback.Ended()) {
            break;
        }
        ShotTrial shot;
        // A shot the model refuses still uses up its click and adds nothing to the counts.
        if (model.Shoot(click->x, click->y, &shot)) {
            bursts += shot.burst;
            falls += shot.fallen;
        }
    }
    // A level still in play when the loop stops counts as quit.
    const GameEnd result = model.State() == PuzzleState::kCleared ? GameEnd::kWon
                           : model.State() == PuzzleState::kLost  ? GameEnd::kLost
                                                                  : GameEnd::kQuit;
    // Leftover records matter only for a game that reached its end.
    replayed.recordsLeft = result != GameEnd::kQuit && playback.RecordsLeft();
    replayed.lines.push_back(Summary(header, model, result, bursts, falls));
    return replayed;
}

} // namespace pelloria
