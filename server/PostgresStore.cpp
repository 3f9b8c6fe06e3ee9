#include "server/PostgresStore.h"

#include "server/Categories.h"
#include "server/StoreSchema.h"
#include "server/ValidText.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace pelloria::results {

// Owns one libpq result.
class PostgresStore::Result {
public:
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    Result(Result&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result& operator=(Result&& other) noexcept {
        std::swap(result_, other.result_);
        return *this;
    }

    PGresult* get() const { return result_; }
    int Rows() const { return PQntuples(result_); }
    std::string Text(int row, int column) const { return PQgetvalue(result_, row, column); }
    std::int64_t Number(int row, int column) const { return std::stoll(Text(row, column)); }

private:
    PGresult* result_;
};

namespace {

std::string BestOrderedBy(const char* order) {
    return std::string("SELECT received, category, value, name, sender, ") + kHasRecording +
           " FROM results WHERE category = $1 ORDER BY value " + order + ", received LIMIT $2";
}

// Any number of its own, the same for every server of the results.
constexpr const char* kLockSchema = "SELECT pg_advisory_xact_lock(7021990415)";

struct Statement {
    const char* name;
    std::string sql;
};

// Each list's rows counted in the database, by every server in the statement that adds the
// row, so that a server sees at the cost of one key look-up whether its ranks still hold. On
// a database made before the counts, they start from the rows there.
constexpr const char* kCreateCounts =
    "DO $$ BEGIN"
    " IF to_regclass('result_counts') IS NULL THEN"
    " CREATE TABLE result_counts (category INTEGER PRIMARY KEY, total BIGINT NOT NULL);"
    " INSERT INTO result_counts (category, total)"
    " SELECT category, COUNT(*) FROM results GROUP BY category;"
    " END IF; END $$";
// Servers once counted the rows in a trigger; its counts hold, and the servers count now.
constexpr const char* kDropCountingTrigger = "DROP TRIGGER IF EXISTS results_counted ON results";
constexpr const char* kDropCountingFunction = "DROP FUNCTION IF EXISTS results_count_row()";

// A row, its recording when there is one (the part given), and its list's count: says
// whether the row is new, and the list's total once it is in. A row already there adds
// nothing, and the total is the list's as this statement found it.
std::string AddingStatement(const char* recording) {
    return std::string("WITH added AS (INSERT INTO results (received, category, value, name,"
                       " sender) VALUES ($1, $2, $3, $4, $5) ON CONFLICT DO NOTHING"
                       " RETURNING category, name, value),") +
           recording +
           " counted AS (INSERT INTO result_counts (category, total)"
           " SELECT category, 1 FROM added ON CONFLICT (category)"
           " DO UPDATE SET total = result_counts.total + 1 RETURNING total)"
           " SELECT (SELECT COUNT(*) FROM added), COALESCE((SELECT total FROM counted),"
           " (SELECT total FROM result_counts WHERE category = $2), 0)";
}

const Statement kStatements[] = {
    {"insert", AddingStatement("")},
    {"add", AddingStatement(" kept AS (INSERT INTO game_recordings (category, name, value, body)"
                            " SELECT category, name, value, $6::bytea FROM added"
                            " ON CONFLICT DO NOTHING),")},
    {"recording", "SELECT body FROM game_recordings WHERE category = $1 AND name = $2"
                  " AND value = $3"},
    {"best_high", BestOrderedBy("DESC")},
    {"best_low", BestOrderedBy("ASC")},
    {"total", "SELECT total FROM result_counts WHERE category = $1"},
    {"values", "SELECT value FROM results WHERE category = $1"},
    {"secret_add",
     "INSERT INTO settings (key, value) VALUES ('secret', $1) ON CONFLICT DO NOTHING"},
    {"secret", "SELECT value FROM settings WHERE key = 'secret'"},
    {"record_add", "INSERT INTO versus_records (id, finished, record) VALUES ($1, $2, $3)"
                   " ON CONFLICT DO NOTHING"},
    {"record", "SELECT record FROM versus_records WHERE id = $1"},
    {"records", "SELECT record FROM versus_records ORDER BY finished DESC, id LIMIT $1"},
};

// Waits until the socket can be read (or written), at most until the deadline.
bool Ready(pg_conn* connection, short events, std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        return false;
    }
    pollfd socket{PQsocket(connection), events, 0};
    return poll(&socket, 1, static_cast<int>(left.count())) > 0;
}

// bytea as the text form takes it: "\\x" and two hexadecimal digits a byte.
std::string HexBytes(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "\\x";
    text.reserve(2 + 2 * bytes.size());
    for (unsigned char byte : bytes) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

} // namespace

PostgresStore::PostgresStore(const std::string& connection, PostgresTimeouts timeouts)
    : address_(connection), timeouts_(timeouts) {
    std::string problem;
    connection_ = Connect(problem);
    if (!connection_) {
        throw std::runtime_error("PostgreSQL: cannot connect: " + problem);
    }
}

PostgresStore::~PostgresStore() { PQfinish(connection_); }

pg_conn* PostgresStore::Connect(std::string& problem) {
    const char* keys[] = {"dbname", nullptr};
    const char* values[] = {address_.c_str(), nullptr};
    pg_conn* connection = PQconnectStartParams(keys, values, 1);
    const auto deadline = Clock::now() + timeouts_.connect;
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (connection && PQstatus(connection) != CONNECTION_BAD && status != PGRES_POLLING_OK &&
           status != PGRES_POLLING_FAILED) {
        if (!Ready(connection, status == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline)) {
            problem = "no answer within the time-out";
            PQfinish(connection);
            return nullptr;
        }
        status = PQconnectPoll(connection);
    }
    if (!connection || status != PGRES_POLLING_OK) {
        problem = connection ? PQerrorMessage(connection) : "out of memory";
        PQfinish(connection);
        return nullptr;
    }
    PQsetnonblocking(connection, 1);
    // "already exists" notices on every start are no news.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    try {
        const auto ready = Clock::now() + timeouts_.statement;
        const std::string recordings = CreateGameRecordings("BYTEA");
        // "IF NOT EXISTS" does not hold when two servers create the same table at once: the
        // second trips over the first's entry in the catalogue. One at a time, the second
        // finds the tables made; the lock ends with the transaction.
        for (const char* sql :
             {"BEGIN", kLockSchema, kCreateResults, kCreateRankIndex, kCreateSettings,
              kCreateMatchRecords, recordings.c_str(), kCreateCounts, kDropCountingTrigger,
              kDropCountingFunction, "COMMIT"}) {
            const auto status = PQsendQuery(connection, sql)
                                    ? PQresultStatus(Wait(connection, ready).get())
                                    : PGRES_FATAL_ERROR;
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
                throw std::runtime_error(sql);
            }
        }
        for (const Statement& statement : kStatements) {
            if (!PQsendPrepare(connection, statement.name, statement.sql.c_str(), 0, nullptr) ||
                PQresultStatus(Wait(connection, ready).get()) != PGRES_COMMAND_OK) {
                throw std::runtime_error(statement.sql);
            }
        }
    } catch (const std::exception& e) {
        problem = std::string(e.what()) + ": " + PQerrorMessage(connection);
        PQfinish(connection);
        return nullptr;
    }
    return connection;
}

// The one result of the statement sent last; throws StoreUnavailable when it does not come in
// time or the connection breaks.
PostgresStore::Result PostgresStore::Wait(pg_conn* connection, Clock::time_point deadline) {
    Result first = Next(connection, deadline);
    if (!first.get()) {
        throw StoreUnavailable("PostgreSQL: " + std::string(PQerrorMessage(connection)));
    }
    while (Next(connection, deadline).get()) {
    }
    return first;
}

PostgresStore::Result PostgresStore::Next(pg_conn* connection, Clock::time_point deadline) {
    int flushed;
    while ((flushed = PQflush(connection)) == 1) {
        if (!Ready(connection, POLLOUT | POLLIN, deadline) || !PQconsumeInput(connection)) {
            throw StoreUnavailable("PostgreSQL does not take the statement");
        }
    }
    if (flushed < 0) {
        throw StoreUnavailable("PostgreSQL: " + std::string(PQerrorMessage(connection)));
    }
    while (PQisBusy(connection)) {
        if (!Ready(connection, POLLIN, deadline)) {
            throw StoreUnavailable("PostgreSQL does not answer");
        }
        if (!PQconsumeInput(connection)) {
            throw StoreUnavailable("PostgreSQL: " + std::string(PQerrorMessage(connection)));
        }
    }
    return Result(PQgetResult(connection));
}

void PostgresStore::Reconnect() {
    if (connected_) {
        return; // the usual case, without a lock
    }
    {
        std::lock_guard lock(reconnectMutex_);
        if (connected_ || reconnecting_ || Clock::now() < nextTry_) {
            return;
        }
        reconnecting_ = true;
    }
    // Made without the connection's lock: the others are told at once that the database is
    // away, rather than wait in turn for it.
    std::string problem;
    pg_conn* fresh = Connect(problem);
    if (fresh) {
        std::unique_lock lock(mutex_, std::defer_lock);
        if (lock.try_lock_for(timeouts_.statement) && !connection_) {
            connection_ = std::exchange(fresh, nullptr);
            connected_ = true;
        }
    }
    PQfinish(fresh);
    std::lock_guard lock(reconnectMutex_);
    reconnecting_ = false;
    if (!connected_) {
        nextTry_ = Clock::now() + timeouts_.retry;
    }
}

PostgresStore::Result PostgresStore::Run(const char* statement,
                                         std::initializer_list<std::string> values, int expected) {
    const std::vector<std::string> all(values);
    return Locked([&] { return Execute(statement, all, expected); });
}

template <typename Work> auto PostgresStore::Locked(const Work& work) -> decltype(work()) {
    Reconnect();
    std::unique_lock lock(mutex_, std::defer_lock);
    if (!lock.try_lock_for(timeouts_.statement)) {
        throw StoreUnavailable("PostgreSQL is still busy with an earlier statement");
    }
    if (!connection_) {
        throw StoreUnavailable("PostgreSQL cannot be reached");
    }
    try {
        return work();
    } catch (const StoreUnavailable&) {
        // The connection may be half-way through a statement: a new one is made later.
        PQfinish(std::exchange(connection_, nullptr));
        connected_ = false;
        std::lock_guard retry(reconnectMutex_);
        nextTry_ = Clock::now() + timeouts_.retry;
        throw;
    }
}

PostgresStore::Result PostgresStore::Execute(const char* statement,
                                             const std::vector<std::string>& values, int expected) {
    std::vector<const char*> pointers;
    for (const std::string& value : values) {
        pointers.push_back(value.c_str());
    }
    if (!PQsendQueryPrepared(connection_, statement, static_cast<int>(pointers.size()),
                             pointers.data(), nullptr, nullptr, 0)) {
        throw StoreUnavailable("PostgreSQL: " + std::string(PQerrorMessage(connection_)));
    }
    Result result = Wait(connection_, Clock::now() + timeouts_.statement);
    if (PQresultStatus(result.get()) == expected) {
        return result;
    }
    if (PQstatus(connection_) != CONNECTION_BAD) {
        throw std::runtime_error("PostgreSQL: " + std::string(statement) + ": " +
                                 PQerrorMessage(connection_));
    }
    throw StoreUnavailable("PostgreSQL: " + std::string(PQerrorMessage(connection_)));
}

std::vector<PostgresStore::Result> PostgresStore::Pipelined(const std::vector<Call>& calls) {
    const auto lost = [this] {
        return StoreUnavailable("PostgreSQL: " + std::string(PQerrorMessage(connection_)));
    };
    if (!PQenterPipelineMode(connection_)) {
        throw lost();
    }
    for (const auto& [statement, values] : calls) {
        std::vector<const char*> pointers;
        for (const std::string& value : values) {
            pointers.push_back(value.c_str());
        }
        if (!PQsendQueryPrepared(connection_, statement, static_cast<int>(pointers.size()),
                                 pointers.data(), nullptr, nullptr, 0)) {
            throw lost();
        }
    }
    if (!PQpipelineSync(connection_)) {
        throw lost();
    }
    const auto deadline = Clock::now() + timeouts_.statement;
    std::vector<Result> answers;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        answers.push_back(Next(connection_, deadline));
        if (!answers.back().get() || Next(connection_, deadline).get()) {
            throw lost();
        }
    }
    const Result sync = Next(connection_, deadline);
    if (PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC || !PQexitPipelineMode(connection_)) {
        throw lost();
    }
    return answers;
}

std::vector<AddedResult> PostgresStore::AddAll(const std::vector<PendingResult>& results) {
    // Every server adds to the lists in the same order: two groups never wait for each
    // other's counts in turn.
    std::vector<std::size_t> order(results.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return results[a].row.category < results[b].row.category;
    });
    std::vector<Call> calls;
    for (std::size_t i : order) {
        const ResultRow& row = results[i].row;
        Call add{"insert",
                 {std::to_string(row.received), std::to_string(row.category),
                  std::to_string(row.value), ValidUtf8(row.name), row.sender}};
        if (!results[i].recording.empty()) {
            add.first = "add";
            add.second.push_back(HexBytes(results[i].recording));
        }
        calls.push_back(std::move(add));
    }
    return Locked([&] {
        // One transaction in one round trip: one flush of the log for the whole group.
        const std::vector<Result> answers = Pipelined(calls);
        for (const Result& answer : answers) {
            if (PQresultStatus(answer.get()) != PGRES_TUPLES_OK || answer.Rows() != 1) {
                // The statements after it were skipped and the transaction rolled back.
                throw std::runtime_error("PostgreSQL: storing results: " +
                                         std::string(PQresultErrorMessage(answer.get())));
            }
        }
        std::vector<AddedResult> added(results.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            const ResultRow& row = results[order[k]].row;
            added[order[k]].isNew = answers[k].Number(0, 0) == 1;
            if (added[order[k]].isNew) {
                index_.Add(row.category, row.value);
            }
            // The list's last row in the group tells its total: from its first new row on,
            // this group holds the list's count until its commit, so the total is the one
            // the list has once the group is in.
            const bool last =
                k + 1 == order.size() || results[order[k + 1]].row.category != row.category;
            if (last && answers[k].Number(0, 1) != index_.Count(row.category)) {
                ReadList(row.category); // another server has added to it
            }
        }
        for (std::size_t i = 0; i < results.size(); ++i) {
            const ResultRow& row = results[i].row;
            added[i].rank = index_.Rank(row.category, row.value, LowerIsBetter(row.category));
            added[i].total = index_.Count(row.category);
        }
        return added;
    });
}

std::string PostgresStore::RecordingOf(int category, const std::string& name, std::int64_t value) {
    Result result =
        Run("recording", {std::to_string(category), name, std::to_string(value)}, PGRES_TUPLES_OK);
    if (result.Rows() != 1) {
        return {};
    }
    std::size_t length = 0;
    unsigned char* bytes = PQunescapeBytea(
        reinterpret_cast<const unsigned char*>(PQgetvalue(result.get(), 0, 0)), &length);
    if (!bytes) {
        throw std::runtime_error("PostgreSQL: a recording cannot be read");
    }
    std::string recording(reinterpret_cast<const char*>(bytes), length);
    PQfreemem(bytes);
    return recording;
}

void PostgresStore::KeepListCurrent(int category) {
    const Result total = Execute("total", {std::to_string(category)}, PGRES_TUPLES_OK);
    if ((total.Rows() == 1 ? total.Number(0, 0) : 0) != index_.Count(category)) {
        ReadList(category); // no row is ever taken away: as many rows are the same rows
    }
}

void PostgresStore::ReadList(int category) {
    const Result values = Execute("values", {std::to_string(category)}, PGRES_TUPLES_OK);
    index_.Clear(category);
    for (int row = 0; row < values.Rows(); ++row) {
        index_.Add(category, values.Number(row, 0));
    }
}

int PostgresStore::RankOf(int category, std::int64_t value) {
    return Locked([&] {
        KeepListCurrent(category);
        return index_.Rank(category, value, LowerIsBetter(category));
    });
}

std::pair<int, int> PostgresStore::RankAndCount(int category, std::int64_t value) {
    return Locked([&] {
        KeepListCurrent(category);
        return std::pair(index_.Rank(category, value, LowerIsBetter(category)),
                         index_.Count(category));
    });
}

std::vector<ResultRow> PostgresStore::Best(int category, int count) {
    Result result = Run(LowerIsBetter(category) ? "best_low" : "best_high",
                        {std::to_string(category), std::to_string(count)}, PGRES_TUPLES_OK);
    std::vector<ResultRow> rows;
    for (int i = 0; i < result.Rows(); ++i) {
        rows.push_back({result.Number(i, 0), static_cast<int>(result.Number(i, 1)),
                        result.Number(i, 2), ValidUtf8(result.Text(i, 3)),
                        ValidUtf8(result.Text(i, 4)), result.Text(i, 5) == "t"});
    }
    return rows;
}

int PostgresStore::Count(int category) {
    Result result = Run("total", {std::to_string(category)}, PGRES_TUPLES_OK);
    return result.Rows() == 1 ? static_cast<int>(result.Number(0, 0)) : 0;
}

std::string PostgresStore::Secret() {
    Run("secret_add", {NewSecret()}, PGRES_COMMAND_OK);
    Result result = Run("secret", {}, PGRES_TUPLES_OK);
    if (result.Rows() != 1) {
        throw std::runtime_error("PostgreSQL: the secret for sender addresses is missing");
    }
    return result.Text(0, 0);
}

void PostgresStore::AddMatchRecord(const std::string& id, std::int64_t finished,
                                   const std::string& record) {
    Run("record_add", {id, std::to_string(finished), record}, PGRES_COMMAND_OK);
}

std::optional<std::string> PostgresStore::MatchRecord(const std::string& id) {
    Result result = Run("record", {id}, PGRES_TUPLES_OK);
    if (result.Rows() == 0) {
        return std::nullopt;
    }
    return result.Text(0, 0);
}

std::vector<std::string> PostgresStore::LatestMatchRecords(int count) {
    Result result = Run("records", {std::to_string(count)}, PGRES_TUPLES_OK);
    std::vector<std::string> records;
    for (int row = 0; row < result.Rows(); ++row) {
        records.push_back(result.Text(row, 0));
    }
    return records;
}

} // namespace pelloria::results
