#pragma once

#include <cstdint>
#include <functional>

namespace pelloria {

// Milliseconds from a monotonic clock, wrapping like the system timer.
std::uint32_t TimeMs();

// A source of such milliseconds: TimeMs, or a headless run's virtual clock.
using MillisecondClock = std::function<std::uint32_t()>;

// Replaces the clock (tests drive time by hand); an empty function restores
// the real one.
void SetClockForTesting(std::function<std::uint32_t()> clock);

} // namespace pelloria
