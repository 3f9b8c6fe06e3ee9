#pragma once

#include "online/VersusProtocol.h"

#include <filesystem>
#include <optional>
#include <string>

namespace pelloria {

// Prints the line an online match ended with (online::MatchLine), and where the server keeps
// its record when it said so, alike in the window and the headless client; appends the line to
// `statdump` (when not empty). False when it could not be written there.
bool TellMatchLine(const online::MatchStart& start, const online::MatchEnd& end,
                   const std::filesystem::path& statdump);

// Keeps the record the server sent with the match's end in `saveFolder` as
// "VersusOnline_PLAYER_YYYYMMDD-HHMMSS_CODE.json" (UTC; without the player's name when it is no
// plain file-name part), the same text the server keeps and serves, and prints where. A record that
// is not the match's, or does not replay to the end the server told, is refused and not kept. The
// file written, or nothing (said on standard error).
std::optional<std::filesystem::path> KeepMatchRecord(const std::filesystem::path& saveFolder,
                                                     const std::string& player,
                                                     const online::MatchStart& start,
                                                     const online::MatchEnd& end,
                                                     const std::string& record);

} // namespace pelloria
