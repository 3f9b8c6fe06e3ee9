/*
 * Follows a growing file. Read pulls at most kReadPerCall bytes, and Take splits them into whole
 * lines, keeping an unfinished line in pending_ and an over-long one in skipping_ across calls.
 * When no more data comes, Replaced compares device, inode and size to decide whether to close, so
 * that the next Read reopens the file from its start.
 */
#include "platform/FollowedFile.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace pelloria {

FollowedFile::FollowedFile(std::filesystem::path path, std::size_t longestLine)
    : path_(std::move(path)), longestLine_(longestLine) {}

FollowedFile::~FollowedFile() { Close(); }

bool FollowedFile::Open() {
    file_ = std::fopen(path_.c_str(), "rb");
    if (!file_) {
        return false;
    }
    struct stat status {};
    // The identity that Replaced compares against; if fstat fails, the old values stay.
    if (::fstat(fileno(file_), &status) == 0) {
        device_ = status.st_dev;
        inode_ = status.st_ino;
    }
    // offset_ counts the bytes read since opening, so that a file now smaller than this can be
    // told to have been cut.
    offset_ = 0;
    pending_.clear();
    skipping_ = false;
    return true;
}

void FollowedFile::Close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool FollowedFile::Replaced() const {
    struct stat status {};
    if (::stat(path_.c_str(), &status) != 0) {
        return true; // deleted: the next file of the name is another one
    }
    // Size is compared only for regular files; pipes and devices report no meaningful size.
    const bool regular = S_ISREG(status.st_mode);
    return status.st_dev != device_ || status.st_ino != inode_ ||
           (regular && static_cast<unsigned long long>(status.st_size) < offset_);
}

void FollowedFile::Take(const char* bytes, std::size_t size, Lines& out) {
    for (std::size_t at = 0; at < size;) {
        const char* end = static_cast<const char*>(std::memchr(bytes + at, '\n', size - at));
        const std::size_t length = end ? static_cast<std::size_t>(end - (bytes + at)) : size - at;
        if (!skipping_) {
            // Appends no more than one byte past the cap, enough to know the line is too long:
            // with a cap of 4096, pending at 4000 and 200 new bytes, 97 are added, giving 4097 and
            // a skip.
            pending_.append(bytes + at, std::min(length, longestLine_ + 1 - pending_.size()));
            if (pending_.size() > longestLine_) {
                pending_.clear();
                skipping_ = true;
                ++out.skipped;
            }
        }
        // length excludes the newline, which is stepped over below.
        at += length;
        if (end) {
            // A skipped line was already counted when skipping began; its end only resets the
            // state.
            if (!skipping_) {
                out.lines.push_back(std::move(pending_));
            }
            pending_.clear();
            skipping_ = false;
            ++at;
        }
    }
}

FollowedFile::Lines FollowedFile::Read() {
    Lines out;
    if (!file_ && !Open()) {
        return out;
    }
    char chunk[4096];
    std::size_t budget = kReadPerCall;
    while (budget > 0) {
        // got is 0 both at the current end of the file and on an error.
        const std::size_t got = std::fread(chunk, 1, std::min(sizeof chunk, budget), file_);
        if (got == 0) {
            // Clears the end-of-file flag, so that later reads see bytes appended since.
            std::clearerr(file_);
            if (Replaced()) {
                Close(); // the new file, if any, from its start at the next call
            }
            break;
        }
        offset_ += got;
        budget -= got;
        Take(chunk, got, out);
    }
    return out;
}

} // namespace pelloria
