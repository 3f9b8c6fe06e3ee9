#pragma once

#include <string>

namespace pelloria {

// What the diagnosis report says of the machine: the platform, the desktop's
// display mode (when video is up), the processors and the memory, one line
// each.
std::string SystemDescription();

} // namespace pelloria
