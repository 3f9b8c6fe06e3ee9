/*
 * Chooses the computer player's aim. It tries the first 30 aiming points, two fans of 15 going
 * left and right down from (280, 239). For each point it plays the shot on a copy of the board and
 * scores the cells that change, with lower scores better. The lowest score wins. While the search
 * runs, the game is given keep-alive frames.
 */
#include "field/ShotEvaluation.h"

#include "field/FieldRash.h"
#include "platform/Clock.h"
#include "platform/GameRandom.h"

namespace pelloria {

namespace {

constexpr int kSweepX = 280;
constexpr int kSweepY = 239;
constexpr int kLeftStepX = 17;
constexpr int kRightStepX = 19;
constexpr int kStepY = (482 - 239) / 15;  // 16
constexpr int kRowNearBottom = kRows - 3; // 13: leaving a ball here costs 100 more
constexpr int kRowAtBottom = kRows - 2;   // 14: and here 200 more
constexpr int kPerUnburstBall = 10;

std::array<CellPoint, kCandidates> MakeAimingPoints() {
    std::array<CellPoint, kCandidates> points{};
    for (int i = 0; i < 15; ++i) {
        points[i] = {kSweepX - kLeftStepX * i, kSweepY + kStepY * i};
        points[15 + i] = {kSweepX + kRightStepX * i, kSweepY + kStepY * i};
    }
    return points;
}

int RowExtra(int cell) {
    const int row = cell / kColumns;
    // Row 13 adds 100 to a cell's weight, row 14 adds 200, and every other row adds nothing.
    return row == kRowNearBottom ? 100 : (row == kRowAtBottom ? 200 : 0);
}

} // namespace

const std::array<CellPoint, kCandidates>& AimingPoints() {
    static const std::array<CellPoint, kCandidates> points = MakeAimingPoints();
    return points;
}

int EvaluateShot(const Field& field, FieldGame& game, int x, int y) {
    FieldRash copy;
    copy.CopyCells(field);
    ShotPath path;
    copy.PlanShot(x, y, kLauncherX + kBallSize / 2, kLauncherY + kBallSize / 2, 0.0, path);
    // The launcher's colour goes into the cell that PlanShot chose on the copy.
    if (copy.HasBoard()) {
        copy.Cells()[copy.targetCell] = game.LauncherColourId();
    }
    // A size of 3 or more counts as a burst and adds no term. A smaller group subtracts 10 per
    // ball: a pair gives -20.
    int groupSize = copy.BurstGroup(copy.targetCell, 3);
    if (groupSize >= 3) {
        groupSize = 0;
    }
    copy.DropLoose();

    const std::vector<int>& before = field.Cells();
    const std::vector<int>& after = copy.Cells();
    int boardScore = 0;
    // Weights rise by one at the start of each row: row 0 weighs 101 and row 14 weighs 115. A shot
    // ball left in row 14 therefore adds 115 + 200 = 315.
    int rowWeight = 100;
    for (int i = 0; i < kCells && i < static_cast<int>(before.size()); ++i) {
        if (i % kColumns == 0) {
            ++rowWeight;
        }
        const bool wasEmpty = before[i] == kEmpty;
        const bool isEmpty = after[i] == kEmpty;
        if (wasEmpty && !isEmpty) {
            boardScore += rowWeight + RowExtra(i); // the shot ball stays here
        } else if (!wasEmpty && isEmpty) {
            boardScore -= rowWeight + RowExtra(i); // a ball burst or fell
        }
    }
    // Fewer bounces are preferred, except once in fifteen tries.
    const int sign = GameRand() % 15 == 0 ? -1 : 1;
    return boardScore - kPerUnburstBall * groupSize + sign * static_cast<int>(path.size());
}

std::uint32_t KeepAlive(FieldGame* game, std::uint32_t lastTime, const MillisecondClock& clock) {
    const std::uint32_t now = clock();
    // Only reports time when the clock has moved. The unsigned subtraction still gives the right
    // elapsed time across a wrap.
    if (now != lastTime && game) {
        game->KeepAliveFrame(static_cast<int>(now - lastTime));
    }
    return now;
}

CellPoint FindShot(const Field& field, FieldGame& game, const MillisecondClock& clock) {
    const auto& points = AimingPoints();
    std::array<int, kCandidates> scores{};
    std::uint32_t time = clock();
    for (int i = 0; i < kCandidates; ++i) {
        if (i == 15) {
            time = KeepAlive(&game, time, clock);
        }
        // Keeps the game alive before each candidate except those at multiples of five, with an
        // extra call at 15.
        if (i % 5 != 0) {
            time = KeepAlive(&game, time, clock);
        }
        scores[i] = EvaluateShot(field, game, points[i].x, points[i].y);
        // A score of exactly 0 is treated as discarded.
        if (scores[i] == 0) {
            scores[i] = kDiscardedScore;
        }
    }
    int best = 0;
    int bound = kDiscardedScore;
    for (int i = 0; i < kCandidates; ++i) {
        // The comparison is strict, so ties go to the lower index. A candidate scoring
        // kDiscardedScore is never chosen; if every candidate does, point 0 is returned.
        if (scores[i] < bound) {
            bound = scores[i];
            best = i;
        }
    }
    return points[best];
}

} // namespace pelloria
