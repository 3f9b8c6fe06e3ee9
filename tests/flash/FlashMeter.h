#pragma once

#include "platform/Luminance.h"
#include "platform/PngCodec.h"

#include <cstdint>
#include <vector>

namespace pelloria {

// What a run of frames did by way of flashing.
struct FlashFigures {
    // The most flashes within one second that a quarter of the screen went through.
    int flashesOverAQuarter = 0;
    // The largest share of the screen (0..1) that flashed more than three times within one second.
    double worstShare = 0;
    std::uint32_t worstAtMs = 0; // where that second ends
    int frames = 0;
};

// Counts flashes the way the guidelines for photosensitive viewers do: a
// flash is a pair of opposite changes in relative luminance of at least 0.1
// where the darker side is below 0.8. The screen is taken in square cells,
// each followed on its own; a second is any span of 1000 ms between frames.
class FlashMeter {
public:
    static constexpr double kLeastChange = 0.1;
    static constexpr double kDarkBelow = 0.8;
    static constexpr int kMostFlashesASecond = 3;
    static constexpr double kLargestArea = 0.25; // of the screen

    explicit FlashMeter(int cellSize = 8) : cellSize_(cellSize) {}

    // The next frame, shown from `ms` on; frames come in order of time and
    // of one size.
    void Add(const RgbaImage& frame, std::uint32_t ms);
    // The same, measured already (cells of the meter's size).
    void Add(const LuminanceCells& frame, std::uint32_t ms);
    FlashFigures Figures() const;

private:
    struct Cell {
        double low = 0, high = 0, extreme = 0;
        int direction = 0; // of the last change: +1 brighter, -1 darker
        std::vector<std::uint32_t> changes;
    };
    void Follow(Cell& cell, double luminance, std::uint32_t ms);

    int cellSize_;
    std::vector<Cell> cells_;
    std::vector<std::uint32_t> times_;
};

} // namespace pelloria
