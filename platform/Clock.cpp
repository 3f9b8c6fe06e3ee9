/*
 * TimeMs returns the test clock's value while one is set, otherwise steady_clock milliseconds cut
 * to 32 bits, which wrap after 2^32 ms, about 49.7 days.
 */
#include "platform/Clock.h"

#include <chrono>

namespace pelloria {

namespace {
std::function<std::uint32_t()>& TestClock() {
    static std::function<std::uint32_t()> clock;
    return clock;
}
} // namespace

std::uint32_t TimeMs() {
    if (TestClock()) {
        return TestClock()();
    }
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetClockForTesting(std::function<std::uint32_t()> clock) { TestClock() = std::move(clock); }

} // namespace pelloria
