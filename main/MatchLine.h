#pragma once

#include "online/VersusProtocol.h"

#include <filesystem>
#include <string>

namespace pelloria {

// Prints the line an online match ended with (online::MatchLine), and where the server keeps
// its record when it said so, alike in the window and the headless client; appends the line to
// `statdump` (when not empty). False when it could not be written there.
bool TellMatchLine(const online::MatchStart& start, const online::MatchEnd& end,
                   const std::filesystem::path& statdump);

} // namespace pelloria
