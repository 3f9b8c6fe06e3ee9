#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The enciphered file container of the players' files: the DES-CBC blocks of
// the plain text followed by its CRC-32, least significant byte first.

namespace pelloria {

// The key of the options files and the player database. It keeps nothing
// secret, being in every copy of the game; it stays so that the files players
// already have still read.
inline constexpr std::string_view kOptionsKey = "OptStore";

// Files larger than this are refused unread; no file of the game comes close.
inline constexpr std::uintmax_t kMaxEncryptedFileSize = 64u << 20;
// The longest plain text whose file stays within that limit.
inline constexpr std::size_t kMaxEncryptedTextSize = kMaxEncryptedFileSize - 16;

// Writes `plain` enciphered to `path`. The bytes go to a temporary file in the
// same folder that replaces the old file only once it is complete and flushed,
// so a failed write answers false and leaves any old file as it was. A text
// longer than kMaxEncryptedTextSize is refused: the reader would refuse it.
bool WriteEncryptedFile(const std::filesystem::path& path, std::string_view plain,
                        std::string_view key);

// Why a read failed, for the tools that tell people.
enum class ContainerStatus { kOk, kUnreadable, kTooShort, kTooLarge, kBadPadding, kBadChecksum };
const char* DescribeContainerStatus(ContainerStatus status);

// Reads and deciphers `path`; true when its checksum matches. `plain` is only
// changed on success.
bool ReadEncryptedFile(const std::filesystem::path& path, std::string& plain, std::string_view key);
ContainerStatus ReadEncryptedFileStatus(const std::filesystem::path& path, std::string& plain,
                                        std::string_view key);

// The same for bytes already in memory (the file's whole contents).
ContainerStatus DecodeEncrypted(std::string_view file, std::string& plain, std::string_view key);

// The contents a file written by WriteEncryptedFile holds; empty for a text
// over kMaxEncryptedTextSize.
std::string EncodeEncrypted(std::string_view plain, std::string_view key);

} // namespace pelloria
