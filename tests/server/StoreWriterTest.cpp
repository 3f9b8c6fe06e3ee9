#include "server/StoreWriter.h"
#include "ServerFixture.h"
#include "game/PlayedRecording.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace pelloria::results {
namespace {

// A store whose answers the tests below do not look at, but for the commits.
class StubStore : public ResultStore {
public:
    std::string RecordingOf(int, const std::string&, std::int64_t) override { return {}; }
    int RankOf(int, std::int64_t) override { return 1; }
    std::vector<ResultRow> Best(int, int) override { return {}; }
    int Count(int) override { return 0; }
    std::string Secret() override { return "secret"; }
    void AddMatchRecord(const std::string&, std::int64_t, const std::string&) override {}
    std::optional<std::string> MatchRecord(const std::string&) override { return std::nullopt; }
    std::vector<std::string> LatestMatchRecords(int) override { return {}; }
};

// A store that holds its first commit until let go, notes each group, and fails the groups
// it is told to, after they would have been written.
class GroupStore final : public StubStore {
public:
    std::vector<AddedResult> AddAll(const std::vector<PendingResult>& results) override {
        std::unique_lock lock(mutex_);
        groups.push_back(results.size());
        const bool first = groups.size() == 1;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !first || released_; });
        if (failing) {
            throw StoreUnavailable("the disk is full");
        }
        committed += static_cast<int>(results.size());
        return std::vector<AddedResult>(results.size(), {true, 1, committed});
    }
    int Count(int) override { return committed; }

    void WaitForFirstGroup() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !groups.empty(); });
    }
    void Release(bool fail) {
        std::lock_guard lock(mutex_);
        failing = fail;
        released_ = true;
        changed_.notify_all();
    }

    std::vector<std::size_t> groups;
    std::atomic<int> committed = 0;
    bool failing = false;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
};

PendingResult Result(int value) { return {{0, 1, value, "P" + std::to_string(value), "s"}, {}}; }

// While one group is being committed the others wait and go together in the next; nobody hears
// back before their own group is committed, and when that commit fails, everyone of the group
// hears the failure and nobody a success.
TEST(StoreWriter, ResultsWaitingMeanwhileGoInOneGroupAndShareItsOutcome) {
    for (const bool fail : {false, true}) {
        GroupStore store;
        StoreWriter writer(store);
        std::atomic<int> answered = 0, refused = 0;
        auto first = std::async(std::launch::async, [&] { return writer.Add(Result(1)); });
        store.WaitForFirstGroup();
        std::vector<std::thread> senders;
        for (int i = 2; i <= 5; ++i) {
            senders.emplace_back([&, i] {
                try {
                    EXPECT_EQ(writer.Add(Result(i)).total, 5) << "its own group's outcome";
                    EXPECT_EQ(store.committed, 5) << "answered before its commit";
                    ++answered;
                } catch (const StoreUnavailable&) {
                    ++refused;
                }
            });
        }
        // All four are waiting behind the held commit before it ends.
        while (writer.Waiting() < 4) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(answered + refused, 0);
        store.Release(fail);
        for (auto& sender : senders) {
            sender.join();
        }
        if (fail) {
            EXPECT_THROW(first.get(), StoreUnavailable);
        } else {
            EXPECT_EQ(first.get(), (AddedResult{true, 1, 1}));
        }
        EXPECT_EQ(store.groups, (std::vector<std::size_t>{1, 4})) << "failing " << fail;
        EXPECT_EQ(answered, fail ? 0 : 4);
        EXPECT_EQ(refused, fail ? 4 : 0);
        EXPECT_EQ(store.committed, fail ? 0 : 5);
    }
}

// A store that answers each result with its own value, and notes whether two commits ever
// overlapped.
class EchoStore final : public StubStore {
public:
    std::vector<AddedResult> AddAll(const std::vector<PendingResult>& results) override {
        overlapped = overlapped || committing.exchange(true);
        std::vector<AddedResult> added;
        for (const PendingResult& result : results) {
            added.push_back({true, static_cast<int>(result.row.value), 0});
        }
        stored += static_cast<int>(results.size());
        ++groups;
        committing = false;
        return added;
    }
    std::atomic<bool> committing = false, overlapped = false;
    std::atomic<int> stored = 0, groups = 0;
};

// Many senders at once: each hears its own result's outcome, once it is stored, and the
// commits come one after another, never two at a time.
TEST(StoreWriter, ManySendersEachHearTheirOwnOutcome) {
    EchoStore store;
    StoreWriter writer(store);
    constexpr int kSenders = 8, kEach = 300;
    std::atomic<int> wrong = 0;
    std::vector<std::thread> senders;
    for (int t = 0; t < kSenders; ++t) {
        senders.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const int value = t * kEach + i;
                wrong += writer.Add(Result(value)).rank != value;
            }
        });
    }
    for (auto& sender : senders) {
        sender.join();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(store.stored, kSenders * kEach);
    EXPECT_FALSE(store.overlapped);
    EXPECT_EQ(writer.Waiting(), 0u);
}

// A database whose every commit fails.
class RefusingStore final : public StubStore {
public:
    std::vector<AddedResult> AddAll(const std::vector<PendingResult>&) override {
        ++commits;
        throw StoreUnavailable("the disk is full");
    }
    std::atomic<int> commits = 0;
};

// Through the server: results whose commit failed are told to send again, never given a rank.
TEST(StoreWriter, AResultWhoseCommitFailsIsAnswered503WithoutARank) {
    auto owned = std::make_unique<RefusingStore>();
    RefusingStore& store = *owned;
    RunningServer server({0, true}, std::move(owned));
    const auto game = testing::PlayRecordedGame(4242);
    std::vector<std::thread> senders;
    std::atomic<int> unavailable = 0;
    for (int i = 0; i < 4; ++i) {
        senders.emplace_back([&, i] {
            const auto answer =
                i % 2 ? server.SubmitAsTheGame(1000 + i, 1, "OLD" + std::to_string(i))
                      : server.Client().Post("/api/recordings?name=N" + std::to_string(i),
                                             std::string(game.bytes.begin(), game.bytes.end()),
                                             "application/octet-stream");
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->body.find("rank"), std::string::npos) << answer->body;
            unavailable += answer->status == 503;
        });
    }
    for (auto& sender : senders) {
        sender.join();
    }
    EXPECT_EQ(unavailable, 4);
    EXPECT_GE(store.commits, 1);
}

} // namespace
} // namespace pelloria::results
