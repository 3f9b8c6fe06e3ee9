#pragma once

#include <array>
#include <vector>

namespace pelloria {

// The colours in play, by slot: slot k holds a colour id, and the first
// Count() slots are in play. A colour that leaves the board leaves play: the
// last slot in play moves into its place and keeps its copy, so that slot k
// still holds colour k for every colour in play (the next ball's choice by
// colour id relies on that), and two boards that lose the same colours draw
// the same balls from the same numbers.
class ColourSlots {
public:
    static constexpr int kSlots = 7;

    // Every slot holding its own colour, `count` of them in play.
    void Reset(int count);
    int Count() const { return count_; }
    void SetCount(int count) { count_ = count; }
    // The colour id of `slot`; slot 0's for a slot out of range.
    int ColourOf(int slot) const;
    void SetColour(int slot, int colourId);
    // The colour ids in play, in slot order.
    std::vector<int> InPlay() const;
    // The lowest slot holding `colourId`, 0 when none does.
    int LowestSlotOf(int colourId) const;
    // Takes out of play every colour that is neither in `present` (the
    // colours on the board) nor `keep` (the waiting ball's); true when any left.
    bool Prune(const std::vector<int>& present, int keep);

private:
    std::array<int, kSlots> slots_{0, 1, 2, 3, 4, 5, 6};
    int count_ = 0;
};

// The colours a board starts with at `level`: four on "Easy Ride", else six.
int StartColours(int level);
// The rows that come down when a board's misses or its colours run out:
// fewer colours in play, more rows.
int RowsForColours(int level, int colours);
// Colours cleared from the board, `colours` being in play (Easy Ride's two
// it never had are not removed ones).
int ColoursRemoved(int level, int colours);
// Each colour cleared is worth 10000 more than the one before: the last
// colours are the hard ones. Every score in the table was earned so.
int ColourBonus(int removed);

} // namespace pelloria
