#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The player's daily challenges: the first finished game of each day and
// daily mode (the ranked one), and the streak of days played in a row. Days
// are counted from 1970-01-01 (UTC).

namespace pelloria {

struct DailyPlay {
    std::int32_t day = 0;
    std::int32_t mode = 0;
    std::int32_t score = 0;
    bool operator==(const DailyPlay&) const = default;
};

class DailyRecord {
public:
    // The archive keeps this many ranked games, the newest.
    static constexpr std::size_t kKept = 120;

    // The ranked game of the day and mode, if it was played.
    std::optional<DailyPlay> Ranked(std::int32_t day, std::int32_t mode) const;
    // Keeps the game as the day's ranked one of its mode; false (and nothing
    // changes) when that day's mode has one already.
    bool KeepFirst(const DailyPlay& play);
    // Days played in a row up to `today`; a streak whose last day was
    // yesterday still stands until today ends.
    int Streak(std::int32_t today) const;
    const std::vector<DailyPlay>& Plays() const { return plays_; }

    // As the options file stores it: the streak's length and last day, then
    // day, mode and score of each kept game. A damaged list reads as far as
    // it is sound.
    std::vector<std::int32_t> Stored() const;
    static DailyRecord FromStored(const std::vector<std::int32_t>& numbers);
    bool operator==(const DailyRecord&) const = default;

private:
    std::vector<DailyPlay> plays_; // oldest first
    std::int32_t streakLength_ = 0;
    std::int32_t streakDay_ = 0; // the last day of the streak
};

} // namespace pelloria
