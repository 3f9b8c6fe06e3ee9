/*
 * Encodes, decodes and replays a journal of file writes. Each entry names a file beside the
 * journal, an optional backup name and the file's new bytes. The layout is "PLJ1", an entry count,
 * then three length-prefixed texts per entry, with every word in 32-bit little-endian, closed by a
 * CRC-32 of everything before it. CompleteJournal decodes a journal left behind and writes each
 * entry through ReplaceFile. It removes the journal only when all writes succeed, and renames an
 * undecodable one to .damaged without writing anything.
 */
#include "platform/WriteJournal.h"

#include "platform/AtomicFile.h"
#include "platform/Crc32.h"
#include "platform/FileBytes.h"
#include "platform/Log.h"

#include <cstdint>
#include <unistd.h>

namespace pelloria {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "PLJ1";
// Far above the players' files together; a larger "journal" is no journal of ours.
constexpr std::uintmax_t kLargestJournal = 64u << 20;
// A larger count is refused before the vector is sized, so a corrupt count cannot allocate much.
constexpr std::size_t kMostEntries = 16;

// Little-endian: 0x01020304 goes out as bytes 04 03 02 01.
void PutWord(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

void PutText(std::string& out, std::string_view text) {
    PutWord(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

std::uint32_t Checksum(std::string_view bytes) {
    return Crc32(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    // Fails without consuming anything when fewer than four bytes remain.
    bool Word(std::uint32_t& value) {
        if (rest_.size() < 4) {
            return false;
        }
        value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
        }
        rest_.remove_prefix(4);
        return true;
    }
    bool Text(std::string& text) {
        std::uint32_t size = 0;
        // A length beyond the remaining bytes fails rather than reading past the end.
        if (!Word(size) || size > rest_.size()) {
            return false;
        }
        text.assign(rest_.substr(0, size));
        rest_.remove_prefix(size);
        return true;
    }
    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// Only files beside the journal: a journal never names a path elsewhere.
bool IsPlainName(std::string_view name) {
    // The two-character view also catches an embedded NUL, which a plain "/\0" literal would cut
    // off.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

} // namespace

// Example: one entry with name "a", no backup and bytes "xy" takes 4 + 4 + 5 + 4 + 6 + 4 = 27
// bytes.
std::string EncodeJournal(const std::vector<JournalEntry>& entries) {
    std::string out(kMagic);
    PutWord(out, static_cast<std::uint32_t>(entries.size()));
    for (const JournalEntry& entry : entries) {
        PutText(out, entry.name);
        PutText(out, entry.backup);
        PutText(out, entry.bytes);
    }
    PutWord(out, Checksum(out));
    return out;
}

std::optional<std::vector<JournalEntry>> DecodeJournal(std::string_view bytes) {
    // Twelve bytes are the least: magic, count and checksum, which is exactly a journal of zero
    // entries.
    if (bytes.size() < kMagic.size() + 8 || !bytes.starts_with(kMagic)) {
        return std::nullopt;
    }
    // The checksum covers the magic through the last entry; the final four bytes hold the stored
    // CRC.
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    std::uint32_t stored = 0;
    Reader tail(bytes.substr(body.size()));
    if (!tail.Word(stored) || stored != Checksum(body)) {
        return std::nullopt;
    }
    Reader reader(body.substr(kMagic.size()));
    std::uint32_t count = 0;
    if (!reader.Word(count) || count > kMostEntries) {
        return std::nullopt;
    }
    std::vector<JournalEntry> entries(count);
    for (JournalEntry& entry : entries) {
        if (!reader.Text(entry.name) || !reader.Text(entry.backup) || !reader.Text(entry.bytes) ||
            !IsPlainName(entry.name) || (!entry.backup.empty() && !IsPlainName(entry.backup)) ||
            entry.backup == entry.name) {
            return std::nullopt;
        }
    }
    // Bytes left after the counted entries make the journal invalid.
    if (!reader.AtEnd()) {
        return std::nullopt;
    }
    return entries;
}

bool ReplaceFile(const fs::path& path, std::string_view bytes, const fs::path& backup) {
    if (!backup.empty()) {
        // The file being replaced is the last good one: it stays as the backup.
        ::unlink(backup.c_str());
        ::link(path.c_str(), backup.c_str());
    }
    return WriteFileAtomically(path, bytes);
}

JournalOutcome CompleteJournal(const fs::path& journal) {
    std::string bytes;
    const FileRead read = ReadFileBytes(journal, bytes, kLargestJournal);
    std::error_code error;
    // Only a missing journal counts as none; one that exists but cannot be read, or is too large,
    // is treated as damaged.
    if (read == FileRead::kUnreadable && !fs::exists(journal, error)) {
        return JournalOutcome::kNone;
    }
    const std::optional<std::vector<JournalEntry>> entries =
        read == FileRead::kOk ? DecodeJournal(bytes) : std::nullopt;
    if (!entries) {
        fs::path kept = journal;
        kept += ".damaged";
        fs::rename(journal, kept, error);
        Log("persist", LogLevel::kWarning,
            journal.string() + " is no journal of saved files; kept as " + kept.string() +
                ", nothing was written from it");
        return JournalOutcome::kDamaged;
    }
    const fs::path folder = journal.parent_path();
    bool complete = true;
    for (const JournalEntry& entry : *entries) {
        // The call comes before && so every entry is still written after an earlier failure.
        complete = ReplaceFile(folder / entry.name, entry.bytes,
                               entry.backup.empty() ? fs::path() : folder / entry.backup) &&
                   complete;
    }
    // The journal stays in place, so a later call writes all its entries again.
    if (!complete) {
        Log("persist", LogLevel::kWarning,
            "the saved files of " + journal.string() + " could not all be written");
        return JournalOutcome::kFailed;
    }
    fs::remove(journal, error);
    Log("persist", LogLevel::kInfo, "finished the saved files left half written by the last run");
    return JournalOutcome::kCompleted;
}

} // namespace pelloria
