#pragma once

#include "game/ComputerPlayer.h"

#include <future>
#include <optional>

// A computer player thinking off the frame path: the search runs on a
// thread of its own with a snapshot of the side, and the frame only asks
// whether the answer is there.

namespace pelloria {

class ComputerThinker {
public:
    ComputerThinker(Contestant contestant, std::uint32_t seed);
    ~ComputerThinker();
    ComputerThinker(const ComputerThinker&) = delete;
    ComputerThinker& operator=(const ComputerThinker&) = delete;

    // Starts thinking about `side`; ignored while a search runs.
    void Think(const VersusSide& side);
    bool Thinking() const { return pending_.valid(); }
    // The chosen aim once the search is done, without waiting; empty before.
    std::optional<CellPoint> Answer();
    // The chosen aim, waiting for the search when it is not done; the
    // centre straight up when nothing was asked.
    CellPoint Wait();
    const ComputerPlayer& Player() const { return player_; }

private:
    ComputerPlayer player_;
    std::future<CellPoint> pending_;
};

} // namespace pelloria
