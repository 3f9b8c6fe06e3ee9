/*
 * Links daily dates to the player's record. A game's seed starts out ranked or practice. A
 * finished game's seed is turned back into its date and kept, and the streak is counted up to
 * today's UTC day.
 */
#include "game/DailyGames.h"

#include "platform/Translate.h"

namespace pelloria {

std::int32_t DayIndex(const DayDate& date) {
    return static_cast<std::int32_t>(DaysSinceEpoch(date));
}

GameSeed DailyStartSeed(const DailyRecord& record, const DayDate& date, int mode, std::time_t now) {
    GameSeed seed = DailyGameSeed(date, mode);
    // Past or future dates, and days already ranked in this mode, play the same board as practice.
    if (date != UtcDay(now) || record.Ranked(DayIndex(date), mode)) {
        seed.origin = SeedOrigin::kDailyPractice;
    }
    return seed;
}

std::optional<std::string> KeepDailyGame(DailyRecord& record, const GameSeed& seed, int mode,
                                         int score, std::time_t now) {
    const bool ranked = seed.origin == SeedOrigin::kDaily;
    if (!ranked && seed.origin != SeedOrigin::kDailyPractice) {
        return std::nullopt;
    }
    // originValue holds the DayNumber packed by DailyGameSeed; a value that names no date gets no
    // message.
    const auto date = DayOfNumber(seed.originValue);
    if (!date) {
        return std::nullopt;
    }
    const std::string day = DayText(*date);
    // A game begun before midnight still is that day's ranked one.
    if (ranked && record.KeepFirst({DayIndex(*date), mode, score})) {
        return Format(Tr("Daily challenge of %s: your ranked game. %s"), day.c_str(),
                      StreakText(record, now).c_str());
    }
    return Format(Tr("Daily challenge of %s: practice, not ranked."), day.c_str());
}

std::string StreakText(const DailyRecord& record, std::time_t now) {
    if (record.Plays().empty()) {
        return {};
    }
    const int days = record.Streak(DayIndex(UtcDay(now)));
    return days == 1 ? Tr("Streak: 1 day.") : Format(Tr("Streak: %d days."), days);
}

} // namespace pelloria
