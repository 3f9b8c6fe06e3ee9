/*
 * Plays one online Versus match for a computer player on a single Boost.Asio io_context, so every
 * callback runs on the thread inside Play. PlayOnline parses the address and maps the client's
 * status. The client connects with a hello, and Take sorts the server's messages: Begin makes the
 * computer player, Follow keeps each side's board and arms the think timer, Shoot sends the aim,
 * and Finish reports and closes. Lost retries with the seat's token every 500 ms until the
 * server's away time has passed.
 */
#include "main/OnlinePlayer.h"

#include "main/ComputerAim.h"
#include "main/MatchLine.h"
#include "online/VersusConnection.h"
#include "platform/Translate.h"

#include <boost/asio/steady_timer.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>

namespace pelloria {

namespace {

using Clock = std::chrono::steady_clock;
using online::ServerMessage;

// How often a lost connection is tried again, within the time the server keeps the seat.
constexpr auto kRetryEvery = std::chrono::milliseconds(500);

// One client's match: the server's events kept as they come, the computer
// aiming when this side's ball is loaded and its thinking time has passed.
class OnlineClient {
public:
    // io_ is declared before think_ and retry_, so it exists when they are built on it; the
    // members' order must keep that.
    OnlineClient(const OnlineRun& run, online::ServerAddress address)
        : run_(run), address_(std::move(address)), think_(io_), retry_(io_) {}

    int Play() {
        Connect(online::WriteHello({run_.player, run_.match, {}, run_.players}));
        // Blocks until the io_context has nothing left pending.
        io_.run();
        return status_;
    }

private:
    void Connect(std::string greeting) {
        // Each connection replaces the one before; its callbacks capture this, so the client must
        // outlive io_.run().
        connection_ = std::make_unique<online::VersusConnection>(io_, address_);
        connection_->Open(
            std::move(greeting), [this](const ServerMessage& message) { Take(message); },
            [this](online::Gone why) { Lost(why); });
    }

    void Take(const ServerMessage& message) {
        if (message.type == "code") {
            std::printf("%s\n", message.text.c_str());
            std::fflush(stdout);
        } else if (message.start) {
            Begin(*message.start);
        } else if (message.event) {
            Follow(*message.event);
        } else if (message.type == "away" || message.type == "back") {
            const std::string who = Name(message.side);
            std::fprintf(
                stderr, "pelloria: %s\n",
                Format(message.type == "away" ? Tr("%s has lost the connection") : Tr("%s is back"),
                       who.c_str())
                    .c_str());
        } else if (message.type == "refused" || message.type == "error") {
            std::fprintf(stderr, "pelloria: %s\n",
                         Format(Tr("the server says: %s"), message.text.c_str()).c_str());
        } else if (message.type == "record") {
            // Finish keeps whatever record_ holds when the end arrives, so a record sent after the
            // end is not kept.
            record_ = message.text;
        } else if (message.end) {
            Finish(*message.end);
        }
    }

    void Begin(const online::MatchStart& start) {
        // A start after a reconnection only refreshes start_ and clears the loss; the computer
        // player and the boards are kept.
        const bool first = !start_;
        start_ = start;
        lostAt_.reset(); // back in the match
        if (first) {
            player_.emplace(run_.as, ComputerSeed(start.seed, start.side));
            states_.resize(start.players.size());
        }
    }

    void Follow(const online::BoardEvent& event) {
        // Sides outside the board list are ignored, which also keeps the indexing of states_ in
        // range.
        if (event.side < 0 || event.side >= static_cast<int>(states_.size())) {
            return;
        }
        states_[event.side] = event.state;
        if (!start_ || event.side != start_->side) {
            return;
        }
        if (event.kind == online::SideEvent::kReady) {
            ready_ = true;
            // The thinking time is divided by the match's speed: 1200 ms at speed 2 waits 600 ms.
            // Rearming cancels a pending wait, whose handler then gets an error and does not
            // shoot.
            think_.expires_after(std::chrono::milliseconds(player_->ThinkMs() / start_->speed));
            think_.async_wait([this](boost::system::error_code e) {
                if (!e) {
                    Shoot();
                }
            });
        } else if (event.kind == online::SideEvent::kShot) {
            ready_ = false;
        }
    }

    // Aims on the board as it is now: balls may have arrived while the computer thought.
    void Shoot() {
        // A wait that outlived a shot, the end or a lost connection sends nothing.
        if (!ready_ || over_ || !connected_) {
            return;
        }
        const auto aim = ComputerAim(*player_, states_[start_->side], start_->seed);
        if (!aim) {
            return;
        }
        // Cleared before sending, so a later timer cannot shoot the same ball twice.
        ready_ = false;
        connection_->Send(online::WriteShot({start_->side, aim->x, aim->y}));
    }

    void Finish(const online::MatchEnd& end) {
        over_ = true;
        think_.cancel();
        // An empty path means no statistics file; a failed append sets the status to 1, which the
        // check below leaves as it is.
        if (!TellMatchLine(*start_, end, run_.statdump.value_or(""))) {
            status_ = 1;
        }
        if (run_.saveFolder) {
            // A record that cannot be kept is reported on standard error but does not change the
            // status.
            KeepMatchRecord(*run_.saveFolder, run_.player, *start_, end, record_);
        }
        if (status_ == -1) {
            status_ = 0;
        }
        connection_->Close();
    }

    // A connection lost during the match is tried again while the server keeps the seat.
    void Lost(online::Gone why) {
        connected_ = false;
        if (over_) {
            return;
        }
        think_.cancel();
        ready_ = false;
        // Lost before any start, there is no seat to return to, so the run fails at once.
        if (!start_) {
            Complain(why);
            status_ = 1;
            return;
        }
        // The time of the first loss is kept across retries and cleared by Begin on rejoining, so
        // the away limit counts from when the connection first dropped.
        if (!lostAt_) {
            lostAt_ = Clock::now();
        }
        if (Clock::now() - *lostAt_ > std::chrono::seconds(online::kAwaySeconds)) {
            Complain(why);
            status_ = 1;
            return;
        }
        retry_.expires_after(kRetryEvery);
        retry_.async_wait([this](boost::system::error_code e) {
            if (!e) {
                connected_ = true;
                // A rejoin sends only the seat's token from the start.
                Connect(online::WriteHello({{}, {}, start_->token}));
            }
        });
    }

    static void Complain(online::Gone why) {
        const char* text = Tr("the connection was lost");
        switch (why) {
        case online::Gone::kNoHost: text = Tr("the server's name is not known"); break;
        case online::Gone::kNoConnection: text = Tr("the server does not answer"); break;
        case online::Gone::kNoChannel: text = Tr("the server holds no Versus matches"); break;
        case online::Gone::kClosedThere: text = Tr("the server closed the match"); break;
        case online::Gone::kClosedHere:
        case online::Gone::kLost: break;
        }
        std::fprintf(stderr, "pelloria: %s\n", Format(Tr("--online: %s"), text).c_str());
    }

    // Before the start, or for a side the start does not list, a fixed wording is used.
    std::string Name(int side) const {
        return start_ && side >= 0 && side < static_cast<int>(start_->players.size())
                   ? start_->players[side]
                   : "the other player";
    }

    const OnlineRun& run_;
    online::ServerAddress address_;
    boost::asio::io_context io_;
    boost::asio::steady_timer think_;
    boost::asio::steady_timer retry_;
    std::unique_ptr<online::VersusConnection> connection_;
    std::optional<online::MatchStart> start_;
    std::optional<ComputerPlayer> player_;
    std::vector<VersusSideState> states_; // by side
    std::optional<Clock::time_point> lostAt_;
    std::string record_; // the match's, sent with its end
    bool ready_ = false;
    bool over_ = false;
    bool connected_ = true;
    // Stays -1 until the match ends or fails; PlayOnline turns a remaining -1 into 1.
    int status_ = -1;
};

} // namespace

int PlayOnline(const OnlineRun& run) {
    const auto address = online::ParseServerAddress(run.url);
    if (!address) {
        std::fprintf(stderr, "pelloria: %s\n",
                     Format(Tr("--online: '%s' is no ws://HOST:PORT/ or http://HOST:PORT/ address"),
                            run.url.c_str())
                         .c_str());
        return 2;
    }
    OnlineClient client(run, *address);
    const int status = client.Play();
    return status < 0 ? 1 : status;
}

} // namespace pelloria
