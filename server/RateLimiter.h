#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

// A few submissions a minute per sender (whatever the caller counts as one); whoever sends more
// waits.

namespace pelloria::results {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // perMinute 0 lets everything through.
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}

    // True, and counted, when the sender has sent fewer than perMinute in the last minute.
    bool Allow(const std::string& sender, Clock::time_point now);

private:
    void ForgetQuietSenders(Clock::time_point now);

    const int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> recent_;
    std::size_t callsSinceSweep_ = 0;
};

} // namespace pelloria::results
