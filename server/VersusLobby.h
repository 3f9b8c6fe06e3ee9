#pragma once

#include "online/VersusProtocol.h"
#include "server/OnlineMatch.h"
#include "server/SharedLobby.h"
#include "server/VersusPeer.h"
#include "server/VersusRelay.h"
#include "server/VersusTally.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>

// Where Versus clients meet: a match made under a short code that friends
// join (one to four of them), or the quick-match queue of two-player matches, which pairs players
// of a similar record (QuickPairing.h); and a token for each player to come back with after a
// dropped connection. Runs on one thread with its matches. Servers sharing one PostgreSQL database
// share the codes, the queue and the tokens: a match runs in the process its maker reached, and a
// player who reached another is relayed there.

namespace pelloria::results {

struct LobbyCounts {
    std::size_t waiting = 0; // matches waiting for their players
    std::size_t playing = 0;
    std::size_t ended = 0;
};

class VersusLobby {
public:
    VersusLobby(boost::asio::io_context& io, MatchPace pace);

    // One message from `peer`, as text.
    void Receive(const std::shared_ptr<VersusPeer>& peer, std::string_view text);
    // `peer`'s connection has gone.
    void Closed(VersusPeer* peer);
    LobbyCounts Counts() const;
    // Meets the players of the other servers on `database`, which reach this one at `self`.
    void Share(const std::string& database, const std::string& self);
    // Every match that ends from now on gives its record to `keep`.
    void KeepRecordsWith(OnlineMatch::Keep keep) { keep_ = std::move(keep); }
    // The players' records the quick-match queue pairs by.
    VersusTally& Tally() { return tally_; }

private:
    struct Seat {
        std::shared_ptr<OnlineMatch> match;
        int side = 0;
    };
    using Clock = std::chrono::steady_clock;
    // A quick match made here that waits for its second player.
    struct QuickEntry {
        std::shared_ptr<OnlineMatch> match;
        double rating = 0.5;
        Clock::time_point since;
    };

    void Greet(const std::shared_ptr<VersusPeer>& peer, const online::Hello& hello);
    void Create(const std::shared_ptr<VersusPeer>& peer, const std::string& player, int players);
    void Join(const std::shared_ptr<VersusPeer>& peer, const std::string& player,
              const std::shared_ptr<OnlineMatch>& match);
    void Resume(const std::shared_ptr<VersusPeer>& peer, const std::string& token);
    void Quick(const std::shared_ptr<VersusPeer>& peer, const std::string& player);
    void Queue(const std::shared_ptr<OnlineMatch>& match, double rating);
    // Pairs those who wait as their windows widen, every second while any waits here.
    void WindSweep();
    void Sweep();
    void SweepShared(const SharedLobby::Found& found);
    // The maker of the waiting match `from` goes over to `to` (of this server, or relayed to
    // `owner`); `from` goes.
    void MoveOver(const std::shared_ptr<OnlineMatch>& from, const std::shared_ptr<OnlineMatch>& to);
    // Asks the shared lobby on behalf of `peer`; `then` runs if `peer` is still there.
    void AskShared(const std::shared_ptr<VersusPeer>& peer,
                   const std::function<void(SharedLobby::Answer)>& ask,
                   std::function<void(const SharedLobby::Found&)> then);
    // `requeue`: the match was found in the quick-match queue; should its maker have left it
    // meanwhile, the player waits in the queue again rather than being sent away.
    void Relay(const std::shared_ptr<VersusPeer>& peer, const std::string& owner,
               const online::Hello& hello, bool requeue = false);
    std::shared_ptr<OnlineMatch> Make(const std::shared_ptr<VersusPeer>& peer,
                                      const std::string& player, const std::string& code,
                                      int players);
    // A player who was seated in a match not yet started has gone.
    void LeaveWaiting(const Seat& seat);
    void Ended(OnlineMatch& match);
    std::string NewCode();
    std::string NewToken();

    boost::asio::io_context& io_;
    const MatchPace pace_;
    std::random_device entropy_;
    std::mt19937_64 random_;
    std::map<VersusPeer*, Seat> seats_;
    std::map<std::string, std::shared_ptr<OnlineMatch>> byCode_;
    std::map<std::string, Seat> byToken_;
    std::deque<QuickEntry> quick_; // the longest waiting first
    boost::asio::steady_timer sweep_;
    bool sweeping_ = false;
    VersusTally tally_;
    std::unique_ptr<SharedLobby> shared_;
    OnlineMatch::Keep keep_;
    // Greeted, waiting for the shared lobby's answer.
    std::set<VersusPeer*> asking_;
    std::map<VersusPeer*, std::unique_ptr<VersusRelay>> relays_;
    std::size_t ended_ = 0;
};

} // namespace pelloria::results
