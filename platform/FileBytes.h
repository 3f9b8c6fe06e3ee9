#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace pelloria {

enum class FileRead { kOk, kUnreadable, kTooLarge };

// Reads a whole file. One larger than `maxSize` is refused unread.
FileRead ReadFileBytes(const std::filesystem::path& path, std::string& bytes,
                       std::uintmax_t maxSize = std::numeric_limits<std::uintmax_t>::max());
FileRead ReadFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                       std::uintmax_t maxSize = std::numeric_limits<std::uintmax_t>::max());

} // namespace pelloria
