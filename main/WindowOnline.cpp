/*
 * Links the game window to an online Versus server. WindowLink owns an io_context that does work
 * only when the window calls Take, which polls it; the connection's messages become OnlineNews
 * items queued for Take to hand over. A connection lost during a match is opened again every half
 * second with the match's token until the server's away time has passed. When an environment
 * variable names a computer strength, a computer player waits its think time and queues an aim for
 * the window's side. At the end the match line is printed and the record kept.
 */
#include "main/WindowOnline.h"

#include "main/ComputerAim.h"
#include "main/MatchLine.h"
#include "online/VersusConnection.h"
#include "platform/Translate.h"

#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace pelloria {

namespace {

using Clock = std::chrono::steady_clock;
using online::ServerMessage;

// How often a lost connection is tried again, within the time the server keeps the seat.
constexpr auto kRetryEvery = std::chrono::milliseconds(500);

std::string WhyGone(online::Gone why) {
    switch (why) {
    case online::Gone::kNoHost: return Tr("The Versus server's name is not known.");
    case online::Gone::kNoConnection: return Tr("The Versus server does not answer.");
    case online::Gone::kNoChannel: return Tr("That server holds no Versus matches.");
    case online::Gone::kClosedThere: return Tr("The Versus server closed the match.");
    // A close from this end and a plain loss both fall through to the general message.
    case online::Gone::kClosedHere:
    case online::Gone::kLost: break;
    }
    return Tr("The connection to the Versus server was lost.");
}

OnlineNews NewsOf(const online::BoardEvent& event) {
    OnlineNews news;
    switch (event.kind) {
    case online::SideEvent::kShot: news.kind = OnlineNews::Kind::kShot; break;
    case online::SideEvent::kArrive: news.kind = OnlineNews::Kind::kArrive; break;
    case online::SideEvent::kReady: news.kind = OnlineNews::Kind::kReady; break;
    case online::SideEvent::kState: news.kind = OnlineNews::Kind::kState; break;
    }
    news.side = event.side;
    news.x = event.x;
    news.y = event.y;
    news.arrived = event.arrived;
    news.state = event.state;
    news.ended = event.ended;
    return news;
}

class WindowLink : public OnlineVersusLink {
public:
    WindowLink(online::ServerAddress address, std::string match, std::string player,
               std::filesystem::path statdump, int players, std::filesystem::path saveFolder)
        : address_(std::move(address)), statdump_(std::move(statdump)),
          saveFolder_(std::move(saveFolder)), player_(player), think_(io_), retry_(io_) {
        // An unparsable strength leaves no computer player; its seed of 0 is replaced once the
        // match starts.
        if (const char* aim = std::getenv("PELLORIA_ONLINE_AIM"); aim && *aim) {
            if (const auto strength = ParseContestant(aim)) {
                computer_.emplace(*strength, 0);
            }
        }
        Connect(online::WriteHello({std::move(player), std::move(match), {}, players}));
    }

    ~WindowLink() override { Leave(); }

    std::vector<OnlineNews> Take() override {
        // poll runs only handlers that are ready and never blocks. When the context runs out of
        // work it stops, and restart lets the next poll run again.
        io_.poll();
        if (io_.stopped()) {
            io_.restart();
        }
        return std::exchange(news_, {});
    }

    void Shoot(int side, int x, int y) override {
        // Shots are dropped while disconnected and after the match is over.
        if (connection_ && connected_ && !over_) {
            connection_->Send(online::WriteShot({side, x, y}));
        }
    }

    void Leave() override {
        // over_ is set first so that timer handlers and Lost, if they still run, do nothing.
        over_ = true;
        think_.cancel();
        retry_.cancel();
        if (connection_) {
            connection_->Close();
            // The poll lets the close's handlers run while the object still exists.
            io_.poll();
        }
    }

private:
    void Connect(std::string greeting) {
        // connected_ is set before the connection opens; only Lost clears it.
        connected_ = true;
        connection_ = std::make_unique<online::VersusConnection>(io_, address_);
        connection_->Open(
            std::move(greeting), [this](const ServerMessage& message) { Hear(message); },
            [this](online::Gone why) { Lost(why); });
    }

    void Hear(const ServerMessage& message) {
        OnlineNews news;
        if (message.type == "code") {
            news.kind = OnlineNews::Kind::kCode;
            news.text = message.text;
            std::printf("%s\n", message.text.c_str());
            std::fflush(stdout);
        } else if (message.start) {
            // A start clears the time of any loss, so a later loss gets a full away time again.
            lostAt_.reset();
            if (start_) {
                // A second start comes after a reconnection and keeps the first start and computer
                // seed.
                return; // back in the match: the events that follow say where it stands
            }
            start_ = *message.start;
            if (computer_) {
                const Contestant who = computer_->Who();
                // The computer keeps its strength but is seeded from the match's seed and this
                // side.
                computer_.emplace(who, ComputerSeed(start_->seed, start_->side));
            }
            news.kind = OnlineNews::Kind::kStart;
            news.seed = start_->seed;
            news.side = start_->side;
            news.players = start_->players;
            news.speed = start_->speed;
        } else if (message.event) {
            news = NewsOf(*message.event);
            AimForThePlayer(*message.event);
        } else if (message.type == "away" || message.type == "back") {
            news.kind = message.type == "away" ? OnlineNews::Kind::kAway : OnlineNews::Kind::kBack;
            news.side = message.side;
        } else if (message.end) {
            over_ = true;
            think_.cancel();
            if (start_) {
                // Without a heard start no line is printed and no record kept.
                TellMatchLine(*start_, *message.end, statdump_);
                if (!saveFolder_.empty()) {
                    KeepMatchRecord(saveFolder_, player_, *start_, *message.end, record_);
                }
            }
            news.kind = OnlineNews::Kind::kEnd;
            news.winner = message.end->winner;
            news.text = message.end->why;
            news.shots = message.end->shots;
            news.sent = message.end->sent;
            news.table = message.end->table;
        } else if (message.type == "record") {
            // Kept for the end's KeepMatchRecord call; it gives the window no news.
            record_ = message.text;
            return;
        } else if (message.type == "refused" || message.type == "error") {
            news.kind = OnlineNews::Kind::kRefused;
            news.text = message.text;
        } else {
            // Any other message type is ignored.
            return;
        }
        news_.push_back(std::move(news));
    }

    // Only when the tests ask for it: the computer thinks as long as it would against the
    // player, then aims on the board as the server last sent it.
    void AimForThePlayer(const online::BoardEvent& event) {
        if (!computer_ || !start_ || event.side != start_->side) {
            return;
        }
        // The state follows every event for this side, so the aim uses the latest board.
        state_ = event.state;
        if (event.kind != online::SideEvent::kReady) {
            return;
        }
        // The think time is divided by the match speed: 1200 ms at speed 2 waits 600 ms. Setting
        // the expiry cancels a pending wait, so a new ready replaces an earlier one.
        think_.expires_after(std::chrono::milliseconds(computer_->ThinkMs() / start_->speed));
        think_.async_wait([this](boost::system::error_code e) {
            // A cancelled wait arrives with an error and is skipped.
            if (e || over_) {
                return;
            }
            // Shot as the player's click would be, once the window shows the ball ready.
            if (const auto aim = ComputerAim(*computer_, state_, start_->seed)) {
                OnlineNews news;
                news.kind = OnlineNews::Kind::kAim;
                news.x = aim->x;
                news.y = aim->y;
                news_.push_back(std::move(news));
            }
        });
    }

    // A connection lost during the match is tried again while the server keeps the seat.
    void Lost(online::Gone why) {
        connected_ = false;
        think_.cancel();
        if (over_) {
            return;
        }
        // The first loss's time is kept across retries, so the away time counts from it and not
        // from each retry.
        if (!lostAt_) {
            lostAt_ = Clock::now();
        }
        // Before the start there is no seat to come back to, so a loss then ends the link at once.
        if (!start_ || Clock::now() - *lostAt_ > std::chrono::seconds(online::kAwaySeconds)) {
            over_ = true;
            OnlineNews news;
            news.kind = OnlineNews::Kind::kGone;
            news.text = WhyGone(why);
            news_.push_back(std::move(news));
            return;
        }
        retry_.expires_after(kRetryEvery);
        retry_.async_wait([this](boost::system::error_code e) {
            if (!e && !over_) {
                // A reconnection sends only the token; the name and match fields stay empty.
                Connect(online::WriteHello({{}, {}, start_->token}));
            }
        });
    }

    online::ServerAddress address_;
    std::filesystem::path statdump_;
    std::filesystem::path saveFolder_;
    std::string player_;
    std::string record_; // the match's, sent with its end
    boost::asio::io_context io_;
    boost::asio::steady_timer think_;
    boost::asio::steady_timer retry_;
    std::unique_ptr<online::VersusConnection> connection_;
    std::optional<online::MatchStart> start_;
    std::optional<ComputerPlayer> computer_;
    VersusSideState state_;
    std::optional<Clock::time_point> lostAt_;
    std::vector<OnlineNews> news_;
    bool connected_ = false;
    bool over_ = false;
};

} // namespace

std::shared_ptr<OnlineVersusLink> ConnectOnline(const std::string& url, const std::string& match,
                                                const std::string& player,
                                                const std::filesystem::path& statdump,
                                                std::string& problem, int players,
                                                const std::filesystem::path& saveFolder) {
    const auto address = online::ParseServerAddress(url);
    if (!address) {
        problem = Format(Tr("'%s' is no ws://HOST:PORT/ or http://HOST:PORT/ address of a Versus "
                            "server."),
                         url.c_str());
        return nullptr;
    }
    // The link opens its connection while it is being constructed.
    return std::make_shared<WindowLink>(*address, match, player, statdump, players, saveFolder);
}

} // namespace pelloria
