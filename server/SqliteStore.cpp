#include "server/SqliteStore.h"

#include "server/Categories.h"
#include "server/StoreSchema.h"
#include "server/ValidText.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <stdexcept>

namespace pelloria::results {

namespace {

// Resets the statement however the step that used it ends.
struct Reset {
    // The statement to put back. The destructor runs even when a Fail throws in mid-step, so the
    // statement is always reset and unbound for the next call.
    sqlite3_stmt* statement;
    ~Reset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// A text column as well-formed text; a file changed by hand may hold NULL or any bytes.
std::string TextOf(sqlite3_stmt* statement, int column) {
    // sqlite3_column_text returns null for a NULL column, which is read as an empty string; the
    // byte count is asked after the text call, so it measures the text form.
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? ValidUtf8(
                      {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))})
                : "";
}

// Builds the best-results query for one sort direction: ?1 is the category and ?2 the row limit.
// Among equal values the earlier received comes first, e.g. two rows of 500 received at 10 and 20
// list as 10, then 20.
std::string BestOrderedBy(const char* order) {
    return std::string("SELECT received, category, value, name, sender, ") + kHasRecording +
           " FROM results WHERE category = ?1 ORDER BY value " + order + ", received LIMIT ?2";
}

} // namespace

SqliteStore::SqliteStore(const std::string& path) : path_(path) { Open(); }

SqliteStore::~SqliteStore() { Close(); }

// Opens the file, creating it if missing; called by the constructor, and by CheckFile after Close
// when the path names another file.
void SqliteStore::Open() {
    // SQLite would take a device or a pipe and fail later with a puzzling "disk I/O error",
    // or wait for a writer.
    if (struct stat file{}; stat(path_.c_str(), &file) == 0 && !S_ISREG(file.st_mode)) {
        throw std::runtime_error("cannot open " + path_ + ": not a regular file");
    }
    // A missing path fails the stat above and is created here. NOMUTEX leaves locking to mutex_,
    // which every public method takes.
    if (sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 may hand back a handle even when it fails, so its message is read and
        // the handle closed; a null handle means SQLite could not allocate one.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open " + path_ + ": " + message);
    }
    try {
        // While another connection holds the write lock, a statement waits up to 5000 ms before it
        // reports busy.
        sqlite3_busy_timeout(db_, 5000);
        // The write-ahead log keeps one submission to one short write; a crash may lose the
        // last ones, never damage the file.
        Execute("PRAGMA journal_mode = WAL");
        Execute("PRAGMA synchronous = NORMAL");
        Execute(kCreateResults);
        Execute(kCreateRankIndex);
        Execute(kCreateSettings);
        Execute(kCreateMatchRecords);
        Execute(CreateGameRecordings("BLOB").c_str());
        // The statements used on every call are prepared once as persistent and kept until Close;
        // the rarer ones are prepared and finalized per call.
        insert_ = Prepare("INSERT OR IGNORE INTO results (received, category, value, name, sender)"
                          " VALUES (?1, ?2, ?3, ?4, ?5)");
        insertRecording_ = Prepare("INSERT OR IGNORE INTO game_recordings (category, name, value,"
                                   " body) VALUES (?1, ?2, ?3, ?4)");
        recording_ = Prepare("SELECT body FROM game_recordings"
                             " WHERE category = ?1 AND name = ?2 AND value = ?3");
        bestHigh_ = Prepare(BestOrderedBy("DESC").c_str());
        bestLow_ = Prepare(BestOrderedBy("ASC").c_str());
        values_ = Prepare("SELECT category, value FROM results");
        dataVersion_ = Prepare("PRAGMA data_version");
    } catch (...) {
        // Finalizes whatever was prepared before the failure, so the exception leaves no open
        // handle behind.
        Close();
        throw;
    }
    // The identity of the file now open, for CheckFile. When stat finds no file at the path, as
    // for an in-memory database, onDisk_ turns the check off.
    struct stat file {};
    onDisk_ = stat(path_.c_str(), &file) == 0;
    device_ = file.st_dev;
    inode_ = file.st_ino;
    // -1 makes the next KeepIndexCurrent rebuild the index from this connection's view.
    indexVersion_ = -1;
}

void SqliteStore::Close() {
    for (sqlite3_stmt* statement :
         {insert_, insertRecording_, recording_, bestHigh_, bestLow_, values_, dataVersion_}) {
        // Finalizing or closing a null handle does nothing, so a partly prepared set closes the
        // same way as a full one.
        sqlite3_finalize(statement);
    }
    insert_ = insertRecording_ = recording_ = bestHigh_ = bestLow_ = values_ = dataVersion_ =
        nullptr;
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
    const std::string message = "SQLite: " + what + ": " + sqlite3_errmsg(db_);
    // A full disk or one failing to write may well take the next result: worth sending again.
    const int code = sqlite3_errcode(db_);
    // Other codes, such as a constraint or a corrupt file, are thrown as a plain runtime_error.
    if (code == SQLITE_FULL || code == SQLITE_IOERR) {
        throw StoreUnavailable(message);
    }
    throw std::runtime_error(message);
}

// A row written into a file that is no longer in its folder would be lost with it.
void SqliteStore::CheckFile() {
    if (!onDisk_) {
        return; // an in-memory database
    }
    struct stat file {};
    if (stat(path_.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) {
        throw StoreUnavailable("the database " + path_ +
                               " is gone; results are refused until it is back");
    }
    // The path now names another file, e.g. a copy moved into place. The connection is reopened on
    // it, which also forces an index rebuild; a failure in Open throws from here.
    if (file.st_dev != device_ || file.st_ino != inode_) {
        Close();
        Open();
    }
}

void SqliteStore::KeepIndexCurrent() {
    std::int64_t version = -1;
    {
        Reset reset{dataVersion_};
        if (sqlite3_step(dataVersion_) == SQLITE_ROW) {
            version = sqlite3_column_int64(dataVersion_, 0);
        }
    }
    if (version == indexVersion_ && version != -1) {
        return;
    }
    // A rebuild reads the category and value of every row in the table.
    index_.Clear();
    Reset reset{values_};
    int step;
    while ((step = sqlite3_step(values_)) == SQLITE_ROW) {
        index_.Add(sqlite3_column_int(values_, 0), sqlite3_column_int64(values_, 1));
    }
    // A failed read leaves a partial index, so -1 makes the next call rebuild it before anything
    // trusts it.
    if (step != SQLITE_DONE) {
        indexVersion_ = -1;
        Fail("reading the results");
    }
    indexVersion_ = version;
}

// Within the caller's transaction.
bool SqliteStore::Insert(const PendingResult& result) {
    const ResultRow& row = result.row;
    // The name is made well-formed UTF-8 once. The recording is keyed by the same converted name,
    // so kHasRecording in the best query finds it.
    const std::string name = ValidUtf8(row.name);
    {
        Reset reset{insert_};
        sqlite3_bind_int64(insert_, 1, row.received);
        sqlite3_bind_int(insert_, 2, row.category);
        sqlite3_bind_int64(insert_, 3, row.value);
        // SQLITE_STATIC is enough: the bound strings outlive the step, and Reset drops the
        // bindings when the block ends.
        sqlite3_bind_text(insert_, 4, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 5, row.sender.data(), static_cast<int>(row.sender.size()),
                          SQLITE_STATIC);
        if (sqlite3_step(insert_) != SQLITE_DONE) {
            Fail("storing a result");
        }
    }
    // INSERT OR IGNORE changes no row when the category, name and value are already stored. Such a
    // duplicate returns false and its recording is not written, so the first recording stays.
    if (sqlite3_changes(db_) != 1) {
        return false;
    }
    if (!result.recording.empty()) {
        Reset reset{insertRecording_};
        sqlite3_bind_int(insertRecording_, 1, row.category);
        sqlite3_bind_text(insertRecording_, 2, name.data(), static_cast<int>(name.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int64(insertRecording_, 3, row.value);
        sqlite3_bind_blob(insertRecording_, 4, result.recording.data(),
                          static_cast<int>(result.recording.size()), SQLITE_STATIC);
        if (sqlite3_step(insertRecording_) != SQLITE_DONE) {
            Fail("storing a recording");
        }
    }
    return true;
}

std::vector<AddedResult> SqliteStore::AddAll(const std::vector<PendingResult>& results) {
    std::lock_guard lock(mutex_);
    // Checked before writing, so that no row goes into a file that is no longer in its folder.
    CheckFile();
    // Brought up to date before this transaction, so that adding the group's own rows after the
    // commit gives the whole table.
    KeepIndexCurrent();
    // One transaction, one lock of the file and one write to its log for the whole group.
    Execute("BEGIN IMMEDIATE");
    std::vector<bool> stored;
    try {
        for (const PendingResult& result : results) {
            stored.push_back(Insert(result));
        }
        Execute("COMMIT");
    } catch (...) {
        // Any failure undoes the whole group, so none of its results is stored and the index is
        // left as it was.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    for (std::size_t i = 0; i < results.size(); ++i) {
        // Only the rows actually inserted are added to the index; a duplicate is already counted
        // there.
        if (stored[i]) {
            index_.Add(results[i].row.category, results[i].row.value);
        }
    }
    std::vector<AddedResult> added;
    // Ranks are read only after every stored row of the group is in the index, so each result's
    // rank and count include the others stored with it.
    for (std::size_t i = 0; i < results.size(); ++i) {
        const ResultRow& row = results[i].row;
        added.push_back({stored[i],
                         index_.Rank(row.category, row.value, LowerIsBetter(row.category)),
                         index_.Count(row.category)});
    }
    return added;
}

std::string SqliteStore::RecordingOf(int category, const std::string& name, std::int64_t value) {
    std::lock_guard lock(mutex_);
    // Reads the recordings table directly, with no CheckFile and no index.
    Reset reset{recording_};
    sqlite3_bind_int(recording_, 1, category);
    sqlite3_bind_text(recording_, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_int64(recording_, 3, value);
    const int step = sqlite3_step(recording_);
    if (step == SQLITE_ROW) {
        // A zero-length blob comes back as null and is read as an empty string, the same answer as
        // no recording at all.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(recording_, 0));
        return bytes ? std::string(bytes,
                                   static_cast<std::size_t>(sqlite3_column_bytes(recording_, 0)))
                     : std::string();
    }
    if (step != SQLITE_DONE) {
        Fail("reading a recording");
    }
    return {};
}

int SqliteStore::RankOf(int category, std::int64_t value) {
    std::lock_guard lock(mutex_);
    KeepIndexCurrent();
    return index_.Rank(category, value, LowerIsBetter(category));
}

std::pair<int, int> SqliteStore::RankAndCount(int category, std::int64_t value) {
    std::lock_guard lock(mutex_);
    KeepIndexCurrent();
    return {index_.Rank(category, value, LowerIsBetter(category)), index_.Count(category)};
}

std::vector<ResultRow> SqliteStore::Best(int category, int count) {
    std::lock_guard lock(mutex_);
    // The order follows the category: ascending when lower is better, so the first row returned is
    // always the best.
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
        row.hasRecording = sqlite3_column_int(statement, 5) != 0;
        rows.push_back(std::move(row));
    }
    if (step != SQLITE_DONE) {
        Fail("reading the best results");
    }
    return rows;
}

int SqliteStore::Count(int category) {
    std::lock_guard lock(mutex_);
    KeepIndexCurrent();
    return index_.Count(category);
}

std::string SqliteStore::Secret() {
    std::lock_guard lock(mutex_);
    // Bound, never written into the statement: an error message must not carry it.
    const std::string made = NewSecret();
    // INSERT OR IGNORE keeps the first secret ever stored under the key. A later call's new one is
    // dropped and the stored one read back, so every call returns the same secret.
    sqlite3_stmt* add =
        Prepare("INSERT OR IGNORE INTO settings (key, value) VALUES ('secret', ?1)");
    sqlite3_bind_text(add, 1, made.data(), static_cast<int>(made.size()), SQLITE_STATIC);
    const int added = sqlite3_step(add);
    sqlite3_finalize(add);
    if (added != SQLITE_DONE) {
        Fail("keeping the secret for sender addresses");
    }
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

void SqliteStore::AddMatchRecord(const std::string& id, std::int64_t finished,
                                 const std::string& record) {
    std::lock_guard lock(mutex_);
    CheckFile();
    sqlite3_stmt* add =
        Prepare("INSERT OR IGNORE INTO versus_records (id, finished, record) VALUES (?1, ?2, ?3)");
    sqlite3_bind_text(add, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
    sqlite3_bind_int64(add, 2, finished);
    sqlite3_bind_text(add, 3, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
    const int added = sqlite3_step(add);
    sqlite3_finalize(add);
    if (added != SQLITE_DONE) {
        Fail("keeping the record of a match");
    }
}

std::optional<std::string> SqliteStore::MatchRecord(const std::string& id) {
    std::lock_guard lock(mutex_);
    CheckFile();
    sqlite3_stmt* statement = Prepare("SELECT record FROM versus_records WHERE id = ?1");
    sqlite3_bind_text(statement, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
    std::optional<std::string> record;
    const int step = sqlite3_step(statement);
    // With no row the optional stays empty; an error from the step is thrown only after the
    // statement is finalized.
    if (step == SQLITE_ROW) {
        record = TextOf(statement, 0);
    }
    sqlite3_finalize(statement);
    if (step != SQLITE_ROW && step != SQLITE_DONE) {
        Fail("reading the record of a match");
    }
    return record;
}

std::vector<std::string> SqliteStore::LatestMatchRecords(int count) {
    std::lock_guard lock(mutex_);
    CheckFile();
    // Newest finished first, ties in id order, at most count rows.
    sqlite3_stmt* statement =
        Prepare("SELECT record FROM versus_records ORDER BY finished DESC, id LIMIT ?1");
    sqlite3_bind_int(statement, 1, count);
    std::vector<std::string> records;
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        records.push_back(TextOf(statement, 0));
    }
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE) {
        Fail("reading the records of matches");
    }
    return records;
}

} // namespace pelloria::results
