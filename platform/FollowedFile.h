#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelloria {

// Reads the lines appended to a file as it grows, as `tail -F` does: a file
// deleted or replaced under the same name is followed from its own start,
// and one cut shorter is read again from its start. A line counts once it
// has its end; a line longer than the cap is skipped whole, so that a file
// without line ends (a device, a runaway writer) costs bounded memory.
class FollowedFile {
public:
    static constexpr std::size_t kLongestLine = 4096;
    // Bytes read by one call at most, so that an endless file is read at a
    // pace and not in one go.
    static constexpr std::size_t kReadPerCall = 16384;

    explicit FollowedFile(std::filesystem::path path, std::size_t longestLine = kLongestLine);
    ~FollowedFile();
    FollowedFile(const FollowedFile&) = delete;
    FollowedFile& operator=(const FollowedFile&) = delete;

    struct Lines {
        std::vector<std::string> lines;
        int skipped = 0; // lines over the cap, left out
    };
    // The whole lines that arrived since the last call, up to kReadPerCall
    // bytes of them; none when the caller may as well wait a moment.
    Lines Read();

private:
    bool Open();
    void Close();
    // The file now under the name is another one, or shorter than what was read.
    bool Replaced() const;
    void Take(const char* bytes, std::size_t size, Lines& out);

    std::filesystem::path path_;
    std::size_t longestLine_;
    std::FILE* file_ = nullptr;
    unsigned long long device_ = 0, inode_ = 0;
    unsigned long long offset_ = 0;
    std::string pending_;
    bool skipping_ = false; // inside a line over the cap
};

} // namespace pelloria
