#include "flash/FlashMeter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pelloria {

namespace {

const std::array<double, 256>& Linear() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v) {
            const double c = v / 255.0;
            t[v] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

} // namespace

double RelativeLuminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const auto& linear = Linear();
    return 0.2126 * linear[r] + 0.7152 * linear[g] + 0.0722 * linear[b];
}

void FlashMeter::Add(const RgbaImage& frame, std::uint32_t ms) {
    if (cells_.empty()) {
        width_ = (frame.width + cellSize_ - 1) / cellSize_;
        height_ = (frame.height + cellSize_ - 1) / cellSize_;
        cells_.resize(static_cast<std::size_t>(width_) * height_);
    }
    std::vector<double> sum(cells_.size(), 0.0);
    std::vector<int> count(cells_.size(), 0);
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* pixel =
            frame.pixels.data() + static_cast<std::size_t>(y) * frame.width * 4;
        for (int x = 0; x < frame.width; ++x, pixel += 4) {
            const std::size_t at = static_cast<std::size_t>(y / cellSize_) * width_ + x / cellSize_;
            sum[at] += RelativeLuminance(pixel[0], pixel[1], pixel[2]);
            ++count[at];
        }
    }
    const bool first = times_.empty();
    for (std::size_t at = 0; at < cells_.size(); ++at) {
        const double luminance = count[at] ? sum[at] / count[at] : 0;
        if (first) {
            cells_[at].low = cells_[at].high = cells_[at].extreme = luminance;
        } else {
            Follow(cells_[at], luminance, ms);
        }
    }
    times_.push_back(ms);
}

void FlashMeter::Follow(Cell& cell, double luminance, std::uint32_t ms) {
    const auto change = [&](int direction) {
        cell.direction = direction;
        cell.extreme = luminance;
        cell.changes.push_back(ms);
    };
    switch (cell.direction) {
    case 0:
        // Before the first change, from the darkest or brightest seen so far.
        cell.low = std::min(cell.low, luminance);
        cell.high = std::max(cell.high, luminance);
        if (luminance - cell.low >= kLeastChange && cell.low < kDarkBelow) {
            change(+1);
        } else if (cell.high - luminance >= kLeastChange && luminance < kDarkBelow) {
            change(-1);
        }
        break;
    case +1:
        if (luminance > cell.extreme) {
            cell.extreme = luminance;
        } else if (cell.extreme - luminance >= kLeastChange && luminance < kDarkBelow) {
            change(-1);
        }
        break;
    default:
        if (luminance < cell.extreme) {
            cell.extreme = luminance;
        } else if (luminance - cell.extreme >= kLeastChange && cell.extreme < kDarkBelow) {
            change(+1);
        }
        break;
    }
}

FlashFigures FlashMeter::Figures() const {
    FlashFigures figures;
    figures.frames = static_cast<int>(times_.size());
    if (cells_.empty()) {
        return figures;
    }
    const std::size_t quarter = static_cast<std::size_t>(std::ceil(cells_.size() * kLargestArea));
    std::vector<std::size_t> from(cells_.size(), 0), to(cells_.size(), 0);
    std::vector<int> flashes(cells_.size());
    for (const std::uint32_t end : times_) {
        // The second that ends with this frame: changes after end - 1000, up to end.
        int over = 0;
        for (std::size_t at = 0; at < cells_.size(); ++at) {
            const auto& changes = cells_[at].changes;
            while (to[at] < changes.size() && changes[to[at]] <= end) {
                ++to[at];
            }
            while (from[at] < to[at] && changes[from[at]] + 1000 <= end) {
                ++from[at];
            }
            flashes[at] = static_cast<int>(to[at] - from[at]) / 2;
            over += flashes[at] > kMostFlashesASecond;
        }
        std::nth_element(flashes.begin(), flashes.begin() + (quarter - 1), flashes.end(),
                         std::greater<>());
        figures.flashesOverAQuarter = std::max(figures.flashesOverAQuarter, flashes[quarter - 1]);
        const double share = static_cast<double>(over) / cells_.size();
        if (share > figures.worstShare) {
            figures.worstShare = share;
            figures.worstAtMs = end;
        }
    }
    return figures;
}

} // namespace pelloria
