#pragma once

#include "game/ComputerPlayer.h"

#include <filesystem>
#include <optional>
#include <string>

namespace pelloria {

struct OnlineRun {
    std::string url;   // the server's Versus channel, or the result server's address
    std::string match; // "new", "quick" or a code
    Contestant as = Contestant::kExpert;
    std::string player;
    std::optional<std::filesystem::path> statdump;
    int players = 2; // with "new": how many play the match
    // Where the match's record is kept at its end (KeepMatchRecord); not kept when empty.
    std::optional<std::filesystem::path> saveFolder;
};

// Plays one online Versus match through the result server, the computer
// strength `as` aiming for the player: with "new" the match's code is the
// first line printed, and the match starts once `players` have joined. The match's line goes to
// standard output and the statistics file. 0 when the match was played to its end, 1 when it could
// not be (no server, no such match, the connection lost for good).
int PlayOnline(const OnlineRun& run);

} // namespace pelloria
