#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pelloria {

// pelloria-clp: looks into, unpacks and packs sprite files. Returns the exit
// status: 0 done, 1 a file could not be read or written, 2 a usage mistake.
int RunClpTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace pelloria
