/*
 * Turns won and lost counts into ratings and pairs waiting players whose ratings lie within a
 * window that widens with time waited. QuickPartner matches one newcomer against the whole queue.
 * QuickPairs walks the queue in order, and each unpaired player takes the closest similar one
 * after it, so the queue's order decides who chooses first.
 */
#include "server/QuickPairing.h"

#include <algorithm>
#include <cmath>

namespace pelloria::results {

namespace {

// With these, a pair whose longer waiter waited 2 seconds may differ by 0.15 + 0.05 * 2 = 0.25.
constexpr double kFirstWindow = 0.15;
constexpr double kWideningPerSecond = 0.05;
// Ratings are fractions of small counts: equal ones may differ in the last bits.
constexpr double kSlack = 1e-9;

// The closest of `candidates` to `one` that is similar enough, the first of equals.
std::optional<std::size_t> Closest(const QuickWaiting& one, const std::vector<QuickWaiting>& queue,
                                   const std::vector<std::size_t>& candidates) {
    std::optional<std::size_t> best;
    for (const std::size_t each : candidates) {
        if (!SimilarEnough(one, queue[each])) {
            continue;
        }
        // A later candidate replaces the best only when it is closer by more than the slack, so
        // among equally close ones the earliest index in `candidates` is kept.
        if (!best || std::abs(queue[each].rating - one.rating) <
                         std::abs(queue[*best].rating - one.rating) - kSlack) {
            best = each;
        }
    }
    return best;
}

} // namespace

double QuickRating(int won, int lost) {
    won = std::max(won, 0);
    lost = std::max(lost, 0);
    // Example: 3 won and 1 lost gives 4 / 6, about 0.67; negative counts are read as 0.
    return (won + 1.0) / (won + lost + 2.0);
}

double QuickWindow(double seconds) {
    return kFirstWindow + kWideningPerSecond * std::max(seconds, 0.0);
}

bool SimilarEnough(const QuickWaiting& a, const QuickWaiting& b) {
    return std::abs(a.rating - b.rating) <= QuickWindow(std::max(a.waited, b.waited)) + kSlack;
}

std::optional<std::size_t> QuickPartner(const QuickWaiting& newcomer,
                                        const std::vector<QuickWaiting>& queue) {
    std::vector<std::size_t> all(queue.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = i;
    }
    return Closest(newcomer, queue, all);
}

std::vector<std::pair<std::size_t, std::size_t>>
QuickPairs(const std::vector<QuickWaiting>& queue) {
    std::vector<bool> paired(queue.size(), false);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t first = 0; first < queue.size(); ++first) {
        if (paired[first]) {
            continue;
        }
        std::vector<std::size_t> later;
        for (std::size_t each = first + 1; each < queue.size(); ++each) {
            if (!paired[each]) {
                later.push_back(each);
            }
        }
        if (const auto partner = Closest(queue[first], queue, later)) {
            paired[first] = paired[*partner] = true;
            pairs.emplace_back(first, *partner);
        }
    }
    return pairs;
}

} // namespace pelloria::results
