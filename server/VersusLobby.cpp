/*
 * Keeps the indexes of who sits where: seats_ by connection, byCode_ by match code, byToken_ by
 * the token a player comes back with, and quick_ for quick matches waiting here. Receive routes a
 * greeting to Greet, which resumes, creates, queues or joins, and later messages to a relay or the
 * seated match. A match leaves the indexes through LeaveWaiting when its maker goes before it
 * starts, or through Ended once played. With a SharedLobby, codes, queue and tokens are settled
 * with the database first, and AskShared handles answers for peers that closed meanwhile.
 */
#include "server/VersusLobby.h"

#include "server/QuickPairing.h"

#include <boost/asio/post.hpp>

#include <algorithm>

namespace pelloria::results {

// entropy_ is declared before random_, so it is already built when it seeds random_ from two
// 32-bit words joined into 64 bits.
VersusLobby::VersusLobby(boost::asio::io_context& io, MatchPace pace)
    : io_(io), pace_(pace), random_((static_cast<std::uint64_t>(entropy_()) << 32) ^ entropy_()),
      sweep_(io) {}

void VersusLobby::Share(const std::string& database, const std::string& self) {
    shared_ = std::make_unique<SharedLobby>(io_, database, self);
}

void VersusLobby::Receive(const std::shared_ptr<VersusPeer>& peer, std::string_view text) {
    const auto seat = seats_.find(peer.get());
    const auto relay = relays_.find(peer.get());
    // A relayed player's shot is read for its side by the server holding the match.
    const int players = seat != seats_.end() ? seat->second.match->Players()
                                             : (relay != relays_.end() ? kMostVersusPlayers : 2);
    // A relayed peer's messages are parsed for the most sides any match can have, since its match
    // is held elsewhere; a peer with no seat is parsed as for two.
    const online::ClientMessage message = online::ReadClientMessage(text, players);
    if (!message.hostile.empty()) {
        peer->Dismiss(message.hostile);
        return;
    }
    // A peer waiting on the shared lobby counts as greeted, so a second hello is refused while the
    // first is still being answered.
    const bool greeted =
        seat != seats_.end() || relay != relays_.end() || asking_.contains(peer.get());
    if (message.hello) {
        if (greeted) {
            peer->Dismiss("a second greeting");
            return;
        }
        Greet(peer, *message.hello);
        return;
    }
    // Text from a relayed peer is passed on as it came.
    if (relay != relays_.end()) {
        relay->second->Forward(std::string(text));
        return;
    }
    if (seat == seats_.end()) {
        peer->Dismiss("a shot before the greeting");
        return;
    }
    // Copied: the shot may end the match, which lets go of its seats.
    const Seat seated = seat->second;
    seated.match->TakeShot(seated.side, *message.shot);
}

void VersusLobby::Greet(const std::shared_ptr<VersusPeer>& peer, const online::Hello& hello) {
    // A resume token wins over the match field; a local code is joined only while its match has
    // not started, and an unknown or started code is looked up in the shared lobby when there is
    // one.
    if (!hello.resume.empty()) {
        Resume(peer, hello.resume);
    } else if (hello.match == "new") {
        Create(peer, hello.player, hello.players);
    } else if (hello.match == "quick") {
        Quick(peer, hello.player);
    } else if (const auto found = byCode_.find(hello.match);
               found != byCode_.end() && !found->second->Started()) {
        Join(peer, hello.player, found->second);
    } else if (shared_) {
        AskShared(
            peer, [&](SharedLobby::Answer answer) { shared_->Find(hello.match, answer); },
            [this, peer, hello](const SharedLobby::Found& found) {
                // An owner equal to Self means the match is here yet not joinable, so it is
                // refused rather than relayed back to this server.
                if (found.owner && *found.owner != shared_->Self()) {
                    Relay(peer, *found.owner, hello);
                } else {
                    peer->Dismiss("no match waits under that code");
                }
            });
    } else {
        peer->Dismiss("no match waits under that code");
    }
}

void VersusLobby::Quick(const std::shared_ptr<VersusPeer>& peer, const std::string& player) {
    const double rating = tally_.Rating(player);
    if (!shared_) {
        // A match left by its maker goes from the queue when it closes.
        std::erase_if(quick_, [](const QuickEntry& each) { return each.match->Started(); });
        std::vector<QuickWaiting> queue;
        const auto now = Clock::now();
        for (const QuickEntry& each : quick_) {
            queue.push_back({each.rating, std::chrono::duration<double>(now - each.since).count()});
        }
        // queue is built in quick_'s order, so the index QuickPartner returns also indexes quick_;
        // the newcomer enters with a wait of 0 seconds.
        if (const auto partner = QuickPartner({rating, 0}, queue)) {
            const auto match = quick_[*partner].match;
            // Taken off the queue before Join, which starts the match once it is full.
            quick_.erase(quick_.begin() + static_cast<std::ptrdiff_t>(*partner));
            Join(peer, player, match);
        } else {
            Queue(Make(peer, player, NewCode(), 2), rating);
        }
        return;
    }
    // Made before the queue shows its code: a server that takes it from the queue at once, and
    // relays its player here, finds it.
    const auto mine = Make(peer, player, NewCode(), 2);
    AskShared(
        peer, [&](SharedLobby::Answer answer) { shared_->Quick(mine->Code(), rating, answer); },
        [this, peer, player, mine, rating](const SharedLobby::Found& found) {
            // The match made for the queue may have lost its maker or started meanwhile, so it is
            // queued or dropped only while it still waits here.
            const bool waiting = byCode_.contains(mine->Code()) && !mine->Started();
            // An answer with a code but no owner means the code went into the shared queue with no
            // partner yet.
            if (!found.owner && found.code) {
                if (waiting) {
                    Queue(mine, rating); // waits in the shared queue
                }
                return;
            }
            // Paired with another, or its code was taken elsewhere meanwhile: the match made for
            // the queue goes.
            if (waiting) {
                LeaveWaiting({mine, 0});
            }
            if (!found.owner) {
                // The code was taken elsewhere: the whole quick request starts over with a new
                // code.
                Quick(peer, player);
            } else if (*found.owner != shared_->Self()) {
                Relay(peer, *found.owner, {player, *found.code, ""}, true);
            } else if (const auto match = byCode_.find(*found.code);
                       match != byCode_.end() && !match->second->Started()) {
                // Paired with a match of this server: that match leaves the local queue before
                // being joined.
                std::erase_if(quick_,
                              [&](const QuickEntry& each) { return each.match == match->second; });
                Join(peer, player, match->second);
            } else {
                peer->Dismiss("no match waits under that code");
            }
        });
}

void VersusLobby::Queue(const std::shared_ptr<OnlineMatch>& match, double rating) {
    quick_.push_back({match, rating, Clock::now()});
    WindSweep();
}

void VersusLobby::WindSweep() {
    // At most one timer waits at a time; sweeping_ is cleared before Sweep so that Sweep can wind
    // the next.
    if (sweeping_) {
        return;
    }
    sweeping_ = true;
    sweep_.expires_after(std::chrono::seconds(1));
    sweep_.async_wait([this](boost::system::error_code e) {
        sweeping_ = false;
        // A cancelled wait ends the cycle until Queue winds it again.
        if (!e) {
            Sweep();
        }
    });
}

void VersusLobby::Sweep() {
    std::erase_if(quick_, [](const QuickEntry& each) { return each.match->Started(); });
    // Nothing waits, so the timer is not wound again; the next Queue restarts it.
    if (quick_.empty()) {
        return;
    }
    WindSweep();
    if (shared_) {
        // Those waiting at other servers count too: the database decides, under its lock.
        shared_->Sweep([this](const SharedLobby::Found& found) { SweepShared(found); });
        return;
    }
    std::vector<QuickWaiting> queue;
    const auto now = Clock::now();
    for (const QuickEntry& each : quick_) {
        queue.push_back({each.rating, std::chrono::duration<double>(now - each.since).count()});
    }
    std::vector<std::pair<std::shared_ptr<OnlineMatch>, std::shared_ptr<OnlineMatch>>> moves;
    // Each pair gives the quick_ indexes of the match that stays and of the one whose maker moves
    // over; all are collected first because MoveOver erases from quick_ and would shift the
    // indexes.
    for (const auto& [stays, goes] : QuickPairs(queue)) {
        moves.emplace_back(quick_[goes].match, quick_[stays].match);
    }
    for (const auto& [from, to] : moves) {
        MoveOver(from, to);
    }
}

void VersusLobby::SweepShared(const SharedLobby::Found& found) {
    for (const SharedLobby::QuickMove& move : found.moves) {
        const auto from = byCode_.find(move.mine);
        if (from == byCode_.end() || from->second->Started() || !from->second->Peer(0)) {
            // Its maker went meanwhile: the one it was paired with waits again.
            shared_->Requeue(move.code, move.owner, move.rating);
            continue;
        }
        const auto going = from->second;
        // The database paired this maker's match with one held by another server, so the maker is
        // relayed there with requeue set, and its own match goes.
        if (move.owner != shared_->Self()) {
            const auto peer = going->Peer(0);
            const std::string player = going->Player(0);
            LeaveWaiting({going, 0});
            Relay(peer, move.owner, {player, move.code, ""}, true);
        } else if (const auto to = byCode_.find(move.code);
                   to != byCode_.end() && !to->second->Started()) {
            MoveOver(going, to->second);
        } else {
            // The partner here has gone or started: this server's own match goes back to the
            // shared queue under its maker's rating.
            shared_->Requeue(move.mine, shared_->Self(), tally_.Rating(going->Player(0)));
        }
    }
}

void VersusLobby::MoveOver(const std::shared_ptr<OnlineMatch>& from,
                           const std::shared_ptr<OnlineMatch>& to) {
    // Peer and player are read before LeaveWaiting, which cancels `from` and drops its seats.
    const auto peer = from->Peer(0);
    const std::string player = from->Player(0);
    LeaveWaiting({from, 0});
    // `to` is about to receive a player, so it leaves the queue.
    std::erase_if(quick_, [&](const QuickEntry& each) { return each.match == to; });
    // A maker already gone leaves `from` cancelled and nobody joins `to`.
    if (peer) {
        Join(peer, player, to);
    }
}

void VersusLobby::Create(const std::shared_ptr<VersusPeer>& peer, const std::string& player,
                         int players) {
    if (shared_) {
        const std::string code = NewCode();
        AskShared(
            peer, [&](SharedLobby::Answer answer) { shared_->Offer(code, answer); },
            [this, peer, player, code, players](const SharedLobby::Found& found) {
                // The match is made only once the reservation answers with the code; without one
                // the request starts over with a fresh code.
                if (!found.code) {
                    Create(peer, player, players); // its code was taken elsewhere meanwhile
                    return;
                }
                Make(peer, player, code, players);
                peer->Send(online::WriteCode(code));
            });
        return;
    }
    const auto match = Make(peer, player, NewCode(), players);
    peer->Send(online::WriteCode(match->Code()));
}

std::shared_ptr<OnlineMatch> VersusLobby::Make(const std::shared_ptr<VersusPeer>& peer,
                                               const std::string& player, const std::string& code,
                                               int players) {
    // Each match gets its own 32-bit seed drawn from random_.
    const auto seed = static_cast<std::uint32_t>(random_());
    auto match = std::make_shared<OnlineMatch>(
        io_, code, seed, pace_, [this](OnlineMatch& ended) { Ended(ended); }, players);
    match->KeepRecordWith(keep_);
    const std::string token = NewToken();
    // The maker is registered at side 0, which LeaveWaiting treats as the match's owner.
    match->Seat(player, peer, token);
    byCode_[code] = match;
    byToken_[token] = {match, 0};
    seats_[peer.get()] = {match, 0};
    if (shared_) {
        // Keep registers the token with the shared lobby, so the player can resume through another
        // server.
        shared_->Keep(token);
    }
    return match;
}

void VersusLobby::AskShared(const std::shared_ptr<VersusPeer>& peer,
                            const std::function<void(SharedLobby::Answer)>& ask,
                            std::function<void(const SharedLobby::Found&)> then) {
    // ask runs before AskShared returns, which lets callers capture their locals by reference in
    // it; `then` captures by value because it runs when the answer arrives.
    asking_.insert(peer.get());
    ask([this, peer, then = std::move(then)](const SharedLobby::Found& found) {
        // Closed erases the peer from asking_, so erasing nothing here tells that the peer has
        // gone.
        if (asking_.erase(peer.get()) == 0) {
            // Gone meanwhile: what was offered for it waits no more.
            if (found.code && !found.owner) {
                shared_->Withdraw(*found.code);
            } else if (found.taken) {
                shared_->Requeue(*found.code, *found.owner, found.rating);
            }
            return;
        }
        // An unreachable database dismisses the peer rather than running `then`.
        if (!found.reached) {
            peer->Dismiss("the lobby cannot be reached just now");
            return;
        }
        then(found);
    });
}

void VersusLobby::Relay(const std::shared_ptr<VersusPeer>& peer, const std::string& owner,
                        const online::Hello& hello, bool requeue) {
    const auto address = online::ParseServerAddress(owner);
    if (!address) {
        peer->Dismiss("the server holding the match cannot be reached");
        return;
    }
    VersusRelay::Refused refused;
    if (requeue) {
        refused = [this, peer, player = hello.player] {
            // Later: the relay is still answering.
            boost::asio::post(io_, [this, peer, player] {
                // The erase succeeds only while the peer is still relayed, that is before Closed;
                // the relay is dropped before the player re-enters the quick queue.
                if (relays_.erase(peer.get()) > 0) {
                    Quick(peer, player);
                }
            });
        };
    }
    // Replaces any earlier relay held for this peer.
    relays_[peer.get()] =
        std::make_unique<VersusRelay>(io_, *address, peer, online::WriteHello(hello), refused);
}

void VersusLobby::Join(const std::shared_ptr<VersusPeer>& peer, const std::string& player,
                       const std::shared_ptr<OnlineMatch>& match) {
    const std::string token = NewToken();
    // Seat returns the side taken, and the new token is indexed under it for Resume.
    const int side = match->Seat(player, peer, token);
    byToken_[token] = {match, side};
    seats_[peer.get()] = {match, side};
    if (shared_) {
        shared_->Keep(token);
    }
    if (!match->Full()) {
        return; // the code stays open for the rest
    }
    // A full match's code is withdrawn from the shared lobby before the match starts.
    if (shared_) {
        shared_->Withdraw(match->Code());
    }
    match->Start();
}

void VersusLobby::Resume(const std::shared_ptr<VersusPeer>& peer, const std::string& token) {
    const auto found = byToken_.find(token);
    if (found == byToken_.end() && shared_) {
        AskShared(
            peer, [&](SharedLobby::Answer answer) { shared_->FindToken(token, answer); },
            [this, peer, token](const SharedLobby::Found& found) {
                if (found.owner && *found.owner != shared_->Self()) {
                    Relay(peer, *found.owner, {"", "", token});
                } else {
                    peer->Dismiss("no match to come back to");
                }
            });
        return;
    }
    // Only a started match can be resumed; a token of a match still waiting is refused.
    if (found == byToken_.end() || !found->second.match->Started()) {
        peer->Dismiss("no match to come back to");
        return;
    }
    const Seat seat = found->second;
    // The old connection may linger unnoticed: the newest one holds the seat.
    for (auto it = seats_.begin(); it != seats_.end();) {
        it = it->second.match == seat.match && it->second.side == seat.side ? seats_.erase(it)
                                                                            : std::next(it);
    }
    seats_[peer.get()] = seat;
    seat.match->Return(seat.side, peer);
}

void VersusLobby::Closed(VersusPeer* peer) {
    // Removing the peer from asking_ is what makes a pending AskShared answer see it as gone.
    asking_.erase(peer);
    if (const auto relay = relays_.find(peer); relay != relays_.end()) {
        relay->second->ClientGone();
        relays_.erase(relay);
        return;
    }
    const auto seat = seats_.find(peer);
    if (seat == seats_.end()) {
        return;
    }
    const Seat seated = seat->second;
    seats_.erase(seat);
    // A started match goes on without the player; a waiting one loses the seat or, for its maker,
    // the whole match.
    if (seated.match->Started()) {
        seated.match->Leave(seated.side);
        return;
    }
    LeaveWaiting(seated);
}

void VersusLobby::LeaveWaiting(const Seat& seat) {
    const auto& match = seat.match;
    if (seat.side > 0) {
        // One who joined goes: the later ones move up a seat, and the code waits on.
        byToken_.erase(match->Token(seat.side));
        if (shared_) {
            shared_->Forget(match->Token(seat.side));
        }
        match->Unseat(seat.side);
        // Later sides shift down in both indexes: with sides 0 to 3 and side 1 leaving, sides 2
        // and 3 become 1 and 2.
        const auto moveUp = [&](auto& seats) {
            for (auto& [key, each] : seats) {
                if (each.match == match && each.side > seat.side) {
                    --each.side;
                }
            }
        };
        moveUp(seats_);
        moveUp(byToken_);
        return;
    }
    // Its maker left before all had joined: the match goes, and those who joined with it.
    std::erase_if(seats_, [&](const auto& each) { return each.second.match == match; });
    match->Cancel();
    byCode_.erase(match->Code());
    // Every seated player's token is dropped, so none can resume the cancelled match.
    for (int side = 0; side < match->Seated(); ++side) {
        byToken_.erase(match->Token(side));
        if (shared_) {
            shared_->Forget(match->Token(side));
        }
    }
    std::erase_if(quick_, [&](const QuickEntry& each) { return each.match == match; });
    if (shared_) {
        shared_->Withdraw(match->Code());
    }
}

void VersusLobby::Ended(OnlineMatch& match) {
    // ended_ only feeds Counts, since an ended match no longer appears in byCode_.
    ++ended_;
    std::vector<std::string> players;
    for (int side = 0; side < match.Seated(); ++side) {
        players.push_back(match.Player(side));
    }
    tally_.Count(players, match.Winner());
    byCode_.erase(match.Code());
    for (int side = 0; side < match.Seated(); ++side) {
        byToken_.erase(match.Token(side));
        if (shared_) {
            shared_->Forget(match.Token(side));
        }
    }
    // Seats are matched by address because only a reference to the match is at hand.
    std::erase_if(seats_, [&](const auto& seat) { return seat.second.match.get() == &match; });
}

LobbyCounts VersusLobby::Counts() const {
    LobbyCounts counts;
    // byCode_ holds matches that have neither ended nor been cancelled, split here by whether they
    // have started.
    for (const auto& [code, match] : byCode_) {
        (match->Started() ? counts.playing : counts.waiting) += 1;
    }
    counts.ended = ended_;
    return counts;
}

std::string VersusLobby::NewCode() {
    std::string code;
    do {
        code.clear();
        // Letters are drawn with random_() % size; the loop redraws only while the code is taken
        // here.
        for (std::size_t i = 0; i < online::kCodeLength; ++i) {
            code += online::kCodeLetters[random_() % online::kCodeLetters.size()];
        }
    } while (byCode_.contains(code));
    return code;
}

std::string VersusLobby::NewToken() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    // From the system's entropy alone: the codes show the other generator's numbers.
    for (int word = 0; word < 4; ++word) {
        // Four 32-bit words give 32 hex digits, lowest nibble first: 0x0000001F writes f1000000.
        const std::uint32_t bits = entropy_();
        for (int nibble = 0; nibble < 8; ++nibble) {
            token += kHex[(bits >> (4 * nibble)) & 15];
        }
    }
    return token;
}

} // namespace pelloria::results
