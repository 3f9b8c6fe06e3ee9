/*
 * Keeps the ranked daily games in a vector ordered by day, tracks the current streak, and converts
 * both to and from a flat list of integers. KeepFirst is the one method here that adds a game: it
 * refuses a second game for the same day and mode, inserts in day order, trims to the newest kKept
 * and updates the streak. FromStored rebuilds a record from Stored's output and stops at the first
 * entry that breaks those rules.
 */
#include "persist/DailyRecord.h"

#include <algorithm>

namespace pelloria {

std::optional<DailyPlay> DailyRecord::Ranked(std::int32_t day, std::int32_t mode) const {
    const auto found = std::find_if(plays_.begin(), plays_.end(), [&](const DailyPlay& play) {
        return play.day == day && play.mode == mode;
    });
    return found == plays_.end() ? std::nullopt : std::optional(*found);
}

bool DailyRecord::KeepFirst(const DailyPlay& play) {
    if (Ranked(play.day, play.mode)) {
        return false;
    }
    // A day played late (an older day's game finished after a newer one) still counts once.
    const auto later = std::find_if(plays_.begin(), plays_.end(),
                                    [&](const DailyPlay& kept) { return kept.day > play.day; });
    // The game goes in before the first later day, so games of the same day stay in arrival order.
    plays_.insert(later, play);
    if (plays_.size() > kKept) {
        // Past kKept games, the oldest are dropped from the front.
        plays_.erase(plays_.begin(), plays_.end() - static_cast<std::ptrdiff_t>(kKept));
    }
    // For example, with a streak of 3 ending on day 100, a game on day 101 makes it 4, one on day
    // 103 restarts it at 1, and one on day 100 or earlier leaves it unchanged.
    if (play.day == streakDay_ + 1 && streakLength_ > 0) {
        ++streakLength_;
        streakDay_ = play.day;
    } else if (streakLength_ == 0 || play.day > streakDay_) {
        streakLength_ = 1;
        streakDay_ = play.day;
    }
    return true;
}

int DailyRecord::Streak(std::int32_t today) const {
    // For example, a streak whose last day is 100 counts on days 100 and 101 and reads 0 from day
    // 102 on.
    return streakDay_ == today || streakDay_ == today - 1 ? streakLength_ : 0;
}

std::vector<std::int32_t> DailyRecord::Stored() const {
    std::vector<std::int32_t> numbers{streakLength_, streakDay_};
    for (const DailyPlay& play : plays_) {
        numbers.insert(numbers.end(), {play.day, play.mode, play.score});
    }
    return numbers;
}

DailyRecord DailyRecord::FromStored(const std::vector<std::int32_t>& numbers) {
    DailyRecord record;
    // A short list or a negative header gives an empty record.
    if (numbers.size() < 2 || numbers[0] < 0 || numbers[1] < 0) {
        return record;
    }
    record.streakLength_ = numbers[0];
    record.streakDay_ = numbers[1];
    // An incomplete triple at the end is ignored.
    for (std::size_t i = 2; i + 3 <= numbers.size() && record.plays_.size() < kKept; i += 3) {
        const DailyPlay play{numbers[i], numbers[i + 1], numbers[i + 2]};
        // Oldest first and one game per day and mode, or the rest is not read.
        if (play.day < 0 || (!record.plays_.empty() && play.day < record.plays_.back().day) ||
            record.Ranked(play.day, play.mode)) {
            break;
        }
        record.plays_.push_back(play);
    }
    return record;
}

} // namespace pelloria
