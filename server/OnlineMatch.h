#pragma once

#include "game/VersusReferee.h"
#include "online/MatchRecord.h"
#include "online/VersusProtocol.h"
#include "server/VersusPeer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One online Versus match, held by the server: both boards run here, the
// clients send only where they aim, and every change of either board goes to
// both. Lives on the lobby's one thread, so it needs no locks.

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
    // Keeps the record of a match that has ended; answers where it can be fetched.
    using Keep = std::function<std::string(online::MatchRecord)>;

    OnlineMatch(boost::asio::io_context& io, std::string code, std::uint32_t seed, MatchPace pace,
                Ended ended);

    const std::string& Code() const { return code_; }
    const std::string& Token(int side) const { return tokens_[side]; }
    bool Started() const { return started_; }
    bool Over() const { return over_; }
    // The first player waits for the second; the second starts the match.
    void Seat(int side, const std::string& player, std::weak_ptr<VersusPeer> peer,
              std::string token);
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
    void JudgeOrGoOn();
    void Finish(int winner, const std::string& why);

    boost::asio::io_context& io_;
    const std::string code_;
    const std::uint32_t seed_;
    const int speed_;
    const int turnSeconds_;
    Ended ended_;
    Keep keep_;
    std::vector<online::MatchStep> steps_;
    VersusReferee match_;
    std::array<std::string, 2> players_;
    std::array<std::string, 2> tokens_;
    std::array<std::weak_ptr<VersusPeer>, 2> peers_;
    std::array<bool, 2> ready_ = {false, false};
    std::array<bool, 2> away_ = {false, false};
    std::array<std::unique_ptr<boost::asio::steady_timer>, 2> loading_;
    std::array<std::unique_ptr<boost::asio::steady_timer>, 2> awayClock_;
    std::array<std::unique_ptr<boost::asio::steady_timer>, 2> turnClock_;
    bool started_ = false;
    bool over_ = false;
};

} // namespace pelloria::results
