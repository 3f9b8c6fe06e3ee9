/*
 * Checks DailyRecord, which keeps one ranked game per day and mode, counts the streak of days
 * played in a row, and turns itself into a flat list of 32-bit numbers and back. Each test builds
 * a fresh record only through KeepFirst, offering games in the order the days advance. The
 * stored-list test assumes two leading numbers followed by three per game, day first. It shows
 * that reading stops at the first unsound game instead of failing outright, and that unsound lists
 * read as an empty record.
 */
#include "persist/DailyRecord.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

// Mode numbers as KeepFirst and Ranked take them; only these two are used.
constexpr int kStrategy = 0, kSniper = 2;

TEST(DailyRecord, KeepsTheFirstGameOfEachDayAndModeOnly) {
    DailyRecord record;
    // KeepFirst returns true only when that day and mode have no game yet; a refused game's score
    // is dropped, as Ranked still gives 5000 below.
    EXPECT_TRUE(record.KeepFirst({100, kStrategy, 5000}));
    EXPECT_FALSE(record.KeepFirst({100, kStrategy, 9000})); // a later game is practice
    EXPECT_TRUE(record.KeepFirst({100, kSniper, 12}));
    EXPECT_EQ(record.Ranked(100, kStrategy), (DailyPlay{100, kStrategy, 5000}));
    EXPECT_EQ(record.Ranked(100, kSniper)->score, 12);
    // A day with no kept game gives a Ranked result that tests false.
    EXPECT_FALSE(record.Ranked(101, kStrategy));
}

TEST(DailyRecord, TheStreakCountsDaysInARowUntilADayIsMissed) {
    struct Case {
        const char* what;
        std::vector<int> daysPlayed;
        int today;
        int streak;
    };
    // Worked trace for the gap case: counting back from 46 finds 46 and 45, then 44 is missing, so
    // the earlier run 40 to 42 is not counted and the streak is 2.
    const Case cases[] = {
        {"nothing played", {}, 50, 0},
        {"played today", {50}, 50, 1},
        {"three days to today", {48, 49, 50}, 50, 3},
        {"up to yesterday still stands", {48, 49}, 50, 2},
        {"a day missed ends it", {47, 48}, 50, 0},
        {"a gap starts a new one", {40, 41, 42, 45, 46}, 46, 2},
        {"two modes on one day count once", {49, 49, 50}, 50, 2},
    };
    for (const Case& c : cases) {
        DailyRecord record;
        int mode = 0;
        for (std::size_t i = 0; i < c.daysPlayed.size(); ++i) {
            // A second game of the same day is the other mode's.
            mode = i > 0 && c.daysPlayed[i] == c.daysPlayed[i - 1] ? kSniper : kStrategy;
            // Every game scores 1; only the days matter to Streak.
            record.KeepFirst({c.daysPlayed[i], mode, 1});
        }
        EXPECT_EQ(record.Streak(c.today), c.streak) << c.what;
    }
}

TEST(DailyRecord, ReadsBackWhatItStoresAndAsMuchOfADamagedListAsIsSound) {
    DailyRecord record;
    for (int day = 10; day < 14; ++day) {
        record.KeepFirst({day, kStrategy, day * 100});
    }
    // A round trip through Stored must give an equal record, streak included.
    EXPECT_EQ(DailyRecord::FromStored(record.Stored()), record);
    EXPECT_EQ(DailyRecord::FromStored(record.Stored()).Streak(13), 4);

    std::vector<std::int32_t> stored = record.Stored();
    // With two leading numbers and three per game, index 2 + 3 * 2 = 8 is the third game's day;
    // day 5 after day 11 makes reading keep only days 10 and 11.
    stored[2 + 3 * 2] = 5; // the third game goes back in time: it and what follows are dropped
    const DailyRecord cut = DailyRecord::FromStored(stored);
    ASSERT_EQ(cut.Plays().size(), 2u);
    EXPECT_EQ(cut.Plays()[1].day, 11);

    // Empty, negative and too-short lists all read as a record with no games, not as an error.
    const std::vector<std::vector<std::int32_t>> hostile = {{}, {-1, 5}, {3}, {1, -7, 1, 0, 1}};
    for (const auto& numbers : hostile) {
        EXPECT_TRUE(DailyRecord::FromStored(numbers).Plays().empty());
    }
    stored = record.Stored();
    stored.push_back(99); // a game cut short is not read
    EXPECT_EQ(DailyRecord::FromStored(stored).Plays().size(), 4u);
}

TEST(DailyRecord, KeepsOnlyTheNewestGames) {
    DailyRecord record;
    // kKept + 10 days with one game each push the ten oldest games out.
    for (int day = 0; day < static_cast<int>(DailyRecord::kKept) + 10; ++day) {
        record.KeepFirst({day, kStrategy, day});
    }
    EXPECT_EQ(record.Plays().size(), DailyRecord::kKept);
    EXPECT_EQ(record.Plays().front().day, 10);
    // The streak spans all kKept + 10 days although only kKept games remain, so it is not
    // recounted from the kept games alone.
    EXPECT_EQ(record.Streak(static_cast<int>(DailyRecord::kKept) + 9),
              static_cast<int>(DailyRecord::kKept) + 10);
}

} // namespace
} // namespace pelloria
