#pragma once

#include "online/VersusProtocol.h"
#include "server/OnlineMatch.h"
#include "server/VersusPeer.h"

#include <boost/asio/io_context.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>

// Where Versus clients meet: a match made under a short code that a friend
// joins, or the quick-match queue; and a token for each player to come back
// with after a dropped connection. Runs on one thread with its matches.

namespace pelloria::results {

struct LobbyCounts {
    std::size_t waiting = 0; // matches waiting for a second player
    std::size_t playing = 0;
    std::size_t ended = 0;
};

class VersusLobby {
public:
    // `speed`: how many times faster than the game's own pace matches are played.
    VersusLobby(boost::asio::io_context& io, int speed);

    // One message from `peer`, as text.
    void Receive(const std::shared_ptr<VersusPeer>& peer, std::string_view text);
    // `peer`'s connection has gone.
    void Closed(VersusPeer* peer);
    LobbyCounts Counts() const;

private:
    struct Seat {
        std::shared_ptr<OnlineMatch> match;
        int side = 0;
    };

    void Greet(const std::shared_ptr<VersusPeer>& peer, const online::Hello& hello);
    void Create(const std::shared_ptr<VersusPeer>& peer, const std::string& player, bool quick);
    void Join(const std::shared_ptr<VersusPeer>& peer, const std::string& player,
              const std::shared_ptr<OnlineMatch>& match);
    void Resume(const std::shared_ptr<VersusPeer>& peer, const std::string& token);
    void Ended(OnlineMatch& match);
    std::string NewCode();
    std::string NewToken();

    boost::asio::io_context& io_;
    const int speed_;
    std::random_device entropy_;
    std::mt19937_64 random_;
    std::map<VersusPeer*, Seat> seats_;
    std::map<std::string, std::shared_ptr<OnlineMatch>> byCode_;
    std::map<std::string, Seat> byToken_;
    std::deque<std::shared_ptr<OnlineMatch>> quick_;
    std::size_t ended_ = 0;
};

} // namespace pelloria::results
