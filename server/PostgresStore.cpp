#include "server/PostgresStore.h"

#include "server/Categories.h"
#include "server/StoreSchema.h"

#include <libpq-fe.h>

#include <stdexcept>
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

constexpr const char* kBestColumns = "SELECT received, category, value, name, sender FROM results"
                                     " WHERE category = $1 ORDER BY value ";

struct Statement {
    const char* name;
    std::string sql;
};

const Statement kStatements[] = {
    {"insert", "INSERT INTO results (received, category, value, name, sender)"
               " VALUES ($1, $2, $3, $4, $5) ON CONFLICT DO NOTHING"},
    {"higher", "SELECT COUNT(*) FROM results WHERE category = $1 AND value > $2"},
    {"lower", "SELECT COUNT(*) FROM results WHERE category = $1 AND value < $2"},
    {"best_high", std::string(kBestColumns) + "DESC, received LIMIT $2"},
    {"best_low", std::string(kBestColumns) + "ASC, received LIMIT $2"},
    {"count", "SELECT COUNT(*) FROM results WHERE category = $1"},
    {"secret_add",
     "INSERT INTO settings (key, value) VALUES ('secret', $1) ON CONFLICT DO NOTHING"},
    {"secret", "SELECT value FROM settings WHERE key = 'secret'"},
};

} // namespace

PostgresStore::PostgresStore(const std::string& connection)
    : connection_(PQconnectdb(connection.c_str())) {
    if (PQstatus(connection_) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(connection_);
        PQfinish(connection_);
        connection_ = nullptr;
        throw std::runtime_error("PostgreSQL: cannot connect: " + message);
    }
    // "already exists" notices on every start are no news.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
    try {
        for (const char* sql : {kCreateResults, kCreateRankIndex, kCreateSettings}) {
            Result result(PQexec(connection_, sql));
            if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
                Fail(sql);
            }
        }
        PrepareAll();
    } catch (...) {
        PQfinish(connection_);
        connection_ = nullptr;
        throw;
    }
}

PostgresStore::~PostgresStore() { PQfinish(connection_); }

void PostgresStore::PrepareAll() {
    for (const Statement& statement : kStatements) {
        Result result(PQprepare(connection_, statement.name, statement.sql.c_str(), 0, nullptr));
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
            Fail(statement.sql);
        }
    }
}

void PostgresStore::Fail(const std::string& what) {
    throw std::runtime_error("PostgreSQL: " + what + ": " + PQerrorMessage(connection_));
}

PostgresStore::Result PostgresStore::Run(const char* statement,
                                         std::initializer_list<std::string> values, int expected) {
    std::vector<const char*> pointers;
    for (const std::string& value : values) {
        pointers.push_back(value.c_str());
    }
    const auto run = [&] {
        return Result(PQexecPrepared(connection_, statement, static_cast<int>(pointers.size()),
                                     pointers.data(), nullptr, nullptr, 0));
    };
    Result result = run();
    // A restarted database server drops the connection; one new try before giving up.
    if (PQresultStatus(result.get()) != expected && PQstatus(connection_) == CONNECTION_BAD) {
        PQreset(connection_);
        if (PQstatus(connection_) == CONNECTION_OK) {
            PrepareAll();
            result = run();
        }
    }
    if (PQresultStatus(result.get()) != expected) {
        Fail(statement);
    }
    return result;
}

bool PostgresStore::Add(const ResultRow& row) {
    std::lock_guard lock(mutex_);
    Result result = Run("insert",
                        {std::to_string(row.received), std::to_string(row.category),
                         std::to_string(row.value), row.name, row.sender},
                        PGRES_COMMAND_OK);
    return std::string(PQcmdTuples(result.get())) == "1";
}

int PostgresStore::RankOf(int category, std::int64_t value) {
    std::lock_guard lock(mutex_);
    Result result = Run(LowerIsBetter(category) ? "lower" : "higher",
                        {std::to_string(category), std::to_string(value)}, PGRES_TUPLES_OK);
    return 1 + static_cast<int>(result.Number(0, 0));
}

std::vector<ResultRow> PostgresStore::Best(int category, int count) {
    std::lock_guard lock(mutex_);
    Result result = Run(LowerIsBetter(category) ? "best_low" : "best_high",
                        {std::to_string(category), std::to_string(count)}, PGRES_TUPLES_OK);
    std::vector<ResultRow> rows;
    for (int i = 0; i < result.Rows(); ++i) {
        rows.push_back({result.Number(i, 0), static_cast<int>(result.Number(i, 1)),
                        result.Number(i, 2), result.Text(i, 3), result.Text(i, 4)});
    }
    return rows;
}

int PostgresStore::Count(int category) {
    std::lock_guard lock(mutex_);
    Result result = Run("count", {std::to_string(category)}, PGRES_TUPLES_OK);
    return static_cast<int>(result.Number(0, 0));
}

std::string PostgresStore::Secret() {
    std::lock_guard lock(mutex_);
    Run("secret_add", {NewSecret()}, PGRES_COMMAND_OK);
    Result result = Run("secret", {}, PGRES_TUPLES_OK);
    if (result.Rows() != 1) {
        Fail("reading the secret");
    }
    return result.Text(0, 0);
}

} // namespace pelloria::results
