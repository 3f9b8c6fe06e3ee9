// Online Versus on one result server as many players make it: starts bin/pelloria-results next to
// this program on a fresh SQLite file and holds MATCHES matches of computer players on its
// Versus channel at once, each made as friends make one (one player creates it, the others join
// by its code), a new one started whenever one ends. All players are one thread of this program
// on one io_context. After a warm-up it measures for SECONDS: the matches held, the time from a
// shot sent to its event coming back (the server's work plus the loopback both ways, and any
// wait in this program's own queue: an upper bound of the server's own time), and the server
// process's CPU and resident memory, each divided by the matches held.
//   bench_versus_server [MATCHES] [SECONDS] [SPEED] [STRENGTH] [PLAYERS]
// SPEED is --versus-speed (how many times faster than the game's own pace; 1 is real play);
// PLAYERS how many play each match (2 to 5).

#include "ServerProcess.h"
#include "main/ComputerAim.h"
#include "online/VersusConnection.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using pelloria::CellPoint;
using pelloria::ComputerAim;
using pelloria::ComputerPlayer;
using pelloria::ComputerSeed;
using pelloria::Contestant;
using namespace pelloria::online;

struct Server {
    pid_t pid = -1;
    std::string versusUrl;
};

// Starts the server and reads its Versus address from the line that names it.
Server StartServer(const std::filesystem::path& program, const std::filesystem::path& database,
                   int speed) {
    Server server;
    server.pid = pelloria::bench::SpawnReading({program.string(), "--port", "0", "--versus-speed",
                                                std::to_string(speed), "--db", database.string()},
                                               [&server](const std::string& line) {
                                                   const auto at = line.find("ws://");
                                                   if (at != std::string::npos) {
                                                       server.versusUrl = line.substr(at);
                                                   }
                                                   return at != std::string::npos;
                                               });
    return server;
}

// The server's CPU seconds so far and its resident memory in KiB, from /proc.
struct Usage {
    double cpuSeconds = 0;
    long residentKiB = 0;
};

Usage UsageOf(pid_t pid) {
    Usage usage;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the program's name, which is in parentheses and may hold spaces.
    const auto close = text.rfind(')');
    if (close != std::string::npos) {
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        std::vector<std::string> all;
        while (fields >> field) {
            all.push_back(field);
        }
        // utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
        if (all.size() > 13) {
            usage.cpuSeconds = (std::atof(all[11].c_str()) + std::atof(all[12].c_str())) /
                               static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            usage.residentKiB = std::atol(line.c_str() + 6);
        }
    }
    return usage;
}

struct Tally {
    std::vector<double> shotMs; // shot sent to its event back, while measuring
    bool measuring = false;
    int started = 0;
    int ended = 0;
    int refused = 0;
    int lost = 0;
};

// One player: the computer aims when its ball is loaded and its thinking time has passed.
class Player {
public:
    Player(boost::asio::io_context& io, const ServerAddress& address, Contestant as, Tally& tally)
        : io_(io), connection_(io, address), think_(io), as_(as), tally_(tally) {}

    // `match` is "new" or a code; `code` hears the code of a new match, `ended` the match's end.
    void Play(const std::string& name, const std::string& match, int players,
              std::function<void(const std::string&)> code, std::function<void()> ended) {
        code_ = std::move(code);
        ended_ = std::move(ended);
        connection_.Open(
            WriteHello({name, match, {}, players}),
            [this](const ServerMessage& message) { Take(message); },
            [this](Gone) {
                if (!over_) {
                    ++tally_.lost;
                    over_ = true;
                    ended_();
                }
            });
    }

private:
    void Take(const ServerMessage& message) {
        if (message.type == "code" && code_) {
            code_(message.text);
        } else if (message.start) {
            start_ = message.start;
            states_.resize(start_->players.size());
            player_.emplace(as_, ComputerSeed(start_->seed, start_->side));
            if (start_->side == 0) {
                ++tally_.started;
            }
        } else if (message.event) {
            Follow(*message.event);
        } else if (message.type == "refused") {
            ++tally_.refused;
        } else if (message.end && !over_) {
            over_ = true;
            think_.cancel();
            if (start_ && start_->side == 0) {
                ++tally_.ended;
            }
            connection_.Close();
            ended_();
        }
    }

    void Follow(const BoardEvent& event) {
        if (!start_ || event.side < 0 || event.side >= static_cast<int>(states_.size())) {
            return;
        }
        states_[event.side] = event.state;
        if (event.side != start_->side) {
            return;
        }
        if (event.kind == SideEvent::kShot && shotAt_) {
            if (tally_.measuring) {
                tally_.shotMs.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - *shotAt_).count());
            }
            shotAt_.reset();
        } else if (event.kind == SideEvent::kReady) {
            think_.expires_after(std::chrono::milliseconds(player_->ThinkMs() / start_->speed));
            think_.async_wait([this](boost::system::error_code e) {
                if (!e && !over_) {
                    Shoot();
                }
            });
        }
    }

    void Shoot() {
        const auto aim = ComputerAim(*player_, states_[start_->side], start_->seed);
        if (!aim) {
            return;
        }
        shotAt_ = Clock::now();
        connection_.Send(WriteShot({start_->side, aim->x, aim->y}));
    }

    boost::asio::io_context& io_;
    VersusConnection connection_;
    boost::asio::steady_timer think_;
    Contestant as_;
    Tally& tally_;
    std::function<void(const std::string&)> code_;
    std::function<void()> ended_;
    std::optional<MatchStart> start_;
    std::optional<ComputerPlayer> player_;
    std::vector<pelloria::VersusSideState> states_; // by side
    std::optional<Clock::time_point> shotAt_;
    bool over_ = false;
};

// The players of one match; when all are done, the next match takes its place.
class Table {
public:
    Table(boost::asio::io_context& io, const ServerAddress& address, Contestant as, Tally& tally,
          int number, int players)
        : io_(io), address_(address), as_(as), tally_(tally), number_(number), players_(players) {}

    void Begin() {
        done_ = 0;
        ++round_;
        const std::string name = "p" + std::to_string(number_) + "r" + std::to_string(round_);
        creator_ = std::make_unique<Player>(io_, address_, as_, tally_);
        joiners_.clear();
        creator_->Play(
            name + "a", "new", players_,
            [this, name](const std::string& code) {
                for (int seat = 1; seat < players_; ++seat) {
                    joiners_.push_back(std::make_unique<Player>(io_, address_, as_, tally_));
                    // Only the maker says how many play.
                    joiners_.back()->Play(name + static_cast<char>('a' + seat), code, 2, nullptr,
                                          [this] { Done(); });
                }
            },
            [this] { Done(); });
    }

private:
    void Done() {
        // Each player says so once; the last of all starts the next match, outside the handler
        // of the connection that ended.
        if (++done_ == players_ || joiners_.empty()) {
            boost::asio::post(io_, [this] { Begin(); });
        }
    }

    boost::asio::io_context& io_;
    const ServerAddress& address_;
    Contestant as_;
    Tally& tally_;
    int number_;
    int round_ = 0;
    int players_;
    int done_ = 0;
    std::unique_ptr<Player> creator_;
    std::vector<std::unique_ptr<Player>> joiners_;
};

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    const int matches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 30;
    const int speed = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 100) : 1;
    const auto as = pelloria::ParseContestant(argc > 4 ? argv[4] : "novice");
    if (!as) {
        std::fprintf(stderr, "bench_versus_server: no such strength\n");
        return 2;
    }
    const int players = argc > 5 ? std::clamp(std::atoi(argv[5]), 2, 5) : 2;
    signal(SIGPIPE, SIG_IGN);
    const auto here = std::filesystem::canonical("/proc/self/exe").parent_path();
    const auto folder = std::filesystem::temp_directory_path() /
                        ("pelloria-versus-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const Server server = StartServer(here / "pelloria-results", folder / "results.db", speed);
    const auto address = ParseServerAddress(server.versusUrl);
    if (server.pid < 0 || !address) {
        std::fprintf(stderr, "bench_versus_server: the server did not start\n");
        return 1;
    }
    const Usage idle = UsageOf(server.pid);

    boost::asio::io_context io;
    Tally tally;
    std::vector<std::unique_ptr<Table>> tables;
    for (int i = 0; i < matches; ++i) {
        tables.push_back(std::make_unique<Table>(io, *address, *as, tally, i, players));
        tables.back()->Begin();
    }
    // Every match begun, and a few shots each, before measuring.
    const auto warmUp = std::chrono::seconds(std::max(3, 1 + 8 / speed));
    Usage before;
    Clock::time_point from;
    std::vector<int> held; // matches in play, once a second while measuring
    boost::asio::steady_timer clock(io);
    boost::asio::steady_timer sampler(io);
    std::function<void()> sample = [&] {
        held.push_back(tally.started - tally.ended);
        sampler.expires_after(std::chrono::seconds(1));
        sampler.async_wait([&](boost::system::error_code e) {
            if (!e) {
                sample();
            }
        });
    };
    clock.expires_after(warmUp);
    clock.async_wait([&](boost::system::error_code) {
        tally.measuring = true;
        before = UsageOf(server.pid);
        from = Clock::now();
        sample();
        clock.expires_after(
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
        clock.async_wait([&](boost::system::error_code) { io.stop(); });
    });
    io.run();

    const Usage after = UsageOf(server.pid);
    const double wall = std::chrono::duration<double>(Clock::now() - from).count();
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
    std::filesystem::remove_all(folder);

    const auto [fewest, most] = std::minmax_element(held.begin(), held.end());
    double mean = 0;
    for (const int each : held) {
        mean += each;
    }
    mean /= static_cast<double>(std::max<std::size_t>(1, held.size()));
    const double perMatch = std::max(1.0, mean);
    std::printf("matches asked for    %d of %d players (speed %d, %s players)\n", matches, players,
                speed, std::string(pelloria::ContestantName(*as)).c_str());
    std::printf("matches held         %.0f on average, between %d and %d\n", mean,
                held.empty() ? 0 : *fewest, held.empty() ? 0 : *most);
    std::printf("matches ended        %d of %d started; %d connections lost, %d shots refused\n",
                tally.ended, tally.started, tally.lost, tally.refused);
    std::printf("shots measured       %zu in %.1f s (%.0f a second)\n", tally.shotMs.size(), wall,
                static_cast<double>(tally.shotMs.size()) / wall);
    std::printf("shot to its event    median %.2f ms, 95th percentile %.2f ms, 99th %.2f ms\n",
                Quantile(tally.shotMs, 0.5), Quantile(tally.shotMs, 0.95),
                Quantile(tally.shotMs, 0.99));
    const double cpu = (after.cpuSeconds - before.cpuSeconds) / wall;
    std::printf("server CPU           %.1f%% of one core, %.3f%% per match\n", 100 * cpu,
                100 * cpu / perMatch);
    std::printf("server memory        %ld KiB idle, %ld KiB with the matches, %.1f KiB per match\n",
                idle.residentKiB, after.residentKiB,
                static_cast<double>(after.residentKiB - idle.residentKiB) / perMatch);
    return 0;
}
