#pragma once

#include "game/OnlineVersusLink.h"

#include <filesystem>
#include <memory>
#include <string>

namespace pelloria {

// The game window's connection to an online Versus match: `url` the server's Versus channel
// or the result server's address, `match` "new" (a match of `players`), "quick" or a code. Null,
// and `problem` set, when the address is none. With PELLORIA_ONLINE_AIM=easy|novice|expert|master
// (for tests that cannot aim like a person) that computer strength aims for the window's player.
// The code of a new match and the match's line at its end are printed, the line also appended to
// `statdump` when it is not empty; the match's record is kept in `saveFolder` (KeepMatchRecord)
// when it is not empty.
std::shared_ptr<OnlineVersusLink> ConnectOnline(const std::string& url, const std::string& match,
                                                const std::string& player,
                                                const std::filesystem::path& statdump,
                                                std::string& problem, int players = 2,
                                                const std::filesystem::path& saveFolder = {});

} // namespace pelloria
