#pragma once

#include <string>

namespace pelloria {

// The lines a report opens with: the system, the platform, the desktop's
// screen (once video is up), processors, memory and page size.
std::string SystemDescription();

} // namespace pelloria
