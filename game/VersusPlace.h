#pragma once

#include <string>

namespace pelloria {

// One player's line of the table that ends a match of more than two, as the server sends it
// and the result window shows it.
struct VersusPlace {
    int place = 0;
    int side = 0;
    std::string name;
    int shots = 0;
    int sent = 0;
    int received = 0;
    bool operator==(const VersusPlace&) const = default;
};

} // namespace pelloria
