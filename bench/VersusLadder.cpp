// The strength ladder of the Versus computer players: seeded matches between
// neighbouring strengths with 95 % confidence intervals, each strength alone
// on a board, and the top strength's thinking cost per shot.
// Usage: bench_ai [MATCHES [SOLO_SEEDS [TIMED_SEEDS]]]

#include "game/VersusContest.h"
#include "game/VersusPanel.h"

#include <chrono>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace pelloria;

namespace {

// Bounds of a share as fractions from 0 to 1; the printers scale them by 100.
struct Interval {
    double low;
    double high;
};

// Wilson's score interval: sound also near 0 % and 100 %.
Interval Wilson(int wins, int total) {
    // With no matches or seeds there is no share to bound, so the interval is zero to zero instead
    // of a division by zero.
    if (total == 0) {
        return {0, 0};
    }
    // The two-sided 95 % normal quantile.
    const double z = 1.959964;
    const double p = static_cast<double>(wins) / total;
    // Worked: 10 wins of 20 gives p 0.5, a denominator of about 1.192, a centre of 0.5 and a half
    // width of about 0.20, so 30 % to 70 %.
    const double denominator = 1 + z * z / total;
    const double centre = (p + z * z / (2 * total)) / denominator;
    const double half =
        z * std::sqrt(p * (1 - p) / total + z * z / (4.0 * total * total)) / denominator;
    return {centre - half, centre + half};
}

// CPU time of the calling thread only, in milliseconds, so other threads and processes do not
// count.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// Plays `matches` seeded matches between two strengths and prints the upper one's share of wins.
// Seeds are 1000 plus the match index, so runs repeat.
void Ladder(Contestant upper, Contestant lower, int matches) {
    int wins = 0;
    int decided = 0;
    long long shots = 0;
    for (int i = 0; i < matches; ++i) {
        // Sides alternate, so that neither strength always has the first shot.
        const bool upperFirst = i % 2 == 0;
        const MatchResult result = upperFirst
                                       ? PlayMatch(upper, lower, 1000u + static_cast<unsigned>(i))
                                       : PlayMatch(lower, upper, 1000u + static_cast<unsigned>(i));
        // The first player passed to PlayMatch is side 0, so the upper strength's side follows the
        // alternation.
        const int upperSide = upperFirst ? 0 : 1;
        wins += result.winner == upperSide;
        // A negative winner counts as undecided.
        decided += result.winner >= 0;
        shots += result.shots[0] + result.shots[1];
    }
    // The share is taken over all matches, so an undecided match counts against the upper
    // strength, like a loss.
    const Interval ci = Wilson(wins, matches);
    std::printf("%-7s beats %-7s %5.1f %%  (95 %% CI %5.1f - %5.1f)  %d of %d, %d undecided, "
                "%.1f shots a match\n",
                ContestantName(upper).data(), ContestantName(lower).data(), 100.0 * wins / matches,
                100 * ci.low, 100 * ci.high, wins, matches, matches - decided,
                static_cast<double>(shots) / matches);
    // Flushed after each line so that results show while later pairs are still playing.
    std::fflush(stdout);
}

void Solo(Contestant who, int seeds) {
    int cleared = 0;
    long long shots = 0;
    for (int i = 0; i < seeds; ++i) {
        // Seeds run from 5000 on, apart from the match seeds.
        const SoloResult result = PlaySolo(who, 5000u + static_cast<unsigned>(i), 2);
        cleared += result.cleared;
        shots += result.shots;
    }
    const Interval ci = Wilson(cleared, seeds);
    std::printf("%-7s clears %5.1f %% (95 %% CI %5.1f - %5.1f), %.1f shots a board\n",
                ContestantName(who).data(), 100.0 * cleared / seeds, 100 * ci.low, 100 * ci.high,
                static_cast<double>(shots) / seeds);
    std::fflush(stdout);
}

// Times each Choose call on side 0 of a fresh match, until that side stops playing or has shot 600
// times; the other side never shoots.
void ThinkingCost(Contestant who, int seeds) {
    std::vector<double> costs;
    for (int i = 0; i < seeds; ++i) {
        VersusMatch match(7000u + static_cast<unsigned>(i));
        ComputerPlayer player(who, static_cast<unsigned>(i));
        VersusSide& side = match.Side(0);
        while (side.State() == SideState::kPlaying && side.Shots() < 600) {
            const double start = ThreadCpuMs();
            const CellPoint aim = player.Choose(side);
            costs.push_back(ThreadCpuMs() - start);
            side.Shoot(aim.x, aim.y);
        }
    }
    std::sort(costs.begin(), costs.end());
    // With no shots timed there is nothing to report, and the indexing below would read past the
    // end.
    if (costs.empty()) {
        return;
    }
    // The indices pick order statistics: with 50 costs the median is costs[25] and the 90th
    // percentile costs[45].
    std::printf("%-7s thinks %.2f ms CPU a shot (median of %zu shots; 90th percentile %.2f ms, "
                "most %.2f ms)\n",
                ContestantName(who).data(), costs[costs.size() / 2], costs.size(),
                costs[costs.size() * 9 / 10], costs.back());
    std::fflush(stdout);
}

// Repainting the computer's small board, full, as the panel does when it changes.
void PanelCost() {
    // Every cell gets a value from 0 to 6, so the whole board is painted.
    std::vector<int> cells(kCells);
    for (int i = 0; i < kCells; ++i) {
        cells[i] = i % 7;
    }
    OBitmap picture(VersusPanel::kWidth, VersusPanel::kHeight, nullptr, 0);
    std::vector<double> costs;
    // Each of the 201 rounds averages 100 paints into a time per paint; the odd count gives a
    // single middle value for the median.
    for (int round = 0; round < 201; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 100; ++i) {
            PaintSmallBoard(picture, cells, 2, 2, VersusPanel::kBall);
        }
        costs.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count() /
            100);
    }
    std::sort(costs.begin(), costs.end());
    std::printf("panel repaint of a full small board: %.1f us (median of %zu rounds)\n",
                costs[costs.size() / 2], costs.size());
}

} // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, which for the solo or timed seeds leaves that
    // part out.
    const int matches = argc > 1 ? std::atoi(argv[1]) : 200;
    const int soloSeeds = argc > 2 ? std::atoi(argv[2]) : 500;
    const int timedSeeds = argc > 3 ? std::atoi(argv[3]) : 20;
    std::printf("== Versus: %d matches per pair, boards at \"Expert\"\n", matches);
    // Each rung sets a strength against the one below it; the last row sets Master against Demo.
    Ladder(Contestant::kNovice, Contestant::kEasyRide, matches);
    Ladder(Contestant::kExpert, Contestant::kNovice, matches);
    Ladder(Contestant::kMaster, Contestant::kExpert, matches);
    Ladder(Contestant::kMaster, Contestant::kDemo, matches);
    // A part asked for with no boards is left out, not printed as empty shares.
    if (soloSeeds > 0) {
        std::printf("== Strategy alone at \"Expert\", %d seeds\n", soloSeeds);
        for (Contestant who : {Contestant::kEasyRide, Contestant::kNovice, Contestant::kExpert,
                               Contestant::kMaster, Contestant::kDemo}) {
            Solo(who, soloSeeds);
        }
    }
    if (timedSeeds > 0) {
        std::printf("== Thinking cost, %d boards\n", timedSeeds);
        ThinkingCost(Contestant::kMaster, timedSeeds);
        ThinkingCost(Contestant::kDemo, timedSeeds);
    }
    PanelCost();
    return 0;
}
