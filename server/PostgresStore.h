#pragma once

#include "server/RankIndex.h"
#include "server/ResultStore.h"

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <mutex>
#include <utility>
#include <vector>

struct pg_conn;
struct pg_result;

// The results in a PostgreSQL database, for a server that outgrows one machine.

namespace pelloria::results {

struct PostgresTimeouts {
    std::chrono::milliseconds connect{3000};
    std::chrono::milliseconds statement{3000};
    // After a failure, new connections are tried no more often than this.
    std::chrono::milliseconds retry{1000};
};

class PostgresStore final : public ResultStore {
public:
    // A libpq connection string or address; creates the tables when missing. Every call
    // answers or throws within the time-outs, StoreUnavailable while the database does not
    // answer; meanwhile a new connection is made by one caller, without holding up the others.
    explicit PostgresStore(const std::string& connection, PostgresTimeouts timeouts = {});
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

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
    using Clock = std::chrono::steady_clock;
    class Result;
    // A ready connection with the statements prepared, or null; never waits past the time-out.
    pg_conn* Connect(std::string& problem);
    void Reconnect();
    Result Run(const char* statement, std::initializer_list<std::string> values, int expected);
    // work() on the connection, holding it; a connection that stops answering is let go.
    template <typename Work> auto Locked(const Work& work) -> decltype(work());
    // One prepared statement; the connection is held.
    Result Execute(const char* statement, const std::vector<std::string>& values, int expected);
    // Prepared statements sent at once and answered in one round trip, each answer as it came;
    // the connection is held. They are one transaction, committed before this returns: a
    // statement that fails rolls back those before it and skips those after.
    using Call = std::pair<const char*, std::vector<std::string>>;
    std::vector<Result> Pipelined(const std::vector<Call>& calls);
    // Reads the list's ranks afresh when the database counts other rows than they hold.
    void KeepListCurrent(int category);
    void ReadList(int category);
    Result Wait(pg_conn* connection, Clock::time_point deadline);
    // The next result of the statements sent, null after each statement's last.
    Result Next(pg_conn* connection, Clock::time_point deadline);

    const std::string address_;
    const PostgresTimeouts timeouts_;
    std::timed_mutex mutex_; // one connection, one statement at a time
    pg_conn* connection_ = nullptr;
    std::atomic<bool> connected_ = true;
    std::mutex reconnectMutex_;
    bool reconnecting_ = false;
    Clock::time_point nextTry_{};
    // Ranks and totals, as far as this server has read or added them; the connection's lock
    // guards them too.
    RankIndex index_;
};

} // namespace pelloria::results
