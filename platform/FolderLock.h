#pragma once

#include <filesystem>

namespace pelloria {

// An exclusive lock on a folder, held while the object lives (and let go by
// the system when the process ends, however it ends). Two copies of the
// game on one save folder would overwrite each other's files.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result { kTaken, kHeldElsewhere, kUnavailable };
    // Creates `folder` when missing and locks it. kUnavailable when the
    // folder cannot be made or opened (nothing to guard then).
    Result Take(const std::filesystem::path& folder);

    // The process holding the lock on `folder` (as the system's lock table
    // says), or 0 when none is found.
    static int HolderOf(const std::filesystem::path& folder);
    // Asks the game holding the lock on `folder` to bring its window back
    // (SIGURG, which it catches and anything else ignores); false when no
    // holder was found or it could not be told.
    static bool ShowHolder(const std::filesystem::path& folder);

private:
    int fd_ = -1;
};

} // namespace pelloria
