#include "flash/FlashMeter.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelloria {
namespace {

constexpr int kWidth = 80, kHeight = 60;

// A dark frame with the part of the screen left of `split` (0..1) in `grey`.
RgbaImage Frame(std::uint8_t grey, double split = 1.0, std::uint8_t rest = 20) {
    RgbaImage image{kWidth, kHeight, {}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t v = x < split * kWidth ? grey : rest;
            image.pixels.insert(image.pixels.end(), {v, v, v, 255});
        }
    }
    return image;
}

// Two seconds of frames every 20 ms, switching between `a` and `b` every `periodMs`.
FlashFigures Alternate(const RgbaImage& a, const RgbaImage& b, int periodMs) {
    FlashMeter meter;
    for (int ms = 0; ms <= 2000; ms += 20) {
        meter.Add((ms / periodMs) % 2 ? b : a, static_cast<std::uint32_t>(ms));
    }
    return meter.Figures();
}

TEST(FlashMeter, CountsFlashesASecondOverTheirArea) {
    const struct {
        const char* what;
        RgbaImage a, b;
        int periodMs;
        int flashes;  // over a quarter of the screen
        bool tooMuch; // a quarter flashed more than three times a second
    } cases[] = {
        {"steady", Frame(30), Frame(30), 100, 0, false},
        {"three flashes a second, whole screen", Frame(20), Frame(240), 166, 3, false},
        {"four a second, whole screen", Frame(20), Frame(240), 125, 4, true},
        {"ten a second, whole screen", Frame(20), Frame(240), 50, 10, true},
        {"ten a second, a fifth of the screen", Frame(240, 0.2), Frame(20, 0.2), 50, 0, false},
        {"ten a second, a third of the screen", Frame(240, 0.34), Frame(20, 0.34), 50, 10, true},
        // Changes too small, or between two bright states, are no flashes.
        {"a small change", Frame(100), Frame(110), 50, 0, false},
        {"bright to brighter", Frame(235), Frame(255), 50, 0, false},
    };
    for (const auto& c : cases) {
        const FlashFigures figures = Alternate(c.a, c.b, c.periodMs);
        EXPECT_EQ(figures.flashesOverAQuarter, c.flashes) << c.what;
        EXPECT_EQ(figures.worstShare >= FlashMeter::kLargestArea, c.tooMuch) << c.what;
    }
}

TEST(FlashMeter, OneFlashingFramePlantedInACalmRunFails) {
    // A calm run: a slow fade over four seconds.
    std::vector<RgbaImage> frames;
    for (int step = 0; step < 200; ++step) {
        frames.push_back(Frame(static_cast<std::uint8_t>(40 + step / 2)));
    }
    FlashMeter calm, planted;
    for (std::size_t at = 0; at < frames.size(); ++at) {
        calm.Add(frames[at], static_cast<std::uint32_t>(at * 20));
        // Every other frame of one second turned white.
        const bool flashing = at >= 50 && at < 100 && at % 2 == 0;
        planted.Add(flashing ? Frame(255) : frames[at], static_cast<std::uint32_t>(at * 20));
    }
    EXPECT_EQ(calm.Figures().flashesOverAQuarter, 0);
    EXPECT_GE(planted.Figures().flashesOverAQuarter, 12);
    EXPECT_NEAR(planted.Figures().worstShare, 1.0, 1e-9);
}

TEST(FlashMeter, RelativeLuminanceOfThePrimaries) {
    EXPECT_NEAR(RelativeLuminance(255, 255, 255), 1.0, 1e-9);
    EXPECT_NEAR(RelativeLuminance(0, 0, 0), 0.0, 1e-9);
    EXPECT_NEAR(RelativeLuminance(0, 255, 0), 0.7152, 1e-9);
    EXPECT_NEAR(RelativeLuminance(128, 128, 128), 0.2158605, 1e-6);
}

} // namespace
} // namespace pelloria
