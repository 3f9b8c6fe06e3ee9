#pragma once

#include "server/Pages.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// The players' online wins and losses as the Versus page counts them, kept at hand for the
// quick-match queue: counted from the kept records now and then, and as each match here ends.

namespace pelloria::results {

class VersusTally {
public:
    void Replace(const std::vector<VersusStanding>& standings);
    // A match has ended: `winner` won it, the others lost.
    void Count(const std::vector<std::string>& players, int winner);
    // QuickRating of `player`'s record; a newcomer's for one never seen.
    double Rating(const std::string& player) const;

private:
    std::map<std::string, std::pair<int, int>> counts_; // won, lost
};

} // namespace pelloria::results
