#include "server/SqliteStore.h"

#include "server/Categories.h"
#include "server/StoreSchema.h"

#include <sqlite3.h>

#include <stdexcept>

namespace pelloria::results {

namespace {

// Resets the statement however the step that used it ends.
struct Reset {
    sqlite3_stmt* statement;
    ~Reset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// A text column; a file changed by hand may hold NULL where the table says it cannot.
std::string TextOf(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

constexpr const char* kBestColumns = "SELECT received, category, value, name, sender FROM results"
                                     " WHERE category = ?1 ORDER BY value ";

} // namespace

SqliteStore::SqliteStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        // The write-ahead log keeps one submission to one short write; a crash may lose the
        // last ones, never damage the file.
        Execute("PRAGMA journal_mode = WAL");
        Execute("PRAGMA synchronous = NORMAL");
        Execute(kCreateResults);
        Execute(kCreateRankIndex);
        Execute(kCreateSettings);
        insert_ = Prepare("INSERT OR IGNORE INTO results (received, category, value, name, sender)"
                          " VALUES (?1, ?2, ?3, ?4, ?5)");
        higher_ = Prepare("SELECT COUNT(*) FROM results WHERE category = ?1 AND value > ?2");
        lower_ = Prepare("SELECT COUNT(*) FROM results WHERE category = ?1 AND value < ?2");
        bestHigh_ = Prepare((std::string(kBestColumns) + "DESC, received LIMIT ?2").c_str());
        bestLow_ = Prepare((std::string(kBestColumns) + "ASC, received LIMIT ?2").c_str());
        count_ = Prepare("SELECT COUNT(*) FROM results WHERE category = ?1");
    } catch (...) {
        Close();
        throw;
    }
}

SqliteStore::~SqliteStore() { Close(); }

void SqliteStore::Close() {
    for (sqlite3_stmt* statement : {insert_, higher_, lower_, bestHigh_, bestLow_, count_}) {
        sqlite3_finalize(statement);
    }
    insert_ = higher_ = lower_ = bestHigh_ = bestLow_ = count_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteStore::Execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(sql);
    }
}

sqlite3_stmt* SqliteStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        Fail(sql);
    }
    return statement;
}

void SqliteStore::Fail(const std::string& what) {
    throw std::runtime_error("SQLite: " + what + ": " + sqlite3_errmsg(db_));
}

bool SqliteStore::Add(const ResultRow& row) {
    std::lock_guard lock(mutex_);
    Reset reset{insert_};
    sqlite3_bind_int64(insert_, 1, row.received);
    sqlite3_bind_int(insert_, 2, row.category);
    sqlite3_bind_int64(insert_, 3, row.value);
    sqlite3_bind_text(insert_, 4, row.name.data(), static_cast<int>(row.name.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 5, row.sender.data(), static_cast<int>(row.sender.size()),
                      SQLITE_TRANSIENT);
    if (sqlite3_step(insert_) != SQLITE_DONE) {
        Fail("storing a result");
    }
    return sqlite3_changes(db_) == 1;
}

int SqliteStore::RankOf(int category, std::int64_t value) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = LowerIsBetter(category) ? lower_ : higher_;
    Reset reset{statement};
    sqlite3_bind_int(statement, 1, category);
    sqlite3_bind_int64(statement, 2, value);
    if (sqlite3_step(statement) != SQLITE_ROW) {
        Fail("ranking a result");
    }
    return 1 + sqlite3_column_int(statement, 0);
}

std::vector<ResultRow> SqliteStore::Best(int category, int count) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = LowerIsBetter(category) ? bestLow_ : bestHigh_;
    Reset reset{statement};
    sqlite3_bind_int(statement, 1, category);
    sqlite3_bind_int(statement, 2, count);
    std::vector<ResultRow> rows;
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        ResultRow row;
        row.received = sqlite3_column_int64(statement, 0);
        row.category = sqlite3_column_int(statement, 1);
        row.value = sqlite3_column_int64(statement, 2);
        row.name = TextOf(statement, 3);
        row.sender = TextOf(statement, 4);
        rows.push_back(std::move(row));
    }
    if (step != SQLITE_DONE) {
        Fail("reading the best results");
    }
    return rows;
}

int SqliteStore::Count(int category) {
    std::lock_guard lock(mutex_);
    Reset reset{count_};
    sqlite3_bind_int(count_, 1, category);
    if (sqlite3_step(count_) != SQLITE_ROW) {
        Fail("counting results");
    }
    return sqlite3_column_int(count_, 0);
}

std::string SqliteStore::Secret() {
    std::lock_guard lock(mutex_);
    const std::string insert =
        "INSERT OR IGNORE INTO settings (key, value) VALUES ('secret', '" + NewSecret() + "')";
    Execute(insert.c_str());
    sqlite3_stmt* statement = Prepare("SELECT value FROM settings WHERE key = 'secret'");
    std::string secret;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        secret = TextOf(statement, 0);
    }
    sqlite3_finalize(statement);
    if (secret.empty()) {
        Fail("reading the secret");
    }
    return secret;
}

} // namespace pelloria::results
