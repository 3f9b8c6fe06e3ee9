#include "ThrowawayPostgres.h"
#include "online/VersusConnection.h"
#include "server/QuickPairing.h"
#include "server/SharedLobby.h"
#include "server/VersusChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The quick-match queue that servers share on one PostgreSQL database pairs by the players'
// ratings as the one-process queue does, with the waits the database counts.

namespace pelloria::results {
namespace {

using namespace std::chrono_literals;
using Found = SharedLobby::Found;

// Runs `io` until `ask` is answered.
Found Answer(boost::asio::io_context& io, const std::function<void(SharedLobby::Answer)>& ask) {
    std::optional<Found> found;
    ask([&](const Found& answer) { found = answer; });
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!found && std::chrono::steady_clock::now() < until) {
        io.restart();
        io.run_for(10ms);
    }
    EXPECT_TRUE(found) << "no answer from the database";
    return found.value_or(Found{});
}

TEST(SharedLobby, TheSharedQueuePairsSimilarRecordsAndWidensWithTheWait) {
    ThrowawayPostgres cluster;
    if (!cluster.Running()) {
        GTEST_SKIP() << "no PostgreSQL cluster to test against: " << cluster.Problem();
    }
    const std::string database = cluster.NewDatabase();
    boost::asio::io_context io;
    SharedLobby one(io, database, "ws://one");
    SharedLobby two(io, database, "ws://two");
    const auto quick = [&](SharedLobby& lobby, const char* code, double rating) {
        return Answer(io, [&](SharedLobby::Answer answer) { lobby.Quick(code, rating, answer); });
    };

    // A winner waits; a loser does not meet it but waits too; a second winner meets the first.
    Found found = quick(one, "WINNA", QuickRating(9, 0));
    ASSERT_TRUE(found.reached);
    EXPECT_EQ(found.code, "WINNA");
    EXPECT_FALSE(found.owner) << "nobody waited: it waits";
    found = quick(two, "LOSEA", QuickRating(0, 9));
    EXPECT_EQ(found.code, "LOSEA");
    EXPECT_FALSE(found.owner) << "a loser is not paired with a winner at once";
    found = quick(two, "WINNB", QuickRating(8, 0));
    EXPECT_TRUE(found.taken);
    EXPECT_EQ(found.code, "WINNA");
    EXPECT_EQ(found.owner, "ws://one");
    EXPECT_DOUBLE_EQ(found.rating, QuickRating(9, 0));

    // Two a win apart wait side by side; once their window has widened, the server one of them
    // waits at pairs them, moving its own player over to the other's match.
    EXPECT_FALSE(quick(one, "NEWCO", QuickRating(0, 0)).owner);
    EXPECT_FALSE(quick(two, "ONEUP", QuickRating(2, 0)).owner);
    const auto sweep = [&](SharedLobby& lobby) {
        return Answer(io, [&](SharedLobby::Answer answer) { lobby.Sweep(answer); }).moves;
    };
    EXPECT_TRUE(sweep(one).empty()) << "0.5 and 0.75 are too far apart at once";
    std::this_thread::sleep_for(2500ms);
    const auto moves = sweep(one);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].mine, "NEWCO");
    EXPECT_EQ(moves[0].code, "ONEUP");
    EXPECT_EQ(moves[0].owner, "ws://two");
    EXPECT_TRUE(sweep(two).empty()) << "both are out of the queue";

    // The loser still waits, and a player come back to the queue with its rating meets it.
    two.Requeue("ONEUP", "ws://two", QuickRating(0, 8));
    found = quick(two, "LOSEB", QuickRating(0, 8)); // after the requeue, on its thread
    EXPECT_TRUE(found.taken);
    EXPECT_EQ(found.code, "ONEUP") << "the closest rating, though the other waited longer";
}

// A result server's Versus channel in this process, sharing its lobby on `database`.
class SharedServer {
public:
    explicit SharedServer(const std::string& database) : channel_({.speed = 20}) {
        port_ = channel_.Bind("127.0.0.1", 0);
        channel_.Share(database, "ws://127.0.0.1:" + std::to_string(port_) + "/versus");
        thread_ = std::thread([this] { channel_.Run(); });
    }
    ~SharedServer() {
        channel_.Stop();
        thread_.join();
    }
    online::ServerAddress Address() const {
        return {"127.0.0.1", std::to_string(port_), "/versus"};
    }
    std::string Url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/versus"; }

private:
    VersusChannel channel_;
    int port_ = 0;
    std::thread thread_;
};

// A quick match taken from the shared queue whose maker has gone by the time its new player is
// relayed there: that player waits in the queue again instead of being sent away, and meets the
// next one to come.
TEST(SharedLobby, APlayerRelayedToAQuickMatchGoneMeanwhileWaitsAgain) {
    ThrowawayPostgres cluster;
    if (!cluster.Running()) {
        GTEST_SKIP() << "no PostgreSQL cluster to test against: " << cluster.Problem();
    }
    const std::string database = cluster.NewDatabase();
    SharedServer one(database);
    SharedServer two(database);
    boost::asio::io_context io;
    // A match that server one no longer holds, still in the queue under its name.
    SharedLobby ghost(io, database, one.Url());
    ASSERT_EQ(
        Answer(io, [&](SharedLobby::Answer answer) { ghost.Quick("GHOST", 0.5, answer); }).code,
        "GHOST");

    struct Seen {
        std::vector<online::ServerMessage> messages;
        bool gone = false;
        bool Has(const std::string& type) const {
            return std::ranges::any_of(messages, [&](const auto& m) { return m.type == type; });
        }
    };
    Seen bob;
    Seen carol;
    online::VersusConnection toTwo(io, two.Address());
    toTwo.Open(
        online::WriteHello({"BOB", "quick", {}}),
        [&](const online::ServerMessage& message) { bob.messages.push_back(message); },
        [&](online::Gone) { bob.gone = true; });
    const auto runFor = [&](std::chrono::milliseconds most, const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + most;
        while (!done() && std::chrono::steady_clock::now() < until) {
            io.restart();
            io.run_for(10ms);
        }
    };
    runFor(1500ms, [] { return false; }); // BOB took the ghost, was refused, and waits again
    EXPECT_FALSE(bob.gone) << "BOB was sent away";
    EXPECT_FALSE(bob.Has("error"));
    online::VersusConnection toOne(io, one.Address());
    toOne.Open(
        online::WriteHello({"CAROL", "quick", {}}),
        [&](const online::ServerMessage& message) { carol.messages.push_back(message); },
        [&](online::Gone) { carol.gone = true; });
    runFor(10s, [&] { return bob.Has("start") && carol.Has("start"); });
    ASSERT_TRUE(bob.Has("start") && carol.Has("start"));
    const std::vector<std::string> players = {"BOB", "CAROL"};
    for (const auto& message : bob.messages) {
        if (message.start) {
            EXPECT_EQ(message.start->players, players);
        }
    }
}

} // namespace
} // namespace pelloria::results
