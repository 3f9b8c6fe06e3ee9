#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pelloria {

// pelloria-save: looks into and repairs the game's enciphered saved files.
// Returns the exit status: 0 done, 1 the file could not be read or parsed,
// 2 the command line was wrong.
int RunSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);

} // namespace pelloria
