#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pelloria {

// pelloria-levels: checks, makes and imports puzzle level packs. Returns the
// exit status: 0 done, 1 a level failed its check, 2 the command line was
// wrong or a file could not be read or written.
int RunLevelsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace pelloria
