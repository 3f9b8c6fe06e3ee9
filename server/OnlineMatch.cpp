/*
 * Runs one online Versus match on the lobby's io_context. It seats players before the start, then
 * drives every board through the referee and broadcasts each shot, arrival and ending to all
 * seated peers. Each side has three timers: loading_ reloads after a shot settles, turnClock_
 * shoots when a loaded ball waits too long, and awayClock_ puts out a disconnected side. Timer
 * callbacks hold the match through shared_from_this, and every step played is appended to steps_,
 * which becomes the record in Finish.
 */
#include "server/OnlineMatch.h"

#include "field/FieldGeometry.h"

#include <chrono>

namespace pelloria::results {

using online::BoardEvent;
using online::SideEvent;

// The per-side vectors are sized from the referee, not from seats, so they can be indexed by side
// before anyone sits; timers are held by unique_ptr since each is bound to io_ and cannot be
// copied.
OnlineMatch::OnlineMatch(boost::asio::io_context& io, std::string code, std::uint32_t seed,
                         MatchPace pace, Ended ended, int players)
    : io_(io), code_(std::move(code)), seed_(seed), speed_(pace.speed),
      turnSeconds_(pace.turnSeconds), ended_(std::move(ended)), match_(seed, players) {
    const auto sides = static_cast<std::size_t>(match_.Players());
    ready_.assign(sides, false);
    away_.assign(sides, false);
    for (std::size_t side = 0; side < sides; ++side) {
        loading_.push_back(std::make_unique<boost::asio::steady_timer>(io_));
        awayClock_.push_back(std::make_unique<boost::asio::steady_timer>(io_));
        turnClock_.push_back(std::make_unique<boost::asio::steady_timer>(io_));
    }
}

// Seats go in arrival order, so the third to join gets side 2.
int OnlineMatch::Seat(const std::string& player, std::weak_ptr<VersusPeer> peer,
                      std::string token) {
    players_.push_back(player);
    peers_.push_back(std::move(peer));
    tokens_.push_back(std::move(token));
    return Seated() - 1;
}

// Erasing shifts every later seat down one, so sides handed out earlier to later players change.
void OnlineMatch::Unseat(int side) {
    players_.erase(players_.begin() + side);
    peers_.erase(peers_.begin() + side);
    tokens_.erase(tokens_.begin() + side);
}

void OnlineMatch::Cancel() {
    // Starts at side 1, so seat 0 is not told.
    for (int side = 1; side < Seated(); ++side) {
        if (const auto peer = peers_[side].lock()) {
            peer->Dismiss("the match's maker has left it");
        }
    }
}

void OnlineMatch::Start() {
    started_ = true;
    for (int side = 0; side < Players(); ++side) {
        SendTo(side, online::WriteStart({code_, seed_, side, players_, tokens_[side], speed_}));
    }
    // Every launcher is loaded as a match begins.
    for (int side = 0; side < Players(); ++side) {
        // Ready is set before the clock is wound because the turn clock's callback shoots only
        // while ready_ holds.
        ready_[side] = true;
        Broadcast(online::WriteEvent(EventOf(SideEvent::kReady, side)));
        WindTurnClock(side);
    }
}

void OnlineMatch::Return(int side, std::weak_ptr<VersusPeer> peer) {
    // Clearing away_ and cancelling awayClock_ keeps the pending away wait from putting this side
    // out.
    peers_[side] = std::move(peer);
    away_[side] = false;
    awayClock_[side]->cancel();
    SendTo(side, online::WriteStart({code_, seed_, side, players_, tokens_[side], speed_}));
    // The returning client learns each side's state and whether its launcher is loaded, so its
    // boards match the server's.
    for (int each = 0; each < Players(); ++each) {
        SendTo(side, online::WriteEvent(
                         EventOf(ready_[each] ? SideEvent::kReady : SideEvent::kState, each)));
    }
    for (int other = 0; other < Players(); ++other) {
        if (other != side) {
            SendTo(other, online::WriteAway(side, false));
        }
    }
}

void OnlineMatch::Leave(int side) {
    peers_[side].reset();
    // A side whose board has ended, or any side once the match is over, only loses its peer: no
    // away clock starts.
    if (over_ || match_.Ended(side)) {
        return;
    }
    away_[side] = true;
    for (int other = 0; other < Players(); ++other) {
        if (other != side) {
            SendTo(other, online::WriteAway(side, true));
        }
    }
    awayClock_[side]->expires_after(std::chrono::seconds(online::kAwaySeconds));
    awayClock_[side]->async_wait([self = shared_from_this(), side](boost::system::error_code e) {
        // away_ is checked besides the error code, because a wait that had already completed
        // before Return cancelled it still runs its handler.
        if (!e && self->away_[side] && !self->over_) {
            self->PutOut(side);
        }
    });
}

void OnlineMatch::PutOut(int side) {
    match_.Leave(side);
    if (Players() > 2) {
        // The others play on, and a replay must know from when on the balls go elsewhere.
        steps_.push_back({side, false, 0, 0, false, true});
        Broadcast(online::WriteEvent(EventOf(SideEvent::kState, side)));
    }
    Retire(side);
    JudgeOrGoOn();
}

void OnlineMatch::TakeShot(int seatSide, const online::Shot& shot) {
    const auto peer = peers_[seatSide].lock();
    if (!peer || over_) {
        return;
    }
    if (shot.side != seatSide) {
        peer->Dismiss("a shot for the other player");
        return;
    }
    // ready_ is false while a launcher reloads and after a side is retired, so this also stops a
    // second shot before the reload.
    if (!started_ || !ready_[seatSide]) {
        // A client that keeps to the events never does this; the shot is dropped, not played
        // later, so that no one shoots faster than the balls load.
        peer->Send(online::WriteRefused(match_.Ended(seatSide) ? "your board has ended"
                                                               : "the ball is not loaded yet"));
        return;
    }
    Play(seatSide, shot.x, shot.y, false);
}

void OnlineMatch::Play(int side, int x, int y, bool byClock) {
    // Cleared first, so a turn-clock callback already queued finds ready_ false and shoots
    // nothing.
    ready_[side] = false;
    turnClock_[side]->cancel();
    const RefereeShot played = match_.Shoot(side, x, y);
    steps_.push_back({side, false, x, y, byClock});
    BoardEvent event = EventOf(SideEvent::kShot, side);
    event.x = x;
    event.y = y;
    event.shot = played;
    if (Players() == 2) {
        event.shot.to = -1; // the other is the only one balls can go to
    }
    event.byClock = byClock;
    Broadcast(online::WriteEvent(event));
    // Balls sent to a side that is loaded and waiting arrive at once; a side still loading gets
    // them in LoadBall.
    if (played.to >= 0 && ready_[played.to]) {
        LetArrive(played.to);
    }
    // Judged after the arrivals, since an arrival can end a board and with it the match.
    JudgeOrGoOn();
    if (over_) {
        return;
    }
    if (match_.Ended(side)) {
        Retire(side);
        return;
    }
    // A settle of 1200 ms at speed 4 reloads after 300 ms.
    loading_[side]->expires_after(std::chrono::milliseconds(played.settleMs / speed_));
    loading_[side]->async_wait([self = shared_from_this(), side](boost::system::error_code e) {
        if (!e && !self->over_) {
            self->LoadBall(side);
        }
    });
}

void OnlineMatch::WindTurnClock(int side) {
    turnClock_[side]->expires_after(std::chrono::seconds(turnSeconds_));
    turnClock_[side]->async_wait([self = shared_from_this(), side](boost::system::error_code e) {
        if (!e && self->ready_[side] && !self->over_) {
            // Straight up: no aim of the server's choosing favours either player.
            self->Play(side, kLauncherX + kBallSize / 2, 0, true);
        }
    });
}

void OnlineMatch::LoadBall(int side) {
    // The balls sent meanwhile come down before the launcher is ready, as they do offline.
    LetArrive(side);
    JudgeOrGoOn();
    if (over_ || match_.Ended(side)) {
        return;
    }
    ready_[side] = true;
    Broadcast(online::WriteEvent(EventOf(SideEvent::kReady, side)));
    WindTurnClock(side);
}

void OnlineMatch::LetArrive(int side) {
    if (match_.Pending(side) == 0) {
        return;
    }
    BoardEvent event = EventOf(SideEvent::kArrive, side);
    event.arrived = match_.Arrive(side);
    steps_.push_back({side, true, 0, 0, false});
    event.state = match_.State(side);
    event.ended = match_.Ended(side);
    Broadcast(online::WriteEvent(event));
    if (event.ended) {
        Retire(side);
    }
}

void OnlineMatch::Retire(int side) {
    ready_[side] = false;
    loading_[side]->cancel();
    turnClock_[side]->cancel();
    awayClock_[side]->cancel();
}

void OnlineMatch::JudgeOrGoOn() {
    if (match_.Over()) {
        Finish();
    }
}

void OnlineMatch::Finish() {
    // Finish is reached from Play, LoadBall and PutOut, and steps_ is moved out below, so only the
    // first call builds and sends the end.
    if (over_) {
        return;
    }
    over_ = true;
    online::MatchEnd end;
    end.winner = match_.Winner();
    end.why = match_.Why();
    end.shots.assign(players_.size(), 0);
    end.sent.assign(players_.size(), 0);
    for (int side = 0; side < Players(); ++side) {
        end.shots[side] = match_.Shots(side);
        end.sent[side] = match_.Sent(side);
        Retire(side);
    }
    if (Players() > 2) {
        end.table = online::ResultTable(match_, players_);
    }
    std::string record = online::WriteMatchRecord({code_, seed_, players_, std::move(steps_), end});
    if (!keep_) {
        Announce(record, std::move(end));
        return;
    }
    // The end waits until the record is stored, so that it can be fetched as soon as it is told.
    keep_(record, [self = shared_from_this(), record, end = std::move(end)](std::string path) {
        online::MatchEnd told = end;
        told.recording = std::move(path);
        self->Announce(record, std::move(told));
    });
}

void OnlineMatch::Announce(const std::string& record, online::MatchEnd end) {
    // The record goes first, so every client holds it when the end arrives.
    Broadcast(online::WriteRecord(record));
    Broadcast(online::WriteEnd(end));
    if (ended_) {
        ended_(*this);
    }
}

BoardEvent OnlineMatch::EventOf(SideEvent kind, int side) const {
    BoardEvent event;
    event.kind = kind;
    event.side = side;
    event.state = match_.State(side);
    event.ended = match_.Ended(side);
    return event;
}

void OnlineMatch::Broadcast(const std::string& message) {
    // Goes to every seated side, also those whose board has ended; SendTo skips sides without a
    // live peer.
    for (int side = 0; side < Seated(); ++side) {
        SendTo(side, message);
    }
}

void OnlineMatch::SendTo(int side, const std::string& message) {
    if (const auto peer = peers_[side].lock()) {
        peer->Send(message);
    }
}

} // namespace pelloria::results
