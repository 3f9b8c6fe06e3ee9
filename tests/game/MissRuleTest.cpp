// Strategy's miss rule, as the game's board and each Versus side count it.

#include "game/MissRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelloria {
namespace {

struct Cycle {
    int left, allowed, rows; // after each miss
};

TEST(MissRule, MissesRunOutIntoRowsAndShorterCycles) {
    struct Case {
        const char* what;
        int level;
        int colours;
        std::vector<Cycle> afterEachMiss;
    };
    const Case cases[] = {
        // The second miss brings a row; then one miss per row, refilled to 6 - 4.
        {"Master, six colours", 3, 6, {{1, 2, 0}, {1, 1, 1}, {2, 2, 2}, {1, 2, 2}, {1, 1, 3}}},
        {"Easy Ride, four colours",
         0,
         4,
         {{5, 6, 0}, {4, 6, 0}, {3, 6, 0}, {2, 6, 0}, {1, 6, 0}, {5, 5, 1}}},
        // 2 - 2 allows none: raised to one.
        {"Expert, two colours", 2, 2, {{3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {3, 3, 1}}},
    };
    for (const Case& c : cases) {
        int left = StartingMisses(c.level);
        int allowed = left;
        int rows = 0;
        for (std::size_t miss = 0; miss < c.afterEachMiss.size(); ++miss) {
            CountMiss(
                left, allowed, c.level, [&] { ++rows; }, [&] { return c.colours; });
            const Cycle& want = c.afterEachMiss[miss];
            EXPECT_EQ(left, want.left) << c.what << ", miss " << miss + 1;
            EXPECT_EQ(allowed, want.allowed) << c.what << ", miss " << miss + 1;
            EXPECT_EQ(rows, want.rows) << c.what << ", miss " << miss + 1;
        }
    }
    EXPECT_EQ(RefilledMisses(2, 2), 1);
    EXPECT_EQ(RefilledMisses(0, 3), 5);
}

} // namespace
} // namespace pelloria
