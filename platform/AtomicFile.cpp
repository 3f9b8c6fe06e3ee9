/*
 * Writes a file through a temporary beside it that is flushed and renamed over the target, and
 * removes temporaries such writes left behind. WriteFileAtomically gets its temporary from
 * mkstemp, so the temporary's name is the path plus a dot and six random letters or digits.
 * IsLeftoverTemporary recognises exactly that pattern for files ending in ".dat", and
 * RemoveLeftoverTemporaries deletes only regular files matching it.
 */
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace pelloria {

namespace {

// write may store fewer bytes than asked, so the loop resumes after what went out; EINTR retries,
// and a zero count fails so the loop cannot spin forever.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes a rename inside `folder` survive a power cut.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    std::string temporary = path.string() + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    // mkstemp creates the file readable only by its owner, hence fchmod; fsync comes before the
    // rename so the new name never points at bytes not yet on disk.
    bool written = ::fchmod(fd, 0644) == 0 && WriteAll(fd, contents) && ::fsync(fd) == 0;
    // close runs even after a failure so the descriptor never leaks, and its own error also fails
    // the write.
    written = (::close(fd) == 0) && written;
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

namespace {

// "NAME.dat." and six of mkstemp's letters and digits: what a write of ours
// leaves when it is killed before its rename.
bool IsLeftoverTemporary(const std::string& name) {
    constexpr std::string_view kSuffix = ".dat.";
    constexpr std::size_t kRandomLetters = 6;
    // For example, "a.dat.Ab12Cd" is 12 characters, more than 11, so at least one character must
    // precede ".dat.".
    if (name.size() <= kSuffix.size() + kRandomLetters) {
        return false;
    }
    const std::size_t random = name.size() - kRandomLetters;
    return name.compare(random - kSuffix.size(), kSuffix.size(), kSuffix) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(random), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

int RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code error;
    // When the folder cannot be opened, the error form yields an empty iteration and 0 is
    // returned.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code entryError;
        if (entry.is_regular_file(entryError) && !entry.is_symlink(entryError) &&
            IsLeftoverTemporary(entry.path().filename().string()) &&
            std::filesystem::remove(entry.path(), entryError)) {
            ++removed;
        }
    }
    return removed;
}

} // namespace pelloria
