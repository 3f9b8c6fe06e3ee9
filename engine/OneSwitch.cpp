#include "engine/OneSwitch.h"

#include "platform/KeyCodes.h"

#include <algorithm>
#include <array>

namespace pelloria {

namespace {

// Slow, normal and fast: a slow sweep crosses the field in about five
// seconds, a fast one in under two.
constexpr std::array<int, OneSwitch::kFast + 1> kScanSteps{2000, 1300, 800};
constexpr std::array<double, OneSwitch::kFast + 1> kSweepRates{30, 50, 90};

} // namespace

bool OneSwitch::IsSwitchKey(int key) {
    return key == kKeySpace || key == kKeyReturn || key == kPadA;
}

void OneSwitch::SetOn(bool on, int pace) {
    pace_ = std::clamp(pace, 0, static_cast<int>(kScanSteps.size()) - 1);
    if (on != on_) { // a press under way stays one
        on_ = on;
        down_ = held_ = false;
        heldMs_ = 0;
    }
}

void OneSwitch::Down() {
    if (!down_) {
        down_ = true;
        held_ = false;
        heldMs_ = 0;
    }
}

bool OneSwitch::Up() {
    const bool press = down_ && !held_;
    down_ = held_ = false;
    return press;
}

bool OneSwitch::Tick(int elapsedMs) {
    if (!down_ || held_) {
        return false;
    }
    heldMs_ += elapsedMs;
    held_ = heldMs_ >= kHoldMs;
    return held_;
}

int OneSwitch::ScanStepMs() const { return kScanSteps[static_cast<std::size_t>(pace_)]; }

double OneSwitch::SweepRate() const { return kSweepRates[static_cast<std::size_t>(pace_)]; }

} // namespace pelloria
