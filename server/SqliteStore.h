#pragma once

#include "server/RankIndex.h"
#include "server/ResultStore.h"

#include <sys/types.h>

#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

// The results in one SQLite file: the default, nothing to set up.

namespace pelloria::results {

class SqliteStore final : public ResultStore {
public:
    // Creates the file and its tables when missing.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Throws StoreUnavailable while the file is gone from its folder; a file put back there is
    // opened afresh.
    std::vector<AddedResult> AddAll(const std::vector<PendingResult>& results) override;
    std::string RecordingOf(int category, const std::string& name, std::int64_t value) override;
    int RankOf(int category, std::int64_t value) override;
    std::pair<int, int> RankAndCount(int category, std::int64_t value) override;
    std::vector<ResultRow> Best(int category, int count) override;
    int Count(int category) override;
    std::string Secret() override;
    void AddMatchRecord(const std::string& id, std::int64_t finished,
                        const std::string& record) override;
    std::optional<std::string> MatchRecord(const std::string& id) override;
    std::vector<std::string> LatestMatchRecords(int count) override;

private:
    void Open();
    void Close();
    void CheckFile();
    void KeepIndexCurrent();
    bool Insert(const PendingResult& result);
    void Execute(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    [[noreturn]] void Fail(const std::string& what);

    const std::string path_;
    std::mutex mutex_; // one connection, one statement at a time
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* insertRecording_ = nullptr;
    sqlite3_stmt* recording_ = nullptr;
    sqlite3_stmt* bestHigh_ = nullptr;
    sqlite3_stmt* bestLow_ = nullptr;
    sqlite3_stmt* values_ = nullptr;
    sqlite3_stmt* dataVersion_ = nullptr;
    // The file that was opened, to notice when another takes its place or none is left.
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool onDisk_ = false;
    // Ranks and totals; made afresh when another connection has written to the file.
    RankIndex index_;
    std::int64_t indexVersion_ = -1;
};

} // namespace pelloria::results
