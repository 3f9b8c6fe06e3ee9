#pragma once

// Strategy's miss rule, for the game's board and for each side of a Versus
// match: every shot that bursts nothing uses up one miss; when none is left,
// rows come down and the next cycle allows one miss fewer, refilled from the
// colours in play once it would allow none.

namespace pelloria {

// The misses a board starts with at `level`: 6 on "Easy Ride", else 8 - 2 * level.
int StartingMisses(int level);
// The misses allowed once a cycle would allow none, `colours` being in play.
int RefilledMisses(int level, int colours);

// Arcade's cycle after the row timer has brought rows: one miss fewer is
// allowed, refilled from the colours in play once it would allow none. Two
// below Strategy's refill (but on Easy Ride); it stays apart from Strategy's
// rule: every Arcade score in the table was made with it. The live game and
// its replay both end the cycle here, so that they agree on the misses left.
void EndArcadeCycle(int& left, int& allowed, int level, int colours);

// A shot that burst nothing. `addRows` brings the rows down when the misses
// run out; `colours` answers the colours in play after that.
template <typename AddRows, typename Colours>
void CountMiss(int& left, int& allowed, int level, AddRows addRows, Colours colours) {
    if (--left > 0) {
        return;
    }
    addRows();
    if (--allowed < 1) {
        allowed = RefilledMisses(level, colours());
    }
    left = allowed;
}

} // namespace pelloria
