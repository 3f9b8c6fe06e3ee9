#pragma once

#include "game/VersusReferee.h"
#include "online/MatchRecord.h"
#include "online/VersusProtocol.h"
#include "server/VersusPeer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One online Versus match, held by the server: every board runs here, the
// clients send only where they aim, and every change of any board goes to
// all. Lives on the lobby's one thread, so it needs no locks.

namespace pelloria::results {

struct MatchPace {
    // How many times faster than the game's own pace matches are played: for trials.
    int speed = 1;
    // How long a loaded ball may wait for its shot.
    int turnSeconds = online::kTurnSeconds;
};

class OnlineMatch : public std::enable_shared_from_this<OnlineMatch> {
public:
    using Ended = std::function<void(OnlineMatch&)>;
    // Where a kept record can be fetched (empty when it could not be kept).
    using Kept = std::function<void(std::string path)>;
    // Keeps the record of a match that has ended (its text), then says where it can be fetched.
    using Keep = std::function<void(std::string record, Kept kept)>;

    // A match of `players` (2 to kMostVersusPlayers).
    OnlineMatch(boost::asio::io_context& io, std::string code, std::uint32_t seed, MatchPace pace,
                Ended ended, int players = 2);

    const std::string& Code() const { return code_; }
    const std::string& Token(int side) const { return tokens_[side]; }
    bool Started() const { return started_; }
    bool Over() const { return over_; }
    int Players() const { return match_.Players(); }
    // How many have taken a seat so far; the match starts when all have.
    int Seated() const { return static_cast<int>(players_.size()); }
    bool Full() const { return Seated() == Players(); }
    const std::string& Player(int side) const { return players_[side]; }
    std::shared_ptr<VersusPeer> Peer(int side) const { return peers_[side].lock(); }
    // The winner's side, once the match is over.
    int Winner() const { return match_.Winner(); }
    // Takes the next seat; answers its side.
    int Seat(const std::string& player, std::weak_ptr<VersusPeer> peer, std::string token);
    // A player who goes before the start gives up its seat; those after it move up one.
    void Unseat(int side);
    // Its maker has gone before the start: the others who wait are told and let go.
    void Cancel();
    void Start();
    void KeepRecordWith(Keep keep) { keep_ = std::move(keep); }
    // A player coming back within the time allowed: it gets the match as it stands.
    void Return(int side, std::weak_ptr<VersusPeer> peer);
    void Leave(int side);
    // A shot from the client seated at `seatSide`.
    void TakeShot(int seatSide, const online::Shot& shot);

private:
    void Broadcast(const std::string& message);
    void SendTo(int side, const std::string& message);
    online::BoardEvent EventOf(online::SideEvent kind, int side) const;
    void Play(int side, int x, int y, bool byClock);
    // A loaded ball not shot within the time allowed is shot for its player.
    void WindTurnClock(int side);
    void LoadBall(int side);
    void LetArrive(int side);
    // A side that has ended while the others play on: its clocks stop.
    void Retire(int side);
    void PutOut(int side);
    void JudgeOrGoOn();
    void Finish();
    // The record is kept: every player gets it, with the end.
    void Announce(const std::string& record, online::MatchEnd end);

    boost::asio::io_context& io_;
    const std::string code_;
    const std::uint32_t seed_;
    const int speed_;
    const int turnSeconds_;
    Ended ended_;
    Keep keep_;
    std::vector<online::MatchStep> steps_;
    VersusReferee match_;
    // By side.
    std::vector<std::string> players_;
    std::vector<std::string> tokens_;
    std::vector<std::weak_ptr<VersusPeer>> peers_;
    std::vector<bool> ready_;
    std::vector<bool> away_;
    std::vector<std::unique_ptr<boost::asio::steady_timer>> loading_;
    std::vector<std::unique_ptr<boost::asio::steady_timer>> awayClock_;
    std::vector<std::unique_ptr<boost::asio::steady_timer>> turnClock_;
    bool started_ = false;
    bool over_ = false;
};

} // namespace pelloria::results
