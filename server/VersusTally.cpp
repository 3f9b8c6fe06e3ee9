#include "server/VersusTally.h"

#include "server/QuickPairing.h"

namespace pelloria::results {

void VersusTally::Replace(const std::vector<VersusStanding>& standings) {
    counts_.clear();
    for (const VersusStanding& each : standings) {
        counts_[each.name] = {each.won, each.lost};
    }
}

void VersusTally::Count(const std::vector<std::string>& players, int winner) {
    for (int side = 0; side < static_cast<int>(players.size()); ++side) {
        auto& [won, lost] = counts_[players[side]];
        (side == winner ? won : lost) += 1;
    }
}

double VersusTally::Rating(const std::string& player) const {
    const auto found = counts_.find(player);
    return found == counts_.end() ? QuickRating(0, 0)
                                  : QuickRating(found->second.first, found->second.second);
}

} // namespace pelloria::results
