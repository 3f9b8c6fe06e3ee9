#include "server/VersusLobby.h"

#include <algorithm>

namespace pelloria::results {

VersusLobby::VersusLobby(boost::asio::io_context& io, MatchPace pace)
    : io_(io), pace_(pace), random_((static_cast<std::uint64_t>(entropy_()) << 32) ^ entropy_()) {}

void VersusLobby::Share(const std::string& database, const std::string& self) {
    shared_ = std::make_unique<SharedLobby>(io_, database, self);
}

void VersusLobby::Receive(const std::shared_ptr<VersusPeer>& peer, std::string_view text) {
    const auto seat = seats_.find(peer.get());
    const auto relay = relays_.find(peer.get());
    // A relayed player's shot is read for its side by the server holding the match.
    const int players = seat != seats_.end() ? seat->second.match->Players()
                                             : (relay != relays_.end() ? kMostVersusPlayers : 2);
    const online::ClientMessage message = online::ReadClientMessage(text, players);
    if (!message.hostile.empty()) {
        peer->Dismiss(message.hostile);
        return;
    }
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
    if (!hello.resume.empty()) {
        Resume(peer, hello.resume);
    } else if (hello.match == "new") {
        Create(peer, hello.player, false, hello.players);
    } else if (hello.match == "quick") {
        Quick(peer, hello.player);
    } else if (const auto found = byCode_.find(hello.match);
               found != byCode_.end() && !found->second->Started()) {
        Join(peer, hello.player, found->second);
    } else if (shared_) {
        AskShared(
            peer, [&](SharedLobby::Answer answer) { shared_->Find(hello.match, answer); },
            [this, peer, hello](const SharedLobby::Found& found) {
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
    if (!shared_) {
        // The longest waiting first; a match left by its maker goes from the queue when it closes.
        while (!quick_.empty() && quick_.front()->Started()) {
            quick_.pop_front(); // joined by its code meanwhile
        }
        if (!quick_.empty()) {
            const auto match = quick_.front();
            quick_.pop_front();
            Join(peer, player, match);
        } else {
            Create(peer, player, true);
        }
        return;
    }
    const std::string code = NewCode();
    AskShared(
        peer, [&](SharedLobby::Answer answer) { shared_->Quick(code, answer); },
        [this, peer, player, code](const SharedLobby::Found& found) {
            if (!found.owner && found.code) {
                Make(peer, player, code, 2); // waits in the shared queue
            } else if (!found.owner) {
                Quick(peer, player); // its code was taken elsewhere meanwhile
            } else if (*found.owner != shared_->Self()) {
                Relay(peer, *found.owner, {player, *found.code, ""});
            } else if (const auto match = byCode_.find(*found.code);
                       match != byCode_.end() && !match->second->Started()) {
                Join(peer, player, match->second);
            } else {
                peer->Dismiss("no match waits under that code");
            }
        });
}

void VersusLobby::Create(const std::shared_ptr<VersusPeer>& peer, const std::string& player,
                         bool quick, int players) {
    if (shared_) {
        const std::string code = NewCode();
        AskShared(
            peer, [&](SharedLobby::Answer answer) { shared_->Offer(code, answer); },
            [this, peer, player, code, players](const SharedLobby::Found& found) {
                if (!found.code) {
                    Create(peer, player, false, players); // its code was taken elsewhere meanwhile
                    return;
                }
                Make(peer, player, code, players);
                peer->Send(online::WriteCode(code));
            });
        return;
    }
    const auto match = Make(peer, player, NewCode(), players);
    if (quick) {
        quick_.push_back(match);
    } else {
        peer->Send(online::WriteCode(match->Code()));
    }
}

std::shared_ptr<OnlineMatch> VersusLobby::Make(const std::shared_ptr<VersusPeer>& peer,
                                               const std::string& player, const std::string& code,
                                               int players) {
    const auto seed = static_cast<std::uint32_t>(random_());
    auto match = std::make_shared<OnlineMatch>(
        io_, code, seed, pace_, [this](OnlineMatch& ended) { Ended(ended); }, players);
    match->KeepRecordWith(keep_);
    const std::string token = NewToken();
    match->Seat(player, peer, token);
    byCode_[code] = match;
    byToken_[token] = {match, 0};
    seats_[peer.get()] = {match, 0};
    if (shared_) {
        shared_->Keep(token);
    }
    return match;
}

void VersusLobby::AskShared(const std::shared_ptr<VersusPeer>& peer,
                            const std::function<void(SharedLobby::Answer)>& ask,
                            std::function<void(const SharedLobby::Found&)> then) {
    asking_.insert(peer.get());
    ask([this, peer, then = std::move(then)](const SharedLobby::Found& found) {
        if (asking_.erase(peer.get()) == 0) {
            // Gone meanwhile: what was offered for it waits no more.
            if (found.code && !found.owner) {
                shared_->Withdraw(*found.code);
            } else if (found.taken) {
                shared_->Requeue(*found.code, *found.owner);
            }
            return;
        }
        if (!found.reached) {
            peer->Dismiss("the lobby cannot be reached just now");
            return;
        }
        then(found);
    });
}

void VersusLobby::Relay(const std::shared_ptr<VersusPeer>& peer, const std::string& owner,
                        const online::Hello& hello) {
    const auto address = online::ParseServerAddress(owner);
    if (!address) {
        peer->Dismiss("the server holding the match cannot be reached");
        return;
    }
    relays_[peer.get()] =
        std::make_unique<VersusRelay>(io_, *address, peer, online::WriteHello(hello));
}

void VersusLobby::Join(const std::shared_ptr<VersusPeer>& peer, const std::string& player,
                       const std::shared_ptr<OnlineMatch>& match) {
    const std::string token = NewToken();
    const int side = match->Seat(player, peer, token);
    byToken_[token] = {match, side};
    seats_[peer.get()] = {match, side};
    if (shared_) {
        shared_->Keep(token);
    }
    if (!match->Full()) {
        return; // the code stays open for the rest
    }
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
    for (int side = 0; side < match->Seated(); ++side) {
        byToken_.erase(match->Token(side));
        if (shared_) {
            shared_->Forget(match->Token(side));
        }
    }
    std::erase(quick_, match);
    if (shared_) {
        shared_->Withdraw(match->Code());
    }
}

void VersusLobby::Ended(OnlineMatch& match) {
    ++ended_;
    byCode_.erase(match.Code());
    for (int side = 0; side < match.Seated(); ++side) {
        byToken_.erase(match.Token(side));
        if (shared_) {
            shared_->Forget(match.Token(side));
        }
    }
    std::erase_if(seats_, [&](const auto& seat) { return seat.second.match.get() == &match; });
}

LobbyCounts VersusLobby::Counts() const {
    LobbyCounts counts;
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
        const std::uint32_t bits = entropy_();
        for (int nibble = 0; nibble < 8; ++nibble) {
            token += kHex[(bits >> (4 * nibble)) & 15];
        }
    }
    return token;
}

} // namespace pelloria::results
