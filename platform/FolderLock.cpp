/*
 * Guards a folder with an exclusive flock on a descriptor of the folder itself, kept for the
 * object's life, and finds the process holding such a lock by reading /proc/locks, so that it can
 * be sent SIGURG.
 */
#include "platform/FolderLock.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace pelloria {

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

FolderLock::Result FolderLock::Take(const std::filesystem::path& folder) {
    std::error_code error;
    // The error is ignored: a folder that could not be made shows up as the open below failing.
    std::filesystem::create_directories(folder, error);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return Result::kUnavailable;
    }
    int locked = 0;
    // LOCK_NB makes a held lock answer at once instead of waiting; only an interrupted call is
    // retried.
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        // errno is read before close, which could change it.
        const bool elsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return elsewhere ? Result::kHeldElsewhere : Result::kUnavailable;
    }
    // Only a successful Take replaces the lock already held; a failed one leaves it in place.
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
    return Result::kTaken;
}

int FolderLock::HolderOf(const std::filesystem::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return 0;
    }
    // Lines such as "1: FLOCK  ADVISORY  WRITE 4242 08:01:1311 0 EOF", the
    // device's major and minor numbers in hexadecimal.
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, access, where;
        long pid = 0;
        if (!(fields >> number >> kind) || kind != "FLOCK") {
            continue;
        }
        // The fields after the kind are the advisory flag, the access mode, the holder's pid and
        // device:inode.
        if (!(fields >> advisory >> access >> pid >> where) || pid <= 0) {
            continue;
        }
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        // "08:01:1311" gives major 8, minor 1 and inode 1311, compared with the folder's own
        // device and inode.
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &inode) == 3 &&
            inode == info.st_ino && major == ::major(info.st_dev) &&
            minor == ::minor(info.st_dev)) {
            return static_cast<int>(pid);
        }
    }
    return 0;
}

bool FolderLock::ShowHolder(const std::filesystem::path& folder) {
    const int holder = HolderOf(folder);
    // The process never signals itself; kill answering 0 means the signal was sent.
    return holder > 0 && holder != ::getpid() && ::kill(holder, SIGURG) == 0;
}

} // namespace pelloria
