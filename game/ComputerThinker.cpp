#include "game/ComputerThinker.h"

namespace pelloria {

ComputerThinker::ComputerThinker(Contestant contestant, std::uint32_t seed)
    : player_(contestant, seed) {}

ComputerThinker::~ComputerThinker() {
    if (pending_.valid()) {
        pending_.wait(); // the search uses this player
    }
}

void ComputerThinker::Think(const VersusSide& side) {
    if (pending_.valid()) {
        return;
    }
    // The thread works on its own copy; the side goes on changing meanwhile.
    pending_ = std::async(std::launch::async,
                          [this, snapshot = VersusSide(side)] { return player_.Choose(snapshot); });
}

std::optional<CellPoint> ComputerThinker::Answer() {
    if (!pending_.valid() ||
        pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return std::nullopt;
    }
    return pending_.get();
}

CellPoint ComputerThinker::Wait() { return pending_.valid() ? pending_.get() : AimAt(90.0); }

} // namespace pelloria
