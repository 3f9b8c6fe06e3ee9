/*
 * Tests quick matching. QuickRating turns wins and losses into a rating, and QuickWindow gives how
 * far apart two ratings may be after a given wait. QuickPartner picks a newcomer's partner from
 * those waiting, and QuickPairs forms every pair a queue allows. Queues are built from plain win,
 * loss and wait records, listed longest-waiting first.
 */
#include "server/QuickPairing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Who the quick-match queue pairs, from the players' records and how long they have waited.

namespace pelloria::results {
namespace {

// One player as the cases state it: wins, losses and time waited.
struct Record {
    int won = 0;
    int lost = 0;
    double waited = 0;
};

// Keeps the record order, so queue indices in the cases match their positions.
std::vector<QuickWaiting> QueueOf(const std::vector<Record>& records) {
    std::vector<QuickWaiting> queue;
    for (const Record& each : records) {
        queue.push_back({QuickRating(each.won, each.lost), each.waited});
    }
    return queue;
}

// A rating is (won + 1) / (won + lost + 2): 9 wins and no losses give 10/11. Negative counts read
// as zero, so (-4, -1) gives 0.5. The window starts at 0.15 and covers the whole range of 1.0 by
// 17.
TEST(QuickMatch, ARatingIsTheWinsShareWithOneOfEachAdded) {
    EXPECT_DOUBLE_EQ(QuickRating(0, 0), 0.5);
    EXPECT_DOUBLE_EQ(QuickRating(9, 0), 10.0 / 11);
    EXPECT_DOUBLE_EQ(QuickRating(0, 9), 1.0 / 11);
    EXPECT_DOUBLE_EQ(QuickRating(3, 3), 0.5);
    EXPECT_DOUBLE_EQ(QuickRating(-4, -1), 0.5) << "no count below none";
    EXPECT_DOUBLE_EQ(QuickWindow(0), 0.15);
    EXPECT_DOUBLE_EQ(QuickWindow(17), 1.0) << "anybody meets anybody by then";
}

TEST(QuickMatch, ANewcomerMeetsTheClosestSimilarEnoughOrWaits) {
    struct Case {
        const char* what;
        Record newcomer;
        std::vector<Record> queue; // the longest waiting first
        std::optional<std::size_t> partner;
    };
    // A partner is an index into the queue, or none. At 9 and 0, a winner rates 10/11 and a loser
    // 1/11, which is 0.82 apart: too far at waits of 0 and 5, close enough at 17. One win apart
    // rates 2/3 against 0.5, which is 0.167 apart and just past the first window of 0.15. For "the
    // closer record", 8-0 rates 0.9 and sits 0.009 from the newcomer's 0.909, while 5-1 sits 0.159
    // away. That beats the longer wait.
    const std::vector<Case> cases = {
        {"no one waits", {}, {}, std::nullopt},
        {"two newcomers", {}, {{0, 0, 0}}, 0},
        {"a winner does not meet a loser at once", {0, 9}, {{9, 0, 0}}, std::nullopt},
        {"nor after a few seconds", {0, 9}, {{9, 0, 5}}, std::nullopt},
        {"but after seventeen", {0, 9}, {{9, 0, 17}}, 0},
        {"the closer record of two", {9, 0}, {{5, 1, 10}, {8, 0, 1}}, 1},
        {"the longest waiting of two alike", {}, {{1, 1, 10}, {3, 3, 2}}, 0},
        {"one win apart waits a moment", {1, 0}, {{0, 0, 0}}, std::nullopt},
        {"one win apart after a second", {1, 0}, {{0, 0, 1}}, 0},
        {"many matches alike meet at once", {30, 10}, {{0, 0, 0}, {3, 1, 0}}, 1},
    };
    for (const Case& c : cases) {
        const Record& n = c.newcomer;
        // The newcomer's own wait is passed with its rating.
        EXPECT_EQ(QuickPartner({QuickRating(n.won, n.lost), n.waited}, QueueOf(c.queue)), c.partner)
            << c.what;
    }
}

TEST(QuickMatch, ThoseWhoWaitArePairedAsTheirWindowsWiden) {
    using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
    struct Case {
        const char* what;
        std::vector<Record> queue; // the longest waiting first
        Pairs pairs;
    };
    // In "the longest waiting chooses first", player 0 takes player 3 at an equal 0.5 rating.
    // Player 1 (0.909) and player 2 (0.667) are 0.24 apart and stay unpaired at their short waits.
    // In "each in turn", player 0 takes its equal, player 2, and then 1-0 (0.667) meets 2-0
    // (0.75).
    const std::vector<Case> cases = {
        {"alone", {{0, 0, 30}}, {}},
        {"winners with winners, losers with losers",
         {{9, 0, 1}, {0, 9, 1}, {8, 0, 1}, {0, 8, 1}},
         {{0, 2}, {1, 3}}},
        {"a winner and a loser, not yet", {{9, 0, 3}, {0, 9, 3}}, {}},
        {"a winner and a loser at last", {{9, 0, 20}, {0, 9, 19}}, {{0, 1}}},
        {"the longest waiting chooses first, the closest",
         {{0, 0, 5}, {9, 0, 1}, {1, 0, 0}, {0, 0, 0}},
         {{0, 3}}},
        {"each in turn its closest",
         {{0, 0, 5}, {1, 0, 4}, {0, 0, 4}, {2, 0, 1}},
         {{0, 2}, {1, 3}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuickPairs(QueueOf(c.queue)), c.pairs) << c.what;
    }
}

} // namespace
} // namespace pelloria::results
