#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// The daily challenge: each UTC day has one board per daily mode, the same for
// everyone, from a seed derived from the date and the mode alone.

namespace pelloria {

struct GameSeed;

struct DayDate {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    bool operator==(const DayDate&) const = default;
};

// "2026-12-13", a real date from 2000 on; nothing for anything else.
std::optional<DayDate> ParseDay(std::string_view text);
std::string DayText(const DayDate& date);
// 20261213, as the recording's header keeps it; nothing for a number that names no date.
std::int32_t DayNumber(const DayDate& date);
std::optional<DayDate> DayOfNumber(std::int32_t number);
// The UTC date at `now`.
DayDate UtcDay(std::time_t now);
// Days since 1970-01-01.
std::int64_t DaysSinceEpoch(const DayDate& date);

// Whether `mode` has a daily board.
bool IsDailyMode(int mode);

// The seed of the day's board of `mode`: the 32-bit FNV-1a hash of the text
// "pelloria-daily/YYYY-MM-DD/MODE", MODE the mode's command-line name.
std::uint32_t DailySeed(const DayDate& date, int mode);
GameSeed DailyGameSeed(const DayDate& date, int mode);

// A daily game is taken from the moment its day has begun somewhere on
// Earth (UTC+14) until a day after it has ended everywhere (UTC-12).
bool DayOpenAt(const DayDate& date, std::time_t now);

} // namespace pelloria
