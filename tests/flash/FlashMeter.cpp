/*
 * Counts flashes in a run of frames, cell by cell. Add measures each frame's cell luminance. The
 * first frame only seeds each cell; later frames go through Follow, which notes the time of every
 * large enough reversal that involves a dark side. Figures slides a one-second window over the
 * frame times and counts pairs of reversals per cell within it. Frames must arrive in time order,
 * and the first frame fixes the number of cells.
 */
#include "flash/FlashMeter.h"

#include <algorithm>
#include <cmath>

namespace pelloria {

void FlashMeter::Add(const RgbaImage& frame, std::uint32_t ms) {
    // The stride is width x 4 bytes, and cells are measured at the meter's own size.
    Add(CellLuminance(frame.pixels.data(), frame.width, frame.height, frame.width * 4, {},
                      cellSize_),
        ms);
}

void FlashMeter::Add(const LuminanceCells& frame, std::uint32_t ms) {
    // Later frames of another size are compared only over the cells they share with the first.
    if (cells_.empty()) {
        cells_.resize(frame.values.size());
    }
    // This is read before the time is pushed, so only the very first frame seeds the cells instead
    // of counting changes.
    const bool first = times_.empty();
    for (std::size_t at = 0; at < cells_.size() && at < frame.values.size(); ++at) {
        const double luminance = frame.values[at];
        if (first) {
            cells_[at].low = cells_[at].high = cells_[at].extreme = luminance;
        } else {
            Follow(cells_[at], luminance, ms);
        }
    }
    times_.push_back(ms);
}

void FlashMeter::Follow(Cell& cell, double luminance, std::uint32_t ms) {
    // A reversal sets the new direction, restarts the extreme from this luminance and notes the
    // time.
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
        // For example, with a low of 0.05 a luminance of 0.9 rises 0.85 from a dark low, so the
        // first change is brighter.
        if (luminance - cell.low >= kLeastChange && cell.low < kDarkBelow) {
            change(+1);
        } else if (cell.high - luminance >= kLeastChange && luminance < kDarkBelow) {
            change(-1);
        }
        break;
    // While brightening, the extreme follows the highest value. From an extreme of 0.9, a value of
    // 0.85 changes nothing, but 0.7 drops 0.2 below 0.8 and turns the cell darker.
    case +1:
        if (luminance > cell.extreme) {
            cell.extreme = luminance;
        } else if (cell.extreme - luminance >= kLeastChange && luminance < kDarkBelow) {
            change(-1);
        }
        break;
    // This mirrors brightening: the extreme follows the lowest value, and a rise of 0.1 counts
    // only if that low is below 0.8.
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
    // The quarter is rounded up: 10 cells give ceil(2.5) = 3.
    const std::size_t quarter = static_cast<std::size_t>(std::ceil(cells_.size() * kLargestArea));
    // Frame times and change times only grow, so each cell's window edges only move forward across
    // all the frames.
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
            // The window is (end - 1000, end]: a change exactly 1000 ms before the end has already
            // left it.
            while (from[at] < to[at] && changes[from[at]] + 1000 <= end) {
                ++from[at];
            }
            // Two reversals make one flash, so 7 changes in a second count as 3.
            flashes[at] = static_cast<int>(to[at] - from[at]) / 2;
            over += flashes[at] > kMostFlashesASecond;
        }
        // This moves the quarter-th largest count to index quarter - 1, the count that at least a
        // quarter of the cells reached. The reordering does no harm because every entry is
        // rewritten on the next frame.
        std::nth_element(flashes.begin(), flashes.begin() + (quarter - 1), flashes.end(),
                         std::greater<>());
        figures.flashesOverAQuarter = std::max(figures.flashesOverAQuarter, flashes[quarter - 1]);
        const double share = static_cast<double>(over) / cells_.size();
        // Because the test is strict, the first second to reach the worst share keeps its time.
        if (share > figures.worstShare) {
            figures.worstShare = share;
            figures.worstAtMs = end;
        }
    }
    return figures;
}

} // namespace pelloria
