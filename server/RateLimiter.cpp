/*
 * Counts each sender's accepted calls in a sliding one-minute window of times, kept in arrival
 * order in one deque per sender, all under one mutex.
 */
#include "server/RateLimiter.h"

namespace pelloria::results {

namespace {

constexpr auto kWindow = std::chrono::minutes(1);
// Senders gone quiet are dropped now and then, so that many one-off senders cannot fill memory.
constexpr std::size_t kCallsBetweenSweeps = 4096;

void DropOld(std::deque<RateLimiter::Clock::time_point>& times,
             RateLimiter::Clock::time_point now) {
    while (!times.empty() && now - times.front() >= kWindow) {
        times.pop_front();
    }
}

} // namespace

bool RateLimiter::Allow(const std::string& sender, Clock::time_point now) {
    if (perMinute_ <= 0) {
        return true;
    }
    std::lock_guard lock(mutex_);
    if (++callsSinceSweep_ >= kCallsBetweenSweeps) {
        ForgetQuietSenders(now);
    }
    auto& times = recent_[sender];
    DropOld(times, now);
    // Refused calls are not recorded. Example: at 3 a minute, with calls at 0, 10 and 20 seconds,
    // a call at 30 is refused and one at 60 is let through.
    if (times.size() >= static_cast<std::size_t>(perMinute_)) {
        return false;
    }
    times.push_back(now);
    return true;
}

void RateLimiter::ForgetQuietSenders(Clock::time_point now) {
    callsSinceSweep_ = 0;
    for (auto it = recent_.begin(); it != recent_.end();) {
        DropOld(it->second, now);
        it = it->second.empty() ? recent_.erase(it) : std::next(it);
    }
}

} // namespace pelloria::results
