/*
 * Runs a results::VersusChannel on a loopback port inside the test process and drives it with
 * VersusConnection clients on one io_context. Server runs the channel's Run loop on a thread of
 * its own and stops it in its destructor. Client keeps every ServerMessage it receives and whether
 * its connection has gone. RunUntil pumps the io_context in 10 ms slices until a condition holds
 * or a time limit passes. Pair and Table form matches by code through the hello greeting, and each
 * test sends raw JSON texts and waits for the messages and side events the channel should send
 * back.
 */
#include "online/MatchRecord.h"
#include "online/VersusConnection.h"
#include "server/VersusChannel.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The Versus channel of the result server, in this process, with clients that
// say what the tests make them say.

namespace pelloria::online {
namespace {

using namespace std::chrono_literals;

class Server {
public:
    explicit Server(results::VersusChannelOptions options = {.speed = 20},
                    results::ResultStore* store = nullptr)
        : channel_(options) {
        if (store) {
            channel_.KeepRecords(*store);
        }
        // Port 0 asks the system for any free port; the port Bind returns is kept for Address.
        port_ = channel_.Bind("127.0.0.1", 0);
        // Run starts only after Bind, on its own thread, so the clients' io_context on the test
        // thread never shares a thread with the channel.
        thread_ = std::thread([this] { channel_.Run(); });
    }
    ~Server() {
        // Stop is called before join so the Run loop can return and the thread can be joined.
        channel_.Stop();
        thread_.join();
    }
    ServerAddress Address() const { return {"127.0.0.1", std::to_string(port_), "/versus"}; }

private:
    results::VersusChannel channel_;
    int port_ = 0;
    std::thread thread_;
};

// A client that keeps everything the server sends.
class Client {
public:
    // The io_context and the address are kept so Reconnect can open a fresh connection; the
    // io_context is held by reference and must outlive the client.
    Client(boost::asio::io_context& io, ServerAddress address)
        : connection_(std::make_unique<VersusConnection>(io, address)), io_(io),
          address_(std::move(address)) {}

    void Open(const std::string& greeting) {
        // Cleared on each Open, so a reconnected client is not counted as gone because its earlier
        // connection went.
        gone_ = false;
        // Every message is appended to messages in the order it arrives; the second handler only
        // marks the connection as gone.
        connection_->Open(
            greeting, [this](const ServerMessage& message) { messages.push_back(message); },
            [this](online::Gone) { gone_ = true; });
    }
    // The connection lost and a new one that greets with `greeting`.
    void Reconnect(const std::string& greeting) {
        // The old connection is dropped before it is replaced, and its messages stay in the list,
        // so callers search from an index taken before the reconnect.
        connection_->Drop();
        connection_ = std::make_unique<VersusConnection>(io_, address_);
        Open(greeting);
    }
    void Send(const std::string& text) { connection_->Send(text); }
    void Drop() { connection_->Drop(); }
    bool Gone() const { return gone_; }

    // The first message of `type` from the `from`th on, or nothing.
    const ServerMessage* Find(const std::string& type, std::size_t from = 0) const {
        // The pointer returned points into messages; receiving more messages can move the vector,
        // so callers copy what they need before running the io_context again.
        for (std::size_t i = from; i < messages.size(); ++i) {
            if (messages[i].type == type) {
                return &messages[i];
            }
        }
        return nullptr;
    }
    // Events of `kind` on `side` among the messages.
    int Count(SideEvent kind, int side) const {
        int count = 0;
        for (const ServerMessage& message : messages) {
            // Each matching event adds 1 and any other adds 0; messages without an event are
            // skipped by the first test.
            count += message.event && message.event->kind == kind && message.event->side == side;
        }
        return count;
    }

    std::vector<ServerMessage> messages;

private:
    std::unique_ptr<VersusConnection> connection_;
    boost::asio::io_context& io_;
    ServerAddress address_;
    bool gone_ = false;
};

// Runs the clients until `done` holds, five seconds at most.
bool RunUntil(boost::asio::io_context& io, const std::function<bool()>& done,
              std::chrono::milliseconds most = 5000ms) {
    // done is checked before each slice, so a condition that already holds returns at once without
    // running anything.
    const auto until = std::chrono::steady_clock::now() + most;
    while (!done() && std::chrono::steady_clock::now() < until) {
        // run_for leaves the context stopped when it runs out of work, and restart lets the next
        // slice run it again.
        io.restart();
        io.run_for(10ms);
    }
    // Checked once more after the loop, so the result says whether the condition held, not only
    // whether time ran out.
    return done();
}

// Two clients in a match made by code: a made it, b joined.
struct Pair {
    // io is declared before a and b, so it is constructed before the clients that hold a reference
    // to it.
    explicit Pair(const Server& server) : a(io, server.Address()), b(io, server.Address()) {
        // The maker greets with new and waits for its code, then the joiner greets with that code;
        // the pair is ready once both have a start.
        a.Open(WriteHello({"ALICE", "new", {}}));
        EXPECT_TRUE(RunUntil(io, [&] { return a.Find("code") != nullptr; }));
        b.Open(WriteHello({"BOB", a.Find("code")->text, {}}));
        EXPECT_TRUE(RunUntil(io, [&] { return a.Find("start") && b.Find("start"); }));
    }
    boost::asio::io_context io;
    Client a;
    Client b;
};

// A shot by side 0 aimed at (290, 300), sent unchanged wherever side 0 shoots.
constexpr const char* kAimUp = R"({"type":"shot","side":0,"x":290,"y":300})";

TEST(VersusChannel, AMatchMadeByCodeStartsBothOnOneSeedAndTellsBothOfEachShot) {
    Server server;
    Pair pair(server);
    const MatchStart a = *pair.a.Find("start")->start; // copies: more messages come
    const MatchStart b = *pair.b.Find("start")->start;
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.side, 0);
    EXPECT_EQ(b.side, 1);
    EXPECT_EQ(a.players, (std::vector<std::string>{"ALICE", "BOB"}));
    // Each player gets its own token, because a token alone is enough to take a seat back after a
    // reconnect.
    EXPECT_NE(a.token, b.token);
    pair.a.Send(kAimUp);
    pair.b.Send(R"({"type":"shot","side":1,"x":290,"y":300})");
    ASSERT_TRUE(RunUntil(pair.io, [&] {
        // Each side must see the other's shot exactly once and two ready events of its own.
        return pair.a.Count(SideEvent::kShot, 1) == 1 && pair.b.Count(SideEvent::kShot, 0) == 1 &&
               pair.a.Count(SideEvent::kReady, 0) == 2 && pair.b.Count(SideEvent::kReady, 1) == 2;
    }));
    // Both see the same boards.
    EXPECT_EQ(pair.a.messages.back().type, pair.b.messages.back().type);
    // A third greeting with the code of a started match is answered with an error, and that
    // connection closes.
    Client late(pair.io, server.Address());
    late.Open(WriteHello({"CAROL", a.code, {}}));
    ASSERT_TRUE(RunUntil(pair.io, [&] { return late.Gone(); }));
    ASSERT_NE(late.Find("error"), nullptr) << "a started match takes no third player";
}

TEST(VersusChannel, QuickMatchPairsTheTwoWhoWait) {
    Server server;
    boost::asio::io_context io;
    Client a(io, server.Address());
    Client b(io, server.Address());
    a.Open(WriteHello({"ALICE", "quick", {}}));
    // The first player waits alone for 100 ms so the two greetings reach the channel in order; the
    // lambda never holds, so RunUntil runs for the whole time.
    RunUntil(
        io, [] { return false; }, 100ms);
    b.Open(WriteHello({"BOB", "quick", {}}));
    ASSERT_TRUE(RunUntil(io, [&] { return a.Find("start") && b.Find("start"); }));
    // Players of a quick match get no code message, but both start messages carry the same match
    // code.
    EXPECT_EQ(a.Find("code"), nullptr);
    EXPECT_EQ(a.Find("start")->start->code, b.Find("start")->start->code);
}

// Two who have won often and two who have lost as often come in turns, a winner first: the
// queue pairs the winners and the losers, not whoever waits the longest.
TEST(VersusChannel, QuickMatchPairsPlayersOfSimilarRecords) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("pelloria-quick-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        const auto store = results::OpenResultStore((folder / "results.sqlite").string());
        // Nine matches for each pair, all won by side 0, give two names a record of wins and two a
        // record of losses.
        for (int i = 0; i < 9; ++i) {
            for (const auto& [winner, loser] :
                 {std::pair{"STRONG", "WEAK"}, {"STRONG2", "WEAK2"}}) {
                MatchEnd end;
                end.winner = 0;
                end.why = "cleared";
                store->AddMatchRecord(std::string(winner) + std::to_string(i), i,
                                      WriteMatchRecord({"ABCDE", 1, {winner, loser}, {}, end}));
            }
        }
        // Declared after the store, so the server is destroyed first and never outlives the store
        // it keeps records in.
        Server server({.speed = 20}, store.get());
        boost::asio::io_context io;
        RunUntil(
            io, [] { return false; }, 500ms); // the records are counted
        std::vector<std::unique_ptr<Client>> clients;
        for (const char* name : {"STRONG", "WEAK", "STRONG2", "WEAK2"}) {
            clients.push_back(std::make_unique<Client>(io, server.Address()));
            clients.back()->Open(WriteHello({name, "quick", {}}));
            // The 150 ms pauses fix the order of arrival: a winner, a loser, a winner, a loser.
            RunUntil(
                io, [] { return false; }, 150ms);
        }
        ASSERT_TRUE(RunUntil(io, [&] {
            return std::ranges::all_of(clients, [](const auto& c) { return c->Find("start"); });
        }));
        const std::vector<std::string> winners = {"STRONG", "STRONG2"};
        const std::vector<std::string> losers = {"WEAK", "WEAK2"};
        // Start messages list players in seat order, so the winner who arrived first is side 0 of
        // the winners' match.
        EXPECT_EQ(clients[0]->Find("start")->start->players, winners);
        EXPECT_EQ(clients[2]->Find("start")->start->players, winners);
        EXPECT_EQ(clients[1]->Find("start")->start->players, losers);
        EXPECT_EQ(clients[3]->Find("start")->start->players, losers);
    }
    std::filesystem::remove_all(folder);
}

// A lie closes the liar's connection and nothing else: the other player goes on shooting.
TEST(VersusChannel, AHostileMessageClosesOnlyTheConnectionThatSentIt) {
    const char* lies[] = {
        R"({"type":"shot","side":1,"x":290,"y":300})",                 // for the other player
        R"({"type":"shot","side":0,"x":290,"y":300,"cells":[0,0,0]})", // a board of its own
        R"({"type":"board","cells":[0,0,0]})",
        R"({"type":"hello","player":"ALICE","match":"new"})", // greeting twice
        "}{",
    };
    Server server;
    // A fresh pair for each lie on the same server, so one closed match does not affect the next.
    for (const char* lie : lies) {
        Pair pair(server);
        pair.a.Send(lie);
        ASSERT_TRUE(RunUntil(pair.io, [&] { return pair.a.Gone(); })) << lie;
        EXPECT_NE(pair.a.Find("error"), nullptr) << lie;
        // The first lie, a shot for side 1, was not played: its opponent's shot never appears
        // among the liar's messages.
        EXPECT_EQ(pair.a.Count(SideEvent::kShot, 1), 0) << lie;
        // b is told that a is away, and its own shot is still played afterwards.
        ASSERT_TRUE(RunUntil(pair.io, [&] { return pair.b.Find("away") != nullptr; })) << lie;
        pair.b.Send(R"({"type":"shot","side":1,"x":290,"y":300})");
        EXPECT_TRUE(RunUntil(pair.io, [&] { return pair.b.Count(SideEvent::kShot, 1) == 1; }))
            << lie;
        EXPECT_FALSE(pair.b.Gone()) << lie;
    }
}

TEST(VersusChannel, AShotBeforeTheBallIsLoadedIsRefusedAndNotPlayed) {
    Server server;
    Pair pair(server);
    // Two shots back to back: the second arrives before side 0's next ball is loaded, so it is
    // refused while the first is played.
    pair.a.Send(kAimUp);
    pair.a.Send(kAimUp);
    ASSERT_TRUE(RunUntil(pair.io, [&] { return pair.a.Find("refused") != nullptr; }));
    // Waiting for the second ready gives a late shot time to show up, so the counts that follow
    // can prove exactly one shot of side 0 was played.
    ASSERT_TRUE(RunUntil(pair.io, [&] { return pair.a.Count(SideEvent::kReady, 0) == 2; }));
    EXPECT_EQ(pair.a.Count(SideEvent::kShot, 0), 1);
    EXPECT_EQ(pair.b.Count(SideEvent::kShot, 0), 1);
    EXPECT_FALSE(pair.a.Gone()) << "a shot too early may be a slow network: it is only refused";
    pair.a.Send(kAimUp);
    // Once the ball is loaded, the same shot is played.
    EXPECT_TRUE(RunUntil(pair.io, [&] { return pair.b.Count(SideEvent::kShot, 0) == 2; }));
}

TEST(VersusChannel, APlayerBackWithinTenSecondsGoesOnAndTheOtherIsToldBothTimes) {
    Server server;
    Pair pair(server);
    // The token from the start message is all the reconnect greeting carries: no name and no
    // match.
    const std::string token = pair.a.Find("start")->start->token;
    pair.a.Drop();
    ASSERT_TRUE(RunUntil(pair.io, [&] { return pair.b.Find("away") != nullptr; }));
    EXPECT_EQ(pair.b.Find("away")->side, 0);
    // Away for one second, well inside the ten seconds the test's name allows.
    RunUntil(
        pair.io, [] { return false; }, 1000ms);
    // The first connection's messages stay in the list, so the new start is searched from this
    // index on.
    const std::size_t before = pair.a.messages.size();
    pair.a.Reconnect(WriteHello({{}, {}, token}));
    ASSERT_TRUE(RunUntil(pair.io, [&] { return pair.b.Find("back") != nullptr; }));
    ASSERT_TRUE(RunUntil(pair.io, [&] { return pair.a.Find("start", before) != nullptr; }));
    // The token gives back the same seat, side 0.
    EXPECT_EQ(pair.a.Find("start", before)->start->side, 0);
    pair.a.Send(kAimUp);
    EXPECT_TRUE(RunUntil(pair.io, [&] { return pair.b.Count(SideEvent::kShot, 0) == 1; }));
    // No end reaches the other player, so the short absence did not decide the match.
    EXPECT_EQ(pair.b.Find("end"), nullptr);
    Client stranger(pair.io, server.Address());
    // A token no match gave out is answered with an error, and that connection closes.
    stranger.Open(WriteHello({{}, {}, "0123456789abcdef0123456789abcdef"}));
    ASSERT_TRUE(RunUntil(pair.io, [&] { return stranger.Gone(); }));
    EXPECT_NE(stranger.Find("error"), nullptr);
}

TEST(VersusChannel, APlayerAwayLongerThanTenSecondsLosesTheMatch) {
    Server server;
    Pair pair(server);
    pair.b.Drop();
    const auto dropped = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntil(
        pair.io, [&] { return pair.a.Find("end") != nullptr; }, 15000ms));
    EXPECT_GE(std::chrono::steady_clock::now() - dropped, 9s);
    // Side 0 wins, and the reason given is that its opponent left.
    EXPECT_EQ(pair.a.Find("end")->end->winner, 0);
    EXPECT_EQ(pair.a.Find("end")->end->why, "left");
}

// A client that never shoots holds nobody up: its loaded ball is shot for it, and both see it.
TEST(VersusChannel, ABallNotShotInTimeIsShotForItsPlayer) {
    // turnSeconds of 1 makes the clock fire side 0's unshot ball after about a second.
    Server server({.speed = 20, .turnSeconds = 1});
    Pair pair(server);
    const auto started = std::chrono::steady_clock::now();
    // b shoots at once; a says nothing.
    pair.b.Send(R"({"type":"shot","side":1,"x":290,"y":300})");
    ASSERT_TRUE(RunUntil(
        pair.io,
        [&] {
            return pair.a.Count(SideEvent::kShot, 0) >= 1 && pair.b.Count(SideEvent::kShot, 0) >= 1;
        },
        4000ms));
    const auto waited = std::chrono::steady_clock::now() - started;
    // 900 ms leaves a little slack below the one-second clock.
    EXPECT_GE(waited, 900ms) << "shot before its time was up";
    for (const Client* client : {&pair.a, &pair.b}) {
        const ServerMessage* shot = nullptr;
        for (const ServerMessage& message : client->messages) {
            if (message.event && message.event->kind == SideEvent::kShot &&
                message.event->side == 0) {
                shot = &message;
                break;
            }
        }
        ASSERT_NE(shot, nullptr);
        // Both clients receive side 0's first shot marked byClock, because the channel fired it.
        EXPECT_TRUE(shot->event->byClock);
    }
    // b's own shots are its own.
    for (const ServerMessage& message : pair.a.messages) {
        if (message.event && message.event->kind == SideEvent::kShot && message.event->side == 1) {
            EXPECT_FALSE(message.event->byClock);
        }
    }
    // The clock goes on with the next ball, and the match with it.
    EXPECT_TRUE(RunUntil(
        pair.io, [&] { return pair.b.Count(SideEvent::kShot, 0) >= 2; }, 4000ms));
    EXPECT_FALSE(pair.a.Gone());
}

} // namespace
} // namespace pelloria::online

namespace pelloria::online {
namespace {

// `names.size()` clients in one match: the first made it for that many, the others joined
// by its code in order.
struct Table {
    // All the clients are created first; the maker greets with new and the player count, and each
    // joiner greets with the code after a 50 ms pause in which no start may have arrived yet.
    Table(const Server& server, const std::vector<std::string>& names) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            clients.push_back(std::make_unique<Client>(io, server.Address()));
        }
        clients[0]->Open(WriteHello({names[0], "new", {}, static_cast<int>(names.size())}));
        EXPECT_TRUE(RunUntil(io, [&] { return clients[0]->Find("code") != nullptr; }));
        // Copied into the table, since the code message sits in a vector that keeps growing.
        code = clients[0]->Find("code")->text;
        for (std::size_t i = 1; i < names.size(); ++i) {
            // Nobody starts before the last has joined.
            RunUntil(
                io, [] { return false; }, 50ms);
            EXPECT_EQ(clients[0]->Find("start"), nullptr) << i << " of " << names.size();
            clients[i]->Open(WriteHello({names[i], code, {}}));
        }
        EXPECT_TRUE(RunUntil(io, [&] {
            return std::all_of(clients.begin(), clients.end(),
                               [](const auto& client) { return client->Find("start"); });
        }));
    }
    Client& operator[](std::size_t i) { return *clients[i]; }
    boost::asio::io_context io;
    std::vector<std::unique_ptr<Client>> clients;
    std::string code;
};

TEST(VersusChannel, FiveMeetByOneCodeAndEachSeesEveryBoard) {
    Server server;
    const std::vector<std::string> names = {"ANN", "BEN", "CY", "DOT", "EVE"};
    Table table(server, names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A copy, because more messages arrive while the loop runs the io_context.
        const MatchStart start = *table[i].Find("start")->start;
        // Seats follow the order of joining, with the maker as side 0.
        EXPECT_EQ(start.side, static_cast<int>(i));
        EXPECT_EQ(start.players, names);
        EXPECT_EQ(start.seed, table[0].Find("start")->start->seed);
    }
    table[4].Send(R"({"type":"shot","side":4,"x":290,"y":300})");
    EXPECT_TRUE(RunUntil(table.io, [&] {
        return std::all_of(table.clients.begin(), table.clients.end(), [](const auto& client) {
            // Count for side 3's ready is used as a truth value: at least one ready event for side
            // 3.
            return client->Count(SideEvent::kShot, 4) == 1 && client->Count(SideEvent::kReady, 3);
        });
    }));
    Client late(table.io, server.Address());
    late.Open(WriteHello({"FAY", table.code, {}}));
    ASSERT_TRUE(RunUntil(table.io, [&] { return late.Gone(); }));
    // Once all five seats are taken, a sixth greeting with the same code is refused.
    EXPECT_NE(late.Find("error"), nullptr) << "a full match takes nobody more";
}

// One of five lies: only its connection closes, the four others are told it is away and play on.
TEST(VersusChannel, ALieFromOneOfFiveClosesOnlyThatConnection) {
    const char* lies[] = {
        R"({"type":"shot","side":4,"x":290,"y":300})",                 // for another player
        R"({"type":"shot","side":5,"x":290,"y":300})",                 // for nobody in the match
        R"({"type":"shot","side":3,"x":290,"y":300,"cells":[0,0,0]})", // a board of its own
    };
    Server server;
    for (const char* lie : lies) {
        // A fresh table for each lie on the same server, so one closed connection does not carry
        // into the next case.
        Table table(server, {"ANN", "BEN", "CY", "DOT", "EVE"});
        table[3].Send(lie);
        ASSERT_TRUE(RunUntil(table.io, [&] { return table[3].Gone(); })) << lie;
        EXPECT_NE(table[3].Find("error"), nullptr) << lie;
        // The four others are each told that side 3 is away, and none of them sees a shot by side
        // 4, which the first lie claimed.
        for (const std::size_t other : {0u, 1u, 2u, 4u}) {
            ASSERT_TRUE(RunUntil(table.io, [&] { return table[other].Find("away") != nullptr; }))
                << lie;
            EXPECT_EQ(table[other].Find("away")->side, 3);
            EXPECT_EQ(table[other].Count(SideEvent::kShot, 4), 0) << lie;
        }
        // Two of the remaining players shoot, and side 1 alone is watched for both shots.
        table[4].Send(R"({"type":"shot","side":4,"x":290,"y":300})");
        table[0].Send(R"({"type":"shot","side":0,"x":290,"y":300})");
        EXPECT_TRUE(RunUntil(table.io, [&] {
            return table[1].Count(SideEvent::kShot, 4) == 1 &&
                   table[1].Count(SideEvent::kShot, 0) == 1;
        })) << lie;
        for (const std::size_t other : {0u, 1u, 2u, 4u}) {
            EXPECT_FALSE(table[other].Gone()) << lie;
        }
    }
}

// Before the start: one who joined and goes gives up its seat to the next; the maker who goes
// takes the match with it.
TEST(VersusChannel, WhoGoesBeforeTheStartLeavesASeatOrTakesTheMatchAlong) {
    Server server;
    boost::asio::io_context io;
    Client ann(io, server.Address());
    Client ben(io, server.Address());
    Client cy(io, server.Address());
    Client dot(io, server.Address());
    // A match for three: the maker's seat plus two joiners.
    ann.Open(WriteHello({"ANN", "new", {}, 3}));
    ASSERT_TRUE(RunUntil(io, [&] { return ann.Find("code") != nullptr; }));
    const std::string code = ann.Find("code")->text;
    ben.Open(WriteHello({"BEN", code, {}}));
    RunUntil(
        io, [] { return false; }, 100ms);
    // The first joiner leaves before the last seat is filled; each 100 ms pause lets the channel
    // handle one step before the next.
    ben.Drop();
    RunUntil(
        io, [] { return false; }, 100ms);
    cy.Open(WriteHello({"CY", code, {}}));
    RunUntil(
        io, [] { return false; }, 100ms);
    // With the first joiner gone, the maker and the second joiner fill only two of three seats, so
    // nothing starts.
    EXPECT_EQ(ann.Find("start"), nullptr) << "BEN's seat was still counted";
    dot.Open(WriteHello({"DOT", code, {}}));
    ASSERT_TRUE(
        RunUntil(io, [&] { return ann.Find("start") && cy.Find("start") && dot.Find("start"); }));
    // The start lists only those still there, in the order they joined, so the last joiner takes
    // side 2.
    EXPECT_EQ(ann.Find("start")->start->players, (std::vector<std::string>{"ANN", "CY", "DOT"}));
    EXPECT_EQ(dot.Find("start")->start->side, 2);

    Client eve(io, server.Address());
    Client fay(io, server.Address());
    eve.Open(WriteHello({"EVE", "new", {}, 4}));
    ASSERT_TRUE(RunUntil(io, [&] { return eve.Find("code") != nullptr; }));
    fay.Open(WriteHello({"FAY", eve.Find("code")->text, {}}));
    RunUntil(
        io, [] { return false; }, 100ms);
    // The maker of a second match leaves before its start, and the one who joined gets an error
    // and loses its connection.
    eve.Drop();
    ASSERT_TRUE(RunUntil(io, [&] { return fay.Gone(); }));
    EXPECT_NE(fay.Find("error"), nullptr);
}

} // namespace
} // namespace pelloria::online
