#include "game/PuzzleProgress.h"
#include "server/ResultServer.h"
#include "server/ResultStore.h"
#include "server/VersusChannel.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr const char* kUsage =
    R"(Usage: pelloria-results [options] [DATABASE]
Takes the games the game's top-10 window sends, replays each on the game's rules and shows
the best of each category.

  --db DATABASE     an SQLite file (made when missing; default pelloria-results.sqlite)
                    or postgresql://user:password@host/database
  --db-file FILE    the DATABASE from the first line of FILE, so that a password in it
                    does not show in the list of processes; PELLORIA_RESULTS_DB in the
                    environment does the same
  --host ADDRESS    the address to listen on (default 127.0.0.1; 0.0.0.0 for everybody)
  --port N          the port (default 8080; 0 takes a free one)
  --versus-port N   the port of online Versus matches, a WebSocket at /versus (default the
                    port after --port; 0 takes a free one)
  --versus-address URL
                    with PostgreSQL, the address at which the other servers on the same
                    database reach this one's Versus channel (default ws://HOST:PORT/versus
                    of the Versus port, 127.0.0.1 for a HOST of 0.0.0.0): a player who
                    reached another server is relayed to the one holding the match
  --versus-turn S   the seconds a loaded ball may wait for its shot before the server shoots
                    it straight up for its player (default 15)
  --versus-speed N  plays Versus matches N times faster than the game does (1 to 100,
                    default 1), for trials of the server
  --limit N         results one IPv4 address or IPv6 /64 may send a minute (default 5;
                    0 for no limit)
  --connections N   connections one IPv4 address or IPv6 /64 may hold at once (default 64;
                    0 for no cap; not counted behind a proxy)
  --check-ms N      the milliseconds one sent recording may take to replay (default 2000)
  --levels DIR      the level packs (DIR/*.levels) whose levels the Puzzle page lists with
                    their best results; a pack that cannot be read is named and left out
  --behind-proxy    the sender's address comes from X-Forwarded-For, as a reverse proxy sets it
  --help            this text

It prints the address it serves at, then that of its Versus matches, and stops on Ctrl+C or SIGTERM.
)";

struct Settings {
    std::string database = "pelloria-results.sqlite";
    std::string host = "127.0.0.1";
    int port = 8080;
    std::optional<int> versusPort;
    std::string versusAddress;
    pelloria::results::VersusChannelOptions versus;
    pelloria::results::ServerOptions options;
};

bool ReadInt(const char* text, int lowest, int highest, int& into) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < lowest || value > highest) {
        return false;
    }
    into = static_cast<int>(value);
    return true;
}

// The file's first line, not empty; else false, and a problem worth naming after a colon.
bool ReadFirstLine(const char* path, std::string& line, std::string& problem) {
    // Opened without waiting, so that a pipe nobody writes into is refused rather than waited on.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat file {};
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        problem = ": not a regular file";
        close(fd);
        return false;
    }
    std::string text;
    char buffer[4096];
    ssize_t got;
    while (text.find('\n') == std::string::npos && text.size() < 64 * 1024 &&
           (got = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    line = text.substr(0, text.find('\n'));
    return !line.empty();
}

// Returns the exit code when the program should stop at once.
std::optional<int> ReadArguments(int argc, char** argv, Settings& settings) {
    if (const char* fromEnvironment = std::getenv("PELLORIA_RESULTS_DB");
        fromEnvironment && *fromEnvironment) {
        settings.database = fromEnvironment;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (!hasValue &&
            (argument == "--db" || argument == "--db-file" || argument == "--host" ||
             argument == "--port" || argument == "--versus-port" || argument == "--versus-speed" ||
             argument == "--versus-address" || argument == "--versus-turn" ||
             argument == "--limit" || argument == "--connections" || argument == "--check-ms" ||
             argument == "--levels")) {
            std::cerr << "pelloria-results: " << argument << " needs a value\n" << kUsage;
            return 2;
        }
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (argument == "--behind-proxy") {
            settings.options.trustForwarded = true;
        } else if (argument == "--db" && hasValue) {
            settings.database = argv[++i];
        } else if (argument == "--db-file" && hasValue) {
            std::string problem;
            if (!ReadFirstLine(argv[++i], settings.database, problem)) {
                std::cerr << "pelloria-results: cannot read the database from " << argv[i]
                          << problem << "\n";
                return 2;
            }
        } else if (argument == "--host" && hasValue) {
            settings.host = argv[++i];
        } else if (argument == "--port" && hasValue) {
            if (!ReadInt(argv[++i], 0, 65535, settings.port)) {
                std::cerr << "pelloria-results: the port must be 0 to 65535\n";
                return 2;
            }
        } else if (argument == "--versus-port" && hasValue) {
            int port = 0;
            if (!ReadInt(argv[++i], 0, 65535, port)) {
                std::cerr << "pelloria-results: the Versus port must be 0 to 65535\n";
                return 2;
            }
            settings.versusPort = port;
        } else if (argument == "--versus-address" && hasValue) {
            settings.versusAddress = argv[++i];
            if (!settings.versusAddress.starts_with("ws://")) {
                std::cerr << "pelloria-results: the Versus address must begin with ws://\n";
                return 2;
            }
        } else if (argument == "--versus-turn" && hasValue) {
            if (!ReadInt(argv[++i], 1, 3600, settings.versus.turnSeconds)) {
                std::cerr << "pelloria-results: the Versus turn must be 1 to 3600 seconds\n";
                return 2;
            }
        } else if (argument == "--versus-speed" && hasValue) {
            if (!ReadInt(argv[++i], 1, 100, settings.versus.speed)) {
                std::cerr << "pelloria-results: the Versus speed must be 1 to 100\n";
                return 2;
            }
        } else if (argument == "--limit" && hasValue) {
            if (!ReadInt(argv[++i], 0, 1000000, settings.options.submissionsPerMinute)) {
                std::cerr << "pelloria-results: the limit must be a number from 0\n";
                return 2;
            }
        } else if (argument == "--check-ms" && hasValue) {
            int milliseconds = 0;
            if (!ReadInt(argv[++i], 1, 600000, milliseconds)) {
                std::cerr << "pelloria-results: the check time must be 1 to 600000 ms\n";
                return 2;
            }
            settings.options.checkBudget = std::chrono::milliseconds(milliseconds);
        } else if (argument == "--levels" && hasValue) {
            for (pelloria::FoundPack& found : pelloria::FindLevelPacks(argv[++i], {})) {
                if (!found.error.empty()) {
                    std::cerr << "pelloria-results: " << found.file.string()
                              << " is left out: " << found.error << "\n";
                } else {
                    settings.options.levelPacks.push_back(std::move(found.pack));
                }
            }
        } else if (argument == "--connections" && hasValue) {
            int most = 0;
            if (!ReadInt(argv[++i], 0, 1000000, most)) {
                std::cerr << "pelloria-results: the connections must be a number from 0\n";
                return 2;
            }
            settings.options.http.connectionsPerNetwork = static_cast<std::size_t>(most);
        } else if (!argument.starts_with("-")) {
            settings.database = argument;
        } else {
            std::cerr << "pelloria-results: unknown option " << argument << "\n" << kUsage;
            return 2;
        }
    }
    return std::nullopt;
}

// Thousands of waiting clients each hold a descriptor.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (const auto exitCode = ReadArguments(argc, argv, settings)) {
        return *exitCode;
    }
    // Signals wait for one thread of their own, so that stopping is not done inside a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    RaiseDescriptorLimit();

    try {
        const auto store = pelloria::results::OpenResultStore(settings.database);
        pelloria::results::ResultServer server(*store, settings.options);
        const int port = server.Bind(settings.host, settings.port);
        if (port < 0) {
            std::cerr << "pelloria-results: cannot listen on " << settings.host << " port "
                      << settings.port << "\n";
            return 1;
        }
        pelloria::results::VersusChannel versus(settings.versus);
        const int wanted = settings.versusPort.value_or(settings.port == 0 ? 0 : settings.port + 1);
        const int versusPort = versus.Bind(settings.host, wanted);
        if (versusPort < 0) {
            std::cerr << "pelloria-results: cannot listen for Versus on " << settings.host
                      << " port " << wanted << "\n";
            return 1;
        }
        if (pelloria::results::IsPostgresAddress(settings.database)) {
            std::string self = settings.versusAddress;
            if (self.empty()) {
                const bool everywhere = settings.host == "0.0.0.0" || settings.host == "::";
                const std::string host = everywhere ? std::string("127.0.0.1")
                                         : settings.host.find(':') != std::string::npos
                                             ? "[" + settings.host + "]"
                                             : settings.host;
                self = "ws://" + host + ":" + std::to_string(versusPort) + "/versus";
            }
            versus.Share(settings.database, self);
        }
        versus.KeepRecords(*store);
        std::cout << "pelloria-results: serving http://" << settings.host << ":" << port << "/"
                  << std::endl;
        std::cout << "pelloria-results: Versus at ws://" << settings.host << ":" << versusPort
                  << "/versus" << std::endl;
        std::thread versusThread([&] { versus.Run(); });
        std::atomic<bool> serving = true;
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.Stop();
            // A worker may be waiting on a database that does not answer: the stop must not
            // wait for it. Stored rows are safe in the database whenever the process ends.
            for (int wait = 0; wait < 150; ++wait) {
                if (!serving) {
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::cerr << "pelloria-results: stopped without waiting for the database\n";
            _exit(0);
        });
        const bool served = server.Run();
        versus.Stop();
        versusThread.join();
        serving = false;
        // Wakes the stopper when serving ended by itself; pending and harmless when it has
        // returned already, since every thread blocks the signal.
        kill(getpid(), SIGTERM);
        stopper.join();
        return served ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "pelloria-results: " << e.what() << "\n";
        return 1;
    }
}
