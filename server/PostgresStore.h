#pragma once

#include "server/ResultStore.h"

#include <mutex>

struct pg_conn;
struct pg_result;

// The results in a PostgreSQL database, for a server that outgrows one machine.

namespace pelloria::results {

class PostgresStore final : public ResultStore {
public:
    // A libpq connection string or address; creates the tables when missing.
    explicit PostgresStore(const std::string& connection);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    bool Add(const ResultRow& row) override;
    int RankOf(int category, std::int64_t value) override;
    std::vector<ResultRow> Best(int category, int count) override;
    int Count(int category) override;
    std::string Secret() override;

private:
    class Result;
    void PrepareAll();
    Result Run(const char* statement, std::initializer_list<std::string> values, int expected);
    [[noreturn]] void Fail(const std::string& what);

    std::mutex mutex_; // one connection, one statement at a time
    pg_conn* connection_ = nullptr;
};

} // namespace pelloria::results
