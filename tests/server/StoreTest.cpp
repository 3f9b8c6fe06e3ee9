/*
 * Store tests. Shared checks for ranking, duplicates, grouped adds with recordings, the kept
 * secret and concurrent adds run against SQLite and, when a throwaway PostgreSQL cluster can be
 * started, against PostgreSQL; otherwise the PostgreSQL tests skip. Further tests cover a group
 * that fails and leaves no rows, files that are not databases, many servers starting at once,
 * databases left by earlier servers with no counts or with a counting trigger, an error message
 * that must not reveal the secret, and a frozen database behind a running server.
 */
#include "ServerFixture.h"
#include "ThrowawayPostgres.h"
#include "server/PostgresStore.h"
#include "server/SqliteStore.h"
#include "server/StoreSchema.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>

namespace pelloria::results {
namespace {

using OpenStore = std::function<std::unique_ptr<ResultStore>()>;

ResultRow Row(std::int64_t received, int category, std::int64_t value, std::string name) {
    // Every row gets the same sender, so the checks below depend only on time, category, value and
    // name.
    return {received, category, value, std::move(name), "sender"};
}

std::vector<std::string> NamesOf(const std::vector<ResultRow>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) {
        names.push_back(row.name);
    }
    return names;
}

// What every store must do, run on a fresh empty database each time.
void RanksOrdersAndCountsDuplicatesOnce(ResultStore& store) {
    // Strategy: more is better, the earlier of two equal results first.
    EXPECT_TRUE(store.Add(Row(20, 1, 500, "CY")));
    EXPECT_TRUE(store.Add(Row(10, 1, 500, "ANNA")));
    EXPECT_TRUE(store.Add(Row(30, 1, 900, "BO")));
    // Same category, value and name as the earlier ANNA, so this is a duplicate even though its
    // received time differs.
    EXPECT_FALSE(store.Add(Row(40, 1, 500, "ANNA")));
    EXPECT_TRUE(store.Add(Row(50, 1, 501, "ANNA")));
    EXPECT_TRUE(store.Add(Row(60, 2, 500, "ANNA")));
    // Category 1 holds CY 500, ANNA 500, BO 900 and ANNA 501. Category 2's row is not counted.
    EXPECT_EQ(store.Count(1), 4);
    EXPECT_EQ(store.RankOf(1, 900), 1);
    // Rank is one more than the number of strictly better rows. For 500, BO 900 and ANNA 501 are
    // better, so the rank is 3. A value of 1 is worse than all four, so it is 5.
    EXPECT_EQ(store.RankOf(1, 500), 3);
    EXPECT_EQ(store.RankOf(1, 1), 5);
    EXPECT_EQ(store.RankAndCount(1, 500), std::make_pair(3, 4));
    // The two 500s tie, and ANNA, received at 10, comes before CY, received at 20, so ANNA 500 is
    // third.
    EXPECT_EQ(NamesOf(store.Best(1, 3)), (std::vector<std::string>{"BO", "ANNA", "ANNA"}));
    const auto all = store.Best(1, 100);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2].received, 10);
    EXPECT_EQ(all[3].name, "CY");
    EXPECT_EQ(all[3].sender, "sender");

    // Sniper: fewer shots are better.
    EXPECT_TRUE(store.Add(Row(1, 7, 40, "SLOW")));
    EXPECT_TRUE(store.Add(Row(2, 7, 35, "FAST")));
    EXPECT_EQ(NamesOf(store.Best(7, 100)), (std::vector<std::string>{"FAST", "SLOW"}));
    EXPECT_EQ(store.RankOf(7, 40), 2);
    // 36 shots lie between 35 and 40, so the rank is 2 of 2.
    EXPECT_EQ(store.RankAndCount(7, 36), std::make_pair(2, 2));

    // Quotes and statement-like names are data, nothing else.
    const std::string odd = "Bo'b\"); DROP TABLE results;--";
    EXPECT_TRUE(store.Add(Row(3, 16, 7, odd)));
    EXPECT_EQ(store.Best(16, 1).at(0).name, odd);
    // The odd name went into category 16; category 1 still holds 4 rows, and an unused category
    // gives 0 and an empty list.
    EXPECT_EQ(store.Count(1), 4);
    EXPECT_EQ(store.Count(3), 0);
    EXPECT_TRUE(store.Best(3, 100).empty());
}

PendingResult Pending(int category, std::int64_t value, std::string name, std::string recording) {
    // Every pending row is received at 100; recording is the bytes kept with it, and an empty one
    // means there are none.
    return {Row(100, category, value, std::move(name)), std::move(recording)};
}

// A group goes in as one; a checked game's recording is kept with its row, bytes as they came.
void KeepsRecordingsWithTheirRows(ResultStore& store) {
    // The explicit length keeps the embedded NUL, where a plain literal would stop.
    const std::string game("PL\0RV\xff\x01 any bytes", 18);
    const std::vector<AddedResult> added = store.AddAll(
        {Pending(113, 900, "ANNA", game), Pending(113, 800, "OLD", ""),
         Pending(113, 900, "ANNA", "another game"), Pending(113, 700, "Bo'b", "third")});
    // Each rank and total as they are once the whole group is in.
    EXPECT_EQ(added,
              (std::vector<AddedResult>{{true, 1, 3}, {true, 2, 3}, {false, 1, 3}, {true, 3, 3}}));
    // The first ANNA 900's recording is kept byte for byte.
    EXPECT_EQ(store.RecordingOf(113, "ANNA", 900), game);
    EXPECT_EQ(store.RecordingOf(113, "Bo'b", 700), "third");
    EXPECT_EQ(store.RecordingOf(113, "OLD", 800), "");
    // A recording is found only under the exact category, name and value.
    EXPECT_EQ(store.RecordingOf(113, "ANNA", 901), "");
    EXPECT_EQ(store.RecordingOf(13, "ANNA", 900), "");
    const auto best = store.Best(113, 10);
    ASSERT_EQ(best.size(), 3u);
    EXPECT_TRUE(best[0].hasRecording);
    EXPECT_FALSE(best[1].hasRecording);
    EXPECT_TRUE(best[2].hasRecording);
    EXPECT_EQ(store.Count(113), 3);
    // 900 and 800 beat 750, so its rank is 3.
    EXPECT_EQ(store.RankOf(113, 750), 3);
}

void KeepsOneSecret(const OpenStore& open) {
    std::string first;
    {
        // The first store is closed at the end of this block, so the check below reads the secret
        // back from the database and not from memory.
        auto store = open();
        first = store->Secret();
        // The secret is 64 characters long and stays the same on every call.
        EXPECT_EQ(first.size(), 64u);
        EXPECT_EQ(store->Secret(), first);
    }
    EXPECT_EQ(open()->Secret(), first);
}

void TakesConcurrentAddsWhole(ResultStore& store) {
    constexpr int kThreads = 4, kRows = 60;
    std::atomic<int> stored = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRows; ++i) {
                // Everyone sends the shared rows, each also its own.
                stored += store.Add(Row(i, 4, 1000 + i, "SHARED"));
                stored += store.Add(Row(i, 5, 1000 + i, "T" + std::to_string(t)));
                // Reads run alongside the writes from other threads.
                store.RankOf(4, 1000 + i);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // 60 shared rows plus 4 × 60 own rows, 300 successful adds in all.
    EXPECT_EQ(stored, kRows + kThreads * kRows);
    EXPECT_EQ(store.Count(4), kRows);
    EXPECT_EQ(store.Count(5), kThreads * kRows);
}

TEST(SqliteStore, RanksOrdersAndCountsDuplicatesOnce) {
    TemporaryFolder folder;
    SqliteStore store((folder.Path() / "results.sqlite").string());
    RanksOrdersAndCountsDuplicatesOnce(store);
}

TEST(SqliteStore, KeepsOneSecretAndTakesConcurrentAdds) {
    TemporaryFolder folder;
    const std::string file = (folder.Path() / "results.sqlite").string();
    // OpenResultStore chooses the store from its argument; here a file path opens SQLite.
    KeepsOneSecret([&] { return OpenResultStore(file); });
    SqliteStore store(file);
    TakesConcurrentAddsWhole(store);
}

TEST(SqliteStore, KeepsRecordingsAndAGroupThatFailsLeavesNoneOfItsRows) {
    TemporaryFolder folder;
    const std::string file = (folder.Path() / "results.sqlite").string();
    SqliteStore store(file);
    KeepsRecordingsWithTheirRows(store);
    // The database refuses the group's last recording: its rows before that go too.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER refuse BEFORE INSERT ON game_recordings"
                           " WHEN NEW.name = 'FAIL' BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    // The third pending row carries a recording named FAIL, so the whole group throws.
    EXPECT_THROW(store.AddAll({Pending(113, 1000, "FIRST", "game"), Pending(113, 1001, "PLAIN", ""),
                               Pending(113, 1002, "FAIL", "game")}),
                 std::runtime_error);
    // FIRST and PLAIN are gone with the group: the count stays 3, nothing reaches 1000, and FIRST
    // has no recording.
    EXPECT_EQ(store.Count(113), 3);
    EXPECT_EQ(store.RankOf(113, 999), 1);
    EXPECT_EQ(store.RecordingOf(113, "FIRST", 1000), "");
    EXPECT_EQ(store.Best(113, 1).at(0).name, "ANNA");
    // And the store goes on.
    EXPECT_TRUE(store.Add(Row(1, 113, 1000, "AFTER")));
    EXPECT_EQ(store.Count(113), 4);
}

TEST(SqliteStore, AFileThatIsNoDatabaseIsRefusedAndLeftAlone) {
    TemporaryFolder folder;
    const auto file = folder.Path() / "results.sqlite";
    {
        std::ofstream text(file);
        text << "not a database, but somebody's notes\n";
    }
    // Text that is not a database is refused rather than overwritten.
    EXPECT_THROW(SqliteStore(file.string()), std::runtime_error);
    // A path in a missing folder is refused; the folder is not created.
    EXPECT_THROW(SqliteStore((folder.Path() / "missing" / "x.sqlite").string()),
                 std::runtime_error);
    std::ifstream text(file);
    std::string line;
    std::getline(text, line);
    // The refused file still holds its original text.
    EXPECT_EQ(line, "not a database, but somebody's notes");
}

TEST(PostgresStore, BehavesAsTheSqliteStoreOnAThrowawayCluster) {
    ThrowawayPostgres cluster;
    if (!cluster.Running()) {
        GTEST_SKIP() << "no PostgreSQL cluster to test against: " << cluster.Problem();
    }
    const std::string first = cluster.NewDatabase();
    // NewDatabase returns the connection string of a fresh database, and an empty one would mean
    // it failed.
    ASSERT_FALSE(first.empty());
    {
        PostgresStore store(first);
        RanksOrdersAndCountsDuplicatesOnce(store);
        KeepsRecordingsWithTheirRows(store);
    }
    const std::string second = cluster.NewDatabase();
    KeepsOneSecret([&] { return OpenResultStore(second); });
    PostgresStore store(second);
    TakesConcurrentAddsWhole(store);
    // A database name that does not exist is refused at construction.
    EXPECT_THROW(PostgresStore(first + "x"), std::runtime_error);
}

TEST(PostgresStore, ServersStartingAtOnceOnAnEmptyDatabaseAllStart) {
    ThrowawayPostgres cluster;
    if (!cluster.Running()) {
        GTEST_SKIP() << "no PostgreSQL cluster to test against: " << cluster.Problem();
    }
    constexpr int kServers = 6;
    // Four rounds, each on a fresh empty database, give the start-up race several chances to show.
    for (int round = 0; round < 4; ++round) {
        const std::string database = cluster.NewDatabase();
        std::atomic<int> waiting = kServers;
        std::mutex mutex;
        std::vector<std::string> problems;
        std::vector<std::thread> servers;
        for (int i = 0; i < kServers; ++i) {
            servers.emplace_back([&] {
                // Each thread counts itself in, then spins until all six have, so the six
                // constructors run as close together as the threads allow.
                for (--waiting; waiting > 0;) {
                    std::this_thread::yield();
                }
                try {
                    PostgresStore store(database);
                    // Reading the secret makes each store create or read the shared settings
                    // during the race.
                    store.Secret();
                } catch (const std::exception& e) {
                    std::lock_guard lock(mutex);
                    problems.push_back(e.what());
                }
            });
        }
        for (auto& server : servers) {
            server.join();
        }
        // gtest evaluates the streamed message only when the expectation fails, so problems[0] is
        // read only when there is a problem.
        EXPECT_TRUE(problems.empty()) << problems.size() << " did not start: " << problems[0];
        PostgresStore store(database);
        // After the race, the database accepts rows.
        EXPECT_TRUE(store.Add(Row(1, 1, 1, "AFTER")));
    }
}

// Two servers on one database, the first of them on rows left by a server that kept no
// counts: each one's ranks and totals take in what the other added, and a group whose
// statements fail stores nothing and leaves the store working.
TEST(PostgresStore, RanksHoldWhenAnotherServerAddsRows) {
    ThrowawayPostgres cluster;
    if (!cluster.Running()) {
        GTEST_SKIP() << "no PostgreSQL cluster to test against: " << cluster.Problem();
    }
    const std::string database = cluster.NewDatabase();
    {
        // A connection of its own plays an earlier server: it creates the results table and adds
        // three rows, without any count table.
        PGconn* earlier = PQconnectdb(database.c_str());
        for (const std::string& sql :
             {std::string(kCreateResults),
              std::string("INSERT INTO results VALUES (1, 1, 500, 'OLD', 's'), (1, 7, 40, "
                          "'OLDSNIPER', 's'), (1, 1, 300, 'OLDER', 's')")}) {
            PGresult* result = PQexec(earlier, sql.c_str());
            EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(earlier);
            PQclear(result);
        }
        PQfinish(earlier);
    }
    PostgresStore first(database);
    PostgresStore second(database);
    // Category 1 holds OLD 500 and OLDER 300. For 400, 500 is better, so the result is rank 2 of
    // 2.
    EXPECT_EQ(first.RankAndCount(1, 400), std::make_pair(2, 2));
    EXPECT_TRUE(first.Add(Row(2, 1, 700, "A")));
    // The second store sees first's A 700. For 600, 700 is better and 500 is worse, so the result
    // is 2 of 3.
    EXPECT_EQ(second.RankAndCount(1, 600), std::make_pair(2, 3));
    EXPECT_TRUE(second.Add(Row(3, 1, 900, "B")));
    // A 700 is a duplicate even though another store added a row in between.
    EXPECT_FALSE(first.Add(Row(4, 1, 700, "A")));
    // For 800 only B 900 is better, so the result is 2 of 4.
    EXPECT_EQ(first.RankAndCount(1, 800), std::make_pair(2, 4));
    EXPECT_EQ(first.RankOf(1, 900), 1);
    EXPECT_EQ(second.Count(1), 4);
    EXPECT_TRUE(second.Add(Row(5, 7, 35, "FAST")));
    // Category 7 holds OLDSNIPER 40 and FAST 35. With fewer shots better, 38 is 2 of 2.
    EXPECT_EQ(first.RankAndCount(7, 38), std::make_pair(2, 2));

    // A sender that is no text to the database fails the group: none of its rows is stored,
    // neither those that go in before that row nor those after it.
    const PendingResult notText{{1, 1, 1001, "BAD", "\xff"}, ""};
    // The invalid sender is the last row, but the AFTER and NEW rows before it must not stay.
    EXPECT_THROW(first.AddAll({Pending(7, 30, "AFTER", ""), Pending(1, 1000, "NEW", ""), notText}),
                 std::runtime_error);
    // Category 7 still holds two rows; 30 shots would rank first.
    EXPECT_EQ(first.RankAndCount(7, 30), std::make_pair(1, 2));
    // Category 1 still holds four rows; 950 is beaten by none of them, and both stores agree.
    EXPECT_EQ(second.RankAndCount(1, 950), std::make_pair(1, 4));
    EXPECT_EQ(first.RankAndCount(1, 950), std::make_pair(1, 4));
    EXPECT_TRUE(second.Add(Row(6, 1, 1100, "TOP")));
    // C opens category 9 as 1 of 1. NEW 1000 is beaten only by TOP 1100, so it is 2 of 6: OLD,
    // OLDER, A, B, TOP and NEW.
    EXPECT_EQ(first.AddAll({Pending(9, 1, "C", "game"), Pending(1, 1000, "NEW", "")}),
              (std::vector<AddedResult>{{true, 1, 1}, {true, 2, 6}}));
    // 1100 and 1000 now beat 950, so it is 3 of 6.
    EXPECT_EQ(second.RankAndCount(1, 950), std::make_pair(3, 6));
    // A recording added through one store is readable through the other.
    EXPECT_EQ(second.RecordingOf(9, "C", 1), "game");
}

// A database whose counts an earlier server kept with a trigger on every added row: the
// counts go on from where they are, and a row added now is counted once, not by the trigger
// too.
TEST(PostgresStore, CountsKeptByTheEarlierTriggerGoOnOnce) {
    ThrowawayPostgres cluster;
    if (!cluster.Running()) {
        GTEST_SKIP() << "no PostgreSQL cluster to test against: " << cluster.Problem();
    }
    const std::string database = cluster.NewDatabase();
    PGconn* earlier = PQconnectdb(database.c_str());
    const auto run = [&](const std::string& sql) {
        PGresult* result = PQexec(earlier, sql.c_str());
        // Returns the first value when the query gives exactly one row, and an empty string
        // otherwise.
        const std::string answer = PQntuples(result) == 1 ? PQgetvalue(result, 0, 0) : "";
        EXPECT_NE(PQresultStatus(result), PGRES_FATAL_ERROR) << PQerrorMessage(earlier);
        PQclear(result);
        return answer;
    };
    run(kCreateResults);
    run("CREATE TABLE result_counts (category INTEGER PRIMARY KEY, total BIGINT NOT NULL)");
    run("CREATE FUNCTION results_count_row() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " INSERT INTO result_counts (category, total) VALUES (NEW.category, 1)"
        " ON CONFLICT (category) DO UPDATE SET total = result_counts.total + 1;"
        " RETURN NULL; END $$");
    run("CREATE TRIGGER results_counted AFTER INSERT ON results"
        " FOR EACH ROW EXECUTE FUNCTION results_count_row()");
    // The trigger counts these two rows, so result_counts starts with a total of 2 for category 1.
    run("INSERT INTO results VALUES (1, 1, 500, 'OLD', 's'), (1, 1, 300, 'OLDER', 's')");
    {
        PostgresStore store(database);
        EXPECT_EQ(store.RankAndCount(1, 400), std::make_pair(2, 2));
        // After the group, category 1 holds NEW 900, OLD 500, OLDER 300 and LAST 200. That gives
        // ranks 1 and 4 of 4, and the repeated OLD 500 is a duplicate at rank 2.
        EXPECT_EQ(store.AddAll({Pending(1, 900, "NEW", ""), Pending(1, 200, "LAST", "game"),
                                Pending(1, 500, "OLD", "")}),
                  (std::vector<AddedResult>{{true, 1, 4}, {true, 4, 4}, {false, 2, 4}}));
        EXPECT_EQ(store.Count(1), 4);
    }
    // 4 and not 6: the two new rows were counted once, by the store alone.
    EXPECT_EQ(run("SELECT total FROM result_counts WHERE category = 1"), "4");
    // The store removed the earlier counting trigger.
    EXPECT_EQ(run("SELECT COUNT(*) FROM pg_trigger WHERE tgname = 'results_counted'"), "0");
    PQfinish(earlier);
}

TEST(SqliteStore, AFailureToKeepTheSecretDoesNotSayTheSecret) {
    TemporaryFolder folder;
    const std::string file = (folder.Path() / "results.sqlite").string();
    // The first store creates the database, its settings included.
    SqliteStore(file).Add(Row(1, 1, 1, "FIRST"));
    {
        // As a database that can be read but not written refuses it.
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // Emptying settings forces the next store to write a new secret, and the trigger makes
        // that write fail with a read-only error.
        sqlite3_exec(db,
                     "DELETE FROM settings; CREATE TRIGGER refuse BEFORE INSERT ON settings"
                     " BEGIN SELECT RAISE(FAIL, 'attempt to write a readonly database'); END",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    try {
        SqliteStore(file).Secret();
        ADD_FAILURE() << "the secret could not be kept, yet no error";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        // The message must carry the database's own reason.
        EXPECT_NE(message.find("readonly"), std::string::npos) << message;
        // No run of 32 hex digits may appear, so a generated secret is not echoed in the error.
        EXPECT_FALSE(std::regex_search(message, std::regex("[0-9a-f]{32}"))) << message;
    }
}

TEST(PostgresStore, ASilentDatabaseMeans503ForResultsWhileKeptPagesStillShow) {
    ThrowawayPostgres cluster;
    if (!cluster.Running()) {
        GTEST_SKIP() << "no PostgreSQL cluster to test against: " << cluster.Problem();
    }
    using std::chrono::milliseconds;
    // Kept pages are rebuilt after 300 ms.
    ServerOptions options{0, true, milliseconds(300)};
    RunningServer server(
        options, std::make_unique<PostgresStore>(
                     cluster.NewDatabase(),
                     PostgresTimeouts{milliseconds(500), milliseconds(500), milliseconds(200)}));
    auto client = server.Client();
    ASSERT_EQ(server.SubmitAsTheGame(40, 9, "BEFORE")->status, 200);
    ASSERT_NE(client.Get("/")->body.find("BEFORE"), std::string::npos);

    cluster.Freeze(true);
    // Within 300 ms the kept page is still fresh, so no query is needed.
    EXPECT_NE(client.Get("/")->body.find("BEFORE"), std::string::npos) << "kept, still fresh";
    const auto refused = server.SubmitAsTheGame(41, 9, "WHILESILENT");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    // The 503 tells the client to retry after 60 seconds.
    EXPECT_EQ(refused->get_header_value("Retry-After"), "60");
    // At 400 ms the kept page is past its 300 ms age, yet it is still served, because the database
    // cannot give a newer one.
    std::this_thread::sleep_for(milliseconds(400));
    const auto old = client.Get("/");
    EXPECT_EQ(old->status, 200) << "kept while the database is away, however old";
    EXPECT_NE(old->body.find("BEFORE"), std::string::npos);
    // Category 12 has no kept page, so there is nothing to fall back on.
    EXPECT_EQ(client.Get("/api/top?category=12")->status, 503) << "never made, cannot be";
    // Every request at once is answered within the time-outs, not one after another.
    std::vector<std::thread> senders;
    std::atomic<int> unavailable = 0;
    for (int i = 0; i < 4; ++i) {
        senders.emplace_back([&, i] {
            const auto answer = server.SubmitAsTheGame(50 + i, 9, "MANY");
            unavailable += answer && answer->status == 503;
        });
    }
    for (auto& sender : senders) {
        sender.join();
    }
    // All four concurrent submissions must get 503 within the time-outs.
    EXPECT_EQ(unavailable, 4);

    cluster.Freeze(false);
    // The woken database first works off the connections queued while it slept,
    // which on a busy machine can outlast the store's half-second time-outs.
    auto back = server.SubmitAsTheGame(60, 9, "AFTER");
    // Retries run for at most 50 × 200 ms, about ten seconds, while the database works off its
    // backlog.
    for (int tries = 0; tries < 50 && back && back->status == 503; ++tries) {
        std::this_thread::sleep_for(milliseconds(200));
        back = server.SubmitAsTheGame(60, 9, "AFTER");
    }
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 200);
    // The refused result may have reached the database before it fell silent: sent again,
    // it is there once.
    EXPECT_EQ(server.SubmitAsTheGame(41, 9, "WHILESILENT")->status, 200);
    const auto names = NamesOf(server.Store().Best(9, 100));
    // The resent result and the retried AFTER each appear once, however many times they were sent.
    EXPECT_EQ(std::count(names.begin(), names.end(), "WHILESILENT"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "AFTER"), 1);
}

} // namespace
} // namespace pelloria::results
