#pragma once

#include <cstdint>
#include <vector>

// A Versus side as plain numbers: what is saved of a match, and what an
// online match tells its clients. No board code, so that the server and the
// online messages can hold it.

namespace pelloria {

// Where one attacking ball arrived.
struct ArrivedBall {
    int cell = 0;
    int colour = 0;
};

// Everything a side is, for saving a match and resuming it. Cells and balls
// hold a colour id, or -1 for none.
struct VersusSideState {
    std::vector<int> cells;
    std::vector<int> colours;
    int launcher = -1;
    int waiting = -1;
    int missesLeft = 0;
    int missesAllowed = 0;
    int shots = 0;
    int sent = 0;
    int received = 0;
    int pending = 0;
    std::uint32_t ballRandom = 1;
    std::uint32_t rowRandom = 1;
    bool operator==(const VersusSideState&) const = default;
};

} // namespace pelloria
