#include "game/DailyGames.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

constexpr DayDate kToday{2026, 12, 13};
const std::time_t kNoon = static_cast<std::time_t>(DaysSinceEpoch(kToday) * 86400 + 43200);

// A finished game of a daily board: the first of the day is kept as the
// ranked one and says so with the streak; every other one says it is practice.
TEST(DailyGames, TheFirstFinishedGameOfTheDayIsKeptAsTheRankedOne) {
    DailyRecord record;
    record.KeepFirst({DayIndex(kToday) - 1, kStrategy, 900}); // yesterday's

    const GameSeed first = DailyStartSeed(record, kToday, kStrategy, kNoon);
    EXPECT_EQ(first, DailyGameSeed(kToday, kStrategy));
    const auto ranked = KeepDailyGame(record, first, kStrategy, 2500, kNoon);
    ASSERT_TRUE(ranked);
    EXPECT_EQ(*ranked, "Daily challenge of 2026-12-13: your ranked game. Streak: 2 days.");
    EXPECT_EQ(record.Ranked(DayIndex(kToday), kStrategy)->score, 2500);

    const GameSeed again = DailyStartSeed(record, kToday, kStrategy, kNoon);
    EXPECT_EQ(again.origin, SeedOrigin::kDailyPractice);
    EXPECT_EQ(again.seed, first.seed); // the same board
    const auto practice = KeepDailyGame(record, again, kStrategy, 9999, kNoon);
    ASSERT_TRUE(practice);
    EXPECT_NE(practice->find("practice"), std::string::npos);
    EXPECT_EQ(record.Ranked(DayIndex(kToday), kStrategy)->score, 2500);

    // A past day is practice from the start; another mode of today is still to play.
    EXPECT_EQ(DailyStartSeed(record, {2026, 12, 1}, kStrategy, kNoon).origin,
              SeedOrigin::kDailyPractice);
    EXPECT_EQ(DailyStartSeed(record, kToday, kSniper, kNoon).origin, SeedOrigin::kDaily);
    // Games of no daily board leave the record alone.
    EXPECT_FALSE(KeepDailyGame(record, {77, SeedOrigin::kOffline, 0}, kStrategy, 10, kNoon));
    EXPECT_FALSE(KeepDailyGame(record, {77, SeedOrigin::kDaily, 99999999}, kStrategy, 10, kNoon));
    EXPECT_EQ(record.Plays().size(), 2u);
}

} // namespace
} // namespace pelloria
