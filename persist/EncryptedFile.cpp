#include "persist/EncryptedFile.h"

#include "persist/Crc32.h"
#include "persist/Des.h"
#include "platform/FileBytes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pelloria {

namespace {

const std::uint8_t* Bytes(std::string_view text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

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

std::string EncodeEncrypted(std::string_view plain, std::string_view key) {
    if (plain.size() > kMaxEncryptedTextSize) {
        return {};
    }
    const int n = static_cast<int>(plain.size());
    std::string file(static_cast<std::size_t>(n - n % 8 + 8 + 4), '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(file.data());
    const int m = DesCbcEncrypt(Bytes(plain), n, out, n + 8, key);
    const std::uint32_t crc = Crc32(Bytes(plain), plain.size());
    for (int i = 0; i < 4; ++i) {
        out[m + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    }
    return file;
}

const char* DescribeContainerStatus(ContainerStatus status) {
    switch (status) {
    case ContainerStatus::kOk: return "read";
    case ContainerStatus::kUnreadable: return "cannot be opened";
    case ContainerStatus::kTooShort: return "too short to hold a checksum";
    case ContainerStatus::kTooLarge: return "too large for a saved file";
    case ContainerStatus::kBadPadding:
        return "damaged or enciphered with another key: its last block is not valid";
    case ContainerStatus::kBadChecksum:
        return "damaged or enciphered with another key: the checksum does not match";
    }
    return "unknown";
}

ContainerStatus DecodeEncrypted(std::string_view file, std::string& plain, std::string_view key) {
    if (file.size() < 4) {
        return ContainerStatus::kTooShort;
    }
    if (file.size() > kMaxEncryptedFileSize) {
        return ContainerStatus::kTooLarge;
    }
    const int enciphered = static_cast<int>(file.size() - 4);
    std::vector<std::uint8_t> buffer(file.size() + 8);
    const int capacity = static_cast<int>(buffer.size());
    const int p = DesCbcDecrypt(Bytes(file), enciphered, buffer.data(), capacity, key);
    const int deciphered = enciphered - enciphered % 8;
    // A count above 7 in the last block is one no writer produces.
    if (p < 0 || p > capacity || p > deciphered ||
        (deciphered >= 8 && buffer[deciphered - 1] > 7)) {
        return ContainerStatus::kBadPadding;
    }
    std::uint32_t stored = 0;
    for (int i = 3; i >= 0; --i) {
        stored = (stored << 8) | Bytes(file)[enciphered + i];
    }
    if (Crc32(buffer.data(), static_cast<std::size_t>(p)) != stored) {
        return ContainerStatus::kBadChecksum;
    }
    plain.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(p));
    return ContainerStatus::kOk;
}

bool WriteEncryptedFile(const std::filesystem::path& path, std::string_view plain,
                        std::string_view key) {
    return plain.size() <= kMaxEncryptedTextSize &&
           WriteFileAtomically(path, EncodeEncrypted(plain, key));
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    std::string temporary = path.string() + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    bool written = ::fchmod(fd, 0644) == 0 && WriteAll(fd, contents) && ::fsync(fd) == 0;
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

ContainerStatus ReadEncryptedFileStatus(const std::filesystem::path& path, std::string& plain,
                                        std::string_view key) {
    std::string file;
    switch (ReadFileBytes(path, file, kMaxEncryptedFileSize)) {
    case FileRead::kUnreadable: return ContainerStatus::kUnreadable;
    case FileRead::kTooLarge: return ContainerStatus::kTooLarge;
    case FileRead::kOk: break;
    }
    return DecodeEncrypted(file, plain, key);
}

bool ReadEncryptedFile(const std::filesystem::path& path, std::string& plain,
                       std::string_view key) {
    return ReadEncryptedFileStatus(path, plain, key) == ContainerStatus::kOk;
}

} // namespace pelloria
