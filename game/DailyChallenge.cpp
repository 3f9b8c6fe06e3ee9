/*
 * Handles the calendar side of the daily challenge: dates are parsed from and printed as
 * YYYY-MM-DD, packed into the yyyymmdd number a seed carries, and counted as days since
 * 1970-01-01. Dates coming from text or a packed number must pass Valid, which allows years
 * 2000..9999 and days up to the month's length. DailySeed hashes the date text with the mode's
 * command-line name, and DayOpenAt turns a date into a UTC time window.
 */
#include "game/DailyChallenge.h"

#include "game/RecordingFormat.h"
#include "persist/ModeTable.h"

#include <charconv>
#include <cstdio>

namespace pelloria {

namespace {

constexpr int kFirstYear = 2000;
constexpr int kLastYear = 9999;
constexpr std::int64_t kDaySeconds = 24 * 60 * 60;
constexpr std::int64_t kEarliestZone = 14 * 60 * 60; // UTC+14 begins a day first
constexpr std::int64_t kLatestZone = 12 * 60 * 60;   // UTC-12 ends it last

// Gregorian rule: 2000 is a leap year, being divisible by 400, while 2100 is not.
bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

bool Valid(const DayDate& date) {
    return date.year >= kFirstYear && date.year <= kLastYear && date.month >= 1 &&
           date.month <= 12 && date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

// from_chars alone would accept a leading minus sign, so the digit scan also rejects text such as
// "-1"; empty text fails because from_chars finds no number.
std::optional<int> Digits(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<DayDate> ParseDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto year = Digits(text.substr(0, 4));
    const auto month = Digits(text.substr(5, 2));
    const auto day = Digits(text.substr(8, 2));
    if (!year || !month || !day) {
        return std::nullopt;
    }
    const DayDate date{*year, *month, *day};
    return Valid(date) ? std::optional(date) : std::nullopt;
}

std::string DayText(const DayDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::int32_t DayNumber(const DayDate& date) {
    return date.year * 10000 + date.month * 100 + date.day;
}

std::optional<DayDate> DayOfNumber(std::int32_t number) {
    // Reverses DayNumber: 20261213 gives 2026, 12 and 13, while 20260231 fails Valid and yields
    // nothing.
    const DayDate date{number / 10000, number / 100 % 100, number % 100};
    return Valid(date) ? std::optional(date) : std::nullopt;
}

DayDate UtcDay(std::time_t now) {
    std::tm parts{};
    gmtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

// Days from the civil date, counted in eras of 400 years from a year that starts in March.
std::int64_t DaysSinceEpoch(const DayDate& date) {
    // January and February count as the end of the year before, so a leap day falls last in its
    // year. Worked: 1970-01-01 gives year 1969, era 4, yearOfEra 369, monthFromMarch 10, dayOfYear
    // 306, dayOfEra 135080, and 4*146097+135080 minus 719468 is 0.
    const int year = date.year - (date.month <= 2 ? 1 : 0);
    const int era = year / 400;
    const int yearOfEra = year - era * 400;
    const int monthFromMarch = (date.month + 9) % 12;
    const int dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

bool IsDailyMode(int mode) { return IsGameMode(mode) && ModeOf(mode).daily; }

std::uint32_t DailySeed(const DayDate& date, int mode) {
    const std::string text =
        "pelloria-daily/" + DayText(date) + "/" + std::string(ModeOf(mode).switchName);
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

GameSeed DailyGameSeed(const DayDate& date, int mode) {
    return {DailySeed(date, mode), SeedOrigin::kDaily, DayNumber(date)};
}

bool DayOpenAt(const DayDate& date, std::time_t now) {
    // For 2026-12-13 the window opens at 10:00 UTC on the 12th and closes, exclusively, at 12:00
    // UTC on the 15th.
    const std::int64_t start = DaysSinceEpoch(date) * kDaySeconds;
    const std::int64_t at = static_cast<std::int64_t>(now);
    return at >= start - kEarliestZone && at < start + 2 * kDaySeconds + kLatestZone;
}

} // namespace pelloria
