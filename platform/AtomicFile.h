#pragma once

#include <filesystem>
#include <string_view>

namespace pelloria {

// Writes `bytes` to a temporary file beside `path`, flushes it and renames it
// over `path`; false, with any old file untouched, when anything fails.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files of saved files ("NAME.dat.XXXXXX") that a
// write cut short by a kill left in `folder`; nothing else is touched.
// Returns how many went.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder);

} // namespace pelloria
