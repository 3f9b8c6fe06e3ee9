#pragma once

#include "online/VersusProtocol.h"
#include "server/ResultStore.h"
#include "server/VersusLobby.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

// The result server's channel for online Versus: WebSocket connections, one
// JSON message each way at a time, all served by one thread that also runs
// the lobby and every match.

namespace pelloria::results {

struct VersusChannelOptions {
    std::size_t mostConnections = 20000;
    // A connection must greet within this after it opens.
    int greetSeconds = 10;
    // A connection that says nothing, not even to a ping, for this long is gone.
    int idleSeconds = 10;
    // How many times faster than the game's own pace matches are played: for trials.
    int speed = 1;
    // How long a loaded ball may wait before the server shoots it.
    int turnSeconds = online::kTurnSeconds;
};

class VersusChannel {
public:
    explicit VersusChannel(VersusChannelOptions options = {});
    ~VersusChannel();
    VersusChannel(const VersusChannel&) = delete;
    VersusChannel& operator=(const VersusChannel&) = delete;

    // Port 0 takes a free one. Returns the port, or -1 when it cannot listen there.
    int Bind(const std::string& host, int port);
    // Shares the lobby with the other servers on the PostgreSQL `database`, which reach this
    // one's channel at `self` (a ws:// address). Before Run.
    void Share(const std::string& database, const std::string& self) {
        lobby_.Share(database, self);
        shared_ = true;
    }
    // Keeps the record of every match that ends in `store`, which outlives the channel, and
    // pairs quick matches by the players' records kept there.
    void KeepRecords(ResultStore& store);
    // Serves until Stop.
    void Run();
    // From any thread.
    void Stop();

    // How many connections are open (for the lobby's limit and the benchmark).
    std::size_t Connections() const { return connections_; }

private:
    class Session;
    void Accept();
    // Counts the players' records in `store` for the quick-match queue; again now and then when
    // other servers add theirs.
    void CountRecords(ResultStore& store);
    static constexpr auto kRecountEvery = std::chrono::minutes(5);

    const VersusChannelOptions options_;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    VersusLobby lobby_;
    boost::asio::steady_timer tally_;
    bool shared_ = false;
    // Records are written here, so that a slow database holds up no match.
    boost::asio::thread_pool records_{1};
    std::atomic<std::size_t> connections_ = 0;
};

} // namespace pelloria::results
