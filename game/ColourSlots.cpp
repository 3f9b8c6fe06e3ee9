/*
 * Keeps the slot table of colours in play and the level rules that size it. Prune moves the last
 * slot in play into each slot whose colour left, so the table stays packed in its first count_
 * entries.
 */
#include "game/ColourSlots.h"

#include "persist/GameMode.h"

#include <algorithm>

namespace pelloria {

void ColourSlots::Reset(int count) {
    for (int slot = 0; slot < kSlots; ++slot) {
        slots_[slot] = slot;
    }
    count_ = count;
}

int ColourSlots::ColourOf(int slot) const {
    return slot >= 0 && slot < kSlots ? slots_[slot] : slots_[0];
}

void ColourSlots::SetColour(int slot, int colourId) {
    if (slot >= 0 && slot < kSlots) {
        slots_[slot] = colourId;
    }
}

std::vector<int> ColourSlots::InPlay() const {
    return {slots_.begin(), slots_.begin() + std::clamp(count_, 0, kSlots)};
}

int ColourSlots::LowestSlotOf(int colourId) const {
    for (int slot = 0; slot < kSlots; ++slot) {
        if (slots_[slot] == colourId) {
            return slot;
        }
    }
    return 0;
}

bool ColourSlots::Prune(const std::vector<int>& present, int keep) {
    const int before = count_;
    // The slot is not advanced after a move, because the colour moved in must be checked too.
    // Slots 0..5 with colour 2 gone leave 0, 1, 5, 3, 4.
    for (int slot = 0; slot < count_;) {
        const int colour = slots_[slot];
        if (colour != keep && std::find(present.begin(), present.end(), colour) == present.end()) {
            --count_;
            slots_[slot] = slots_[count_];
        } else {
            ++slot;
        }
    }
    return count_ != before;
}

int StartColours(int level) { return level == kEasyRide ? 4 : 6; }

// Six colours at a normal level give one row, and two colours give five.
int RowsForColours(int level, int colours) { return (level == kEasyRide ? 5 : 7) - colours; }

int ColoursRemoved(int level, int colours) { return 6 - colours - (level == kEasyRide ? 2 : 0); }

// The bonus is triangular: three colours removed give 10000·(1+2+3) = 60000.
int ColourBonus(int removed) { return removed > 0 ? 10000 * removed * (removed + 1) / 2 : 0; }

} // namespace pelloria
