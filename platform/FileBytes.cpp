/*
 * Reads a whole file into a string or a byte vector through one shared template, checking the size
 * on disk first so that an oversized file is refused before any byte is read.
 */
#include "platform/FileBytes.h"

#include <fstream>
#include <iterator>

namespace pelloria {

namespace {

template <typename Bytes>
FileRead ReadInto(const std::filesystem::path& path, Bytes& bytes, std::uintmax_t maxSize) {
    std::error_code error;
    // Any error here, such as a missing path, counts as unreadable rather than as too large.
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return FileRead::kUnreadable;
    }
    if (size > maxSize) {
        return FileRead::kTooLarge;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return FileRead::kUnreadable;
    }
    // Replaces whatever the buffer held before.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets only eofbit, which ends every read; only badbit counts as
    // failure.
    return in.bad() ? FileRead::kUnreadable : FileRead::kOk;
}

} // namespace

FileRead ReadFileBytes(const std::filesystem::path& path, std::string& bytes,
                       std::uintmax_t maxSize) {
    return ReadInto(path, bytes, maxSize);
}

FileRead ReadFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                       std::uintmax_t maxSize) {
    return ReadInto(path, bytes, maxSize);
}

} // namespace pelloria
