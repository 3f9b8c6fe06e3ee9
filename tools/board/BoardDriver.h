#pragma once

#include <iosfwd>

namespace pelloria {

// pelloria-board: runs board commands read from `in`, one per line, and
// answers on `out`. A bad command answers a line "error: ..." and the driver
// goes on. Returns the exit status.
int RunBoardDriver(std::istream& in, std::ostream& out);

extern const char* const kBoardDriverHelp;

} // namespace pelloria
