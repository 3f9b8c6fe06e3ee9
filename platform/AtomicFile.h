#pragma once

#include <filesystem>
#include <string_view>

namespace pelloria {

// Writes `bytes` to a temporary file beside `path`, flushes it and renames it
// over `path`; false, with any old file untouched, when anything fails.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace pelloria
