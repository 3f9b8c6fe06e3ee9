#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

// Who a quick match pairs: players of a similar record, the window of what is similar widening
// with the time waited so that nobody waits for ever. Both the one-process queue and the queue
// that several servers share on one database decide with these.

namespace pelloria::results {

// A player's online record as one number from 0 to 1: (won + 1) / (won + lost + 2), so that a
// newcomer stands at one half and a few matches move a player less than many.
double QuickRating(int won, int lost);

// How far apart two ratings may be once the longer waiting of two players has waited `seconds`:
// 0.15 at once, 0.05 more each second, so that after 17 seconds anybody meets anybody.
double QuickWindow(double seconds);

struct QuickWaiting {
    double rating = 0.5;
    double waited = 0; // seconds
};

bool SimilarEnough(const QuickWaiting& a, const QuickWaiting& b);

// The one of `queue` (the longest waiting first) that `newcomer` is paired with: the closest
// rating among those similar enough, the longest waiting of equally close ones; none when no one
// is similar enough.
std::optional<std::size_t> QuickPartner(const QuickWaiting& newcomer,
                                        const std::vector<QuickWaiting>& queue);

// The pairs to make among those who wait (the longest waiting first) as their windows have
// widened: each in turn, the longest waiting first, takes its partner among the later ones. The
// first of each pair waited longer.
std::vector<std::pair<std::size_t, std::size_t>> QuickPairs(const std::vector<QuickWaiting>& queue);

} // namespace pelloria::results
