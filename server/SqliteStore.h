#pragma once

#include "server/ResultStore.h"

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

    bool Add(const ResultRow& row) override;
    int RankOf(int category, std::int64_t value) override;
    std::vector<ResultRow> Best(int category, int count) override;
    int Count(int category) override;
    std::string Secret() override;

private:
    void Close();
    void Execute(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    [[noreturn]] void Fail(const std::string& what);

    std::mutex mutex_; // one connection, one statement at a time
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* higher_ = nullptr;
    sqlite3_stmt* lower_ = nullptr;
    sqlite3_stmt* bestHigh_ = nullptr;
    sqlite3_stmt* bestLow_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
};

} // namespace pelloria::results
