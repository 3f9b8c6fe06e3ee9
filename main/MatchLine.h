#pragma once

#include "online/VersusProtocol.h"

#include <filesystem>
#include <string>

namespace pelloria {

// The line an online match ends with, alike in the window and the headless client:
// {"online":CODE,"seed":...,"a":NAME,"b":NAME,"winner":"a","why":"cleared",...}.
std::string MatchLine(const online::MatchStart& start, const online::MatchEnd& end);

// Prints the line and appends it to `statdump` (when not empty); false when it could not be
// written there.
bool TellMatchLine(const std::string& line, const std::filesystem::path& statdump);

} // namespace pelloria
