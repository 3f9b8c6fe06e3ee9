#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Where the submitted results are kept: one small interface, an embedded and a served database.

namespace pelloria::results {

struct ResultRow {
    std::int64_t received = 0; // seconds since 1970, UTC
    int category = 0;
    std::int64_t value = 0;
    std::string name;
    std::string sender;        // a keyed hash of the sender's address, never the address
    bool hasRecording = false; // as Best reads it: the game's recording is kept with the row
};

// A row on its way in, with the recording the server replayed to check it (empty for a result
// that came without one).
struct PendingResult {
    ResultRow row;
    std::string recording;
};

// What became of a result: whether its row is new (false when its list held the same name and
// value already, whose first recording stays), and its rank and its list's rows just after its
// group went in.
struct AddedResult {
    bool isNew = false;
    int rank = 0;
    int total = 0;
    bool operator==(const AddedResult&) const = default;
};

// The database cannot be reached just now (silent, gone, or its file removed); worth trying again
// later, unlike a plain failure.
class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ResultStore {
public:
    virtual ~ResultStore() = default;

    // Stores the rows and their recordings in one transaction, all of them or none (it throws
    // then), and says what became of each.
    virtual std::vector<AddedResult> AddAll(const std::vector<PendingResult>& results) = 0;
    // One row without a recording; true when it is new.
    bool Add(const ResultRow& row);

    // The recording kept with the row of that list, name and value; empty when none is.
    virtual std::string RecordingOf(int category, const std::string& name, std::int64_t value) = 0;

    // 1 + the rows of the category that are strictly better than the value.
    virtual int RankOf(int category, std::int64_t value) = 0;

    // Both of the above at once, as the page of a sent result shows them: {rank, total}.
    virtual std::pair<int, int> RankAndCount(int category, std::int64_t value) {
        return {RankOf(category, value), Count(category)};
    }

    // The best rows of the category, the earlier of two equal ones first.
    virtual std::vector<ResultRow> Best(int category, int count) = 0;

    // All the rows of the category.
    virtual int Count(int category) = 0;

    // A random secret made on first use and kept with the rows, for hashing addresses.
    virtual std::string Secret() = 0;

    // The record of an online Versus match under `id`, ended at `finished` (seconds since
    // 1970, UTC); and the record kept under `id`, if any.
    virtual void AddMatchRecord(const std::string& id, std::int64_t finished,
                                const std::string& record) = 0;
    virtual std::optional<std::string> MatchRecord(const std::string& id) = 0;
    // The records of the `count` matches that ended last.
    virtual std::vector<std::string> LatestMatchRecords(int count) = 0;
};

// Where the record of an online match is fetched, followed by its id.
inline constexpr const char* kMatchRecordPath = "/api/versus-records/";

// "postgresql://..." or "postgres://..." opens PostgreSQL, anything else is an SQLite file.
// Throws std::runtime_error with the database's message when it cannot be opened.
std::unique_ptr<ResultStore> OpenResultStore(const std::string& where);
bool IsPostgresAddress(const std::string& where);

} // namespace pelloria::results
