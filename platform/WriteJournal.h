#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files that must change together (a result and the end of the game it
// belongs to) are first written whole into one journal file beside them.
// Once the journal is on the disk the change has happened: the files are
// then replaced one by one and the journal removed. A kill in between
// leaves the journal, and the next start finishes the change from it.

namespace pelloria {

struct JournalEntry {
    std::string name;   // a plain file name in the journal's folder
    std::string bytes;  // the file's new contents
    std::string backup; // where the replaced file stays (a plain name), or empty
    bool operator==(const JournalEntry&) const = default;
};

std::string EncodeJournal(const std::vector<JournalEntry>& entries);
// Nothing for bytes that are no whole journal of plain names.
std::optional<std::vector<JournalEntry>> DecodeJournal(std::string_view bytes);

// Keeps `path`'s current file under `backup` (a hard link), then replaces it
// atomically with `bytes`.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                 const std::filesystem::path& backup);

enum class JournalOutcome {
    kNone,      // no journal: nothing was left half done
    kCompleted, // a change cut short was finished
    kFailed,    // it could not be finished now; the journal stays for the next start
    kDamaged,   // not a journal; kept as JOURNAL.damaged, nothing written
};

// Finishes the change a journal left behind, at the start of a run.
JournalOutcome CompleteJournal(const std::filesystem::path& journal);

} // namespace pelloria
