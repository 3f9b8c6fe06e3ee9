#include "ServerFixture.h"
#include "ThrowawayPostgres.h"
#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

namespace pelloria::results {
namespace {

using OpenStore = std::function<std::unique_ptr<ResultStore>()>;

ResultRow Row(std::int64_t received, int category, std::int64_t value, std::string name) {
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
    EXPECT_FALSE(store.Add(Row(40, 1, 500, "ANNA")));
    EXPECT_TRUE(store.Add(Row(50, 1, 501, "ANNA")));
    EXPECT_TRUE(store.Add(Row(60, 2, 500, "ANNA")));
    EXPECT_EQ(store.Count(1), 4);
    EXPECT_EQ(store.RankOf(1, 900), 1);
    EXPECT_EQ(store.RankOf(1, 500), 3);
    EXPECT_EQ(store.RankOf(1, 1), 5);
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

    // Quotes and statement-like names are data, nothing else.
    const std::string odd = "Bo'b\"); DROP TABLE results;--";
    EXPECT_TRUE(store.Add(Row(3, 16, 7, odd)));
    EXPECT_EQ(store.Best(16, 1).at(0).name, odd);
    EXPECT_EQ(store.Count(1), 4);
    EXPECT_EQ(store.Count(3), 0);
    EXPECT_TRUE(store.Best(3, 100).empty());
}

void KeepsOneSecret(const OpenStore& open) {
    std::string first;
    {
        auto store = open();
        first = store->Secret();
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
                store.RankOf(4, 1000 + i);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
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
    KeepsOneSecret([&] { return OpenResultStore(file); });
    SqliteStore store(file);
    TakesConcurrentAddsWhole(store);
}

TEST(SqliteStore, AFileThatIsNoDatabaseIsRefusedAndLeftAlone) {
    TemporaryFolder folder;
    const auto file = folder.Path() / "results.sqlite";
    {
        std::ofstream text(file);
        text << "not a database, but somebody's notes\n";
    }
    EXPECT_THROW(SqliteStore(file.string()), std::runtime_error);
    EXPECT_THROW(SqliteStore((folder.Path() / "missing" / "x.sqlite").string()),
                 std::runtime_error);
    std::ifstream text(file);
    std::string line;
    std::getline(text, line);
    EXPECT_EQ(line, "not a database, but somebody's notes");
}

TEST(PostgresStore, BehavesAsTheSqliteStoreOnAThrowawayCluster) {
    ThrowawayPostgres cluster;
    if (!cluster.Running()) {
        GTEST_SKIP() << "no PostgreSQL cluster to test against: " << cluster.Problem();
    }
    const std::string first = cluster.NewDatabase();
    ASSERT_FALSE(first.empty());
    {
        PostgresStore store(first);
        RanksOrdersAndCountsDuplicatesOnce(store);
    }
    const std::string second = cluster.NewDatabase();
    KeepsOneSecret([&] { return OpenResultStore(second); });
    PostgresStore store(second);
    TakesConcurrentAddsWhole(store);
    EXPECT_THROW(PostgresStore(first + "x"), std::runtime_error);
}

} // namespace
} // namespace pelloria::results
