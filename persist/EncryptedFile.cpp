/*
 * Wraps text in the saved-file container: the text enciphered with DES in CBC mode under the given
 * key, followed by a 4-byte CRC-32 of the plain text, low byte first. Writing goes through
 * WriteFileAtomically. Reading loads at most kMaxEncryptedFileSize bytes, deciphers them, checks
 * the last block's count byte and the checksum, and reports the outcome as a ContainerStatus,
 * which DescribeContainerStatus turns into text.
 */
#include "persist/EncryptedFile.h"

#include "platform/AtomicFile.h"
#include "platform/Crc32.h"
#include "platform/Des.h"
#include "platform/FileBytes.h"

#include <vector>

namespace pelloria {

namespace {

const std::uint8_t* Bytes(std::string_view text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

} // namespace

std::string EncodeEncrypted(std::string_view plain, std::string_view key) {
    // An oversized text gives an empty string, which is why WriteEncryptedFile checks the size
    // itself.
    if (plain.size() > kMaxEncryptedTextSize) {
        return {};
    }
    const int n = static_cast<int>(plain.size());
    // Room for the cipher text rounded up to the next multiple of 8, with a whole extra block when
    // n already is one, plus the checksum: 13 bytes give 16 + 4, and 16 bytes give 24 + 4.
    std::string file(static_cast<std::size_t>(n - n % 8 + 8 + 4), '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(file.data());
    const int m = DesCbcEncrypt(Bytes(plain), n, out, n + 8, key);
    const std::uint32_t crc = Crc32(Bytes(plain), plain.size());
    // The checksum follows the m bytes the cipher reports, low byte first, which is the order
    // DecodeEncrypted reads it in.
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
    // Reached only for a value outside the enumeration.
    return "unknown";
}

ContainerStatus DecodeEncrypted(std::string_view file, std::string& plain, std::string_view key) {
    // Anything shorter cannot hold the checksum trailer.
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
    // Only whole 8-byte blocks count; for example, a 20-byte file leaves 16 enciphered bytes,
    // which make two blocks.
    const int deciphered = enciphered - enciphered % 8;
    // A count above 7 in the last block is one no writer produces.
    if (p < 0 || p > capacity || p > deciphered ||
        (deciphered >= 8 && buffer[deciphered - 1] > 7)) {
        return ContainerStatus::kBadPadding;
    }
    std::uint32_t stored = 0;
    for (int i = 3; i >= 0; --i) {
        // The checksum is rebuilt from its low byte first, mirroring EncodeEncrypted.
        stored = (stored << 8) | Bytes(file)[enciphered + i];
    }
    if (Crc32(buffer.data(), static_cast<std::size_t>(p)) != stored) {
        return ContainerStatus::kBadChecksum;
    }
    // plain is changed only here, so every failure leaves the caller's string as it was.
    plain.assign(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(p));
    return ContainerStatus::kOk;
}

bool WriteEncryptedFile(const std::filesystem::path& path, std::string_view plain,
                        std::string_view key) {
    // The size check comes first because EncodeEncrypted returns an empty string for an oversized
    // text, and that empty string would otherwise be written in place of the file.
    return plain.size() <= kMaxEncryptedTextSize &&
           WriteFileAtomically(path, EncodeEncrypted(plain, key));
}

ContainerStatus ReadEncryptedFileStatus(const std::filesystem::path& path, std::string& plain,
                                        std::string_view key) {
    std::string file;
    // Reads are capped at the same size DecodeEncrypted accepts, and each FileRead outcome maps to
    // one status.
    switch (ReadFileBytes(path, file, kMaxEncryptedFileSize)) {
    case FileRead::kUnreadable: return ContainerStatus::kUnreadable;
    case FileRead::kTooLarge: return ContainerStatus::kTooLarge;
    case FileRead::kOk: break;
    }
    return DecodeEncrypted(file, plain, key);
}

bool ReadEncryptedFile(const std::filesystem::path& path, std::string& plain,
                       std::string_view key) {
    // Reduces the status to success or failure, for callers that need no reason.
    return ReadEncryptedFileStatus(path, plain, key) == ContainerStatus::kOk;
}

} // namespace pelloria
