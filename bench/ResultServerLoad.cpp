// Load on the result server as its users make it: the game's submissions, and page views of the
// full list. Starts bin/pelloria-results next to this program on a fresh SQLite file (no
// per-sender limit), fills every category to its 100 shown rows, then for a few seconds each:
// submissions from several clients, page views from several clients, both at once, and single
// page views on an idle server. Prints the rates and the median and 99th percentile times,
// side by side with what they are held against in the same run: SQLite's own rate of one-row
// inserts on the same table, the unchecked submissions against the checked ones (recordings
// the server replays), and nginx (when installed) serving the bytes of the same page. Since
// the clients, the server and the database share the machine's cores, it also tells how much
// processor time one submission costs each of them, which holds better than the rates when
// other work loads the machine.
// Then hostile loads: a normal client while 500 slow clients hold connections, and 2,000
// clients at once; last, how long SIGTERM takes with the slow clients still there. Everything
// stays on 127.0.0.1 and ends by itself.
//   bench_results_server [SECONDS] [CLIENTS] [postgres]
// With "postgres" the server stores into a throwaway PostgreSQL cluster instead.
//   bench_results_server memory [ROWS]
// The server's largest resident size (/usr/bin/time) on a database of ROWS (100000) ranked
// rows with their recordings, while it shows every page and takes and serves recordings;
// and on an empty one.

#include "ServerProcess.h"
#include "ThrowawayPostgres.h"
#include "game/RecordedGame.h"
#include "server/Categories.h"
#include "server/SqliteStore.h"
#include "server/StoreSchema.h"
#include "submission/ResultSubmission.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Server {
    pid_t pid = -1;
    int port = -1;
};

// Starts the server (through the given programs first, when any) and reads the port from its
// first line.
Server StartServer(const std::filesystem::path& program, const std::string& database,
                   std::vector<std::string> through = {}) {
    // Every client here comes from one address.
    through.insert(through.end(), {program.string(), "--port", "0", "--limit", "0", "--connections",
                                   "0", "--db", database});
    std::string line;
    Server server;
    server.pid = pelloria::bench::SpawnReading(through, [&line](const std::string& first) {
        line = first;
        return true;
    });
    const auto colon = line.rfind(':');
    if (server.pid > 0 && colon != std::string::npos) {
        server.port = std::atoi(line.c_str() + colon + 1);
    }
    return server;
}

struct Figures {
    int requests = 0;
    double perSecond = 0;
    double medianMs = 0;
    double p99Ms = 0;
    int failed = 0;
};

// Runs clients threads, each sending request(client, thread, i) until the time is up.
template <typename Request>
Figures Load(int port, int clients, double seconds, const Request& request) {
    std::vector<std::vector<double>> times(clients);
    std::atomic<int> failed = 0;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            for (int i = 0; Clock::now() < end; ++i) {
                const auto before = Clock::now();
                if (!request(client, t, i)) {
                    ++failed;
                }
                times[t].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (const auto& each : times) {
        all.insert(all.end(), each.begin(), each.end());
    }
    std::sort(all.begin(), all.end());
    Figures figures;
    figures.failed = failed;
    figures.requests = static_cast<int>(all.size());
    if (!all.empty()) {
        figures.perSecond = static_cast<double>(all.size()) / elapsed;
        figures.medianMs = all[all.size() / 2];
        figures.p99Ms = all[all.size() * 99 / 100];
    }
    return figures;
}

std::string SubmitPath(int value, int category, const std::string& name) {
    const std::string url = pelloria::SubmissionUrl(
        "", pelloria::ScrambleSubmission(pelloria::SubmissionLine(value, category, name)));
    return url;
}

// A finished Strategy game on Easy Ride from the seed, recorded as the game records it, its
// shots mostly at the lowest ball of the launcher's colour.
std::string RecordGame(std::uint32_t seed) {
    const auto game = pelloria::testing::RecordStrategyGame(seed);
    return {game.bytes.begin(), game.bytes.end()};
}

std::vector<std::string> RecordGames(int count) {
    std::vector<std::string> games;
    for (int i = 0; i < count; ++i) {
        games.push_back(RecordGame(1000 + static_cast<std::uint32_t>(i)));
    }
    return games;
}

void Print(const char* what, const Figures& figures) {
    std::printf("%-34s %8.0f per second   median %6.2f ms   99%% %6.2f ms   failed %d\n", what,
                figures.perSecond, figures.medianMs, figures.p99Ms, figures.failed);
}

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6;
}

// The processor time, user and system, that the calling thread (or the whole process) has used.
double OwnCpuSeconds(bool thread) {
    rusage use{};
    getrusage(thread ? RUSAGE_THREAD : RUSAGE_SELF, &use);
    return Seconds(use.ru_utime) + Seconds(use.ru_stime);
}

// The processor time the processes have used so far, as /proc tells.
double CpuSeconds(const std::vector<pid_t>& processes) {
    static const double kTicks = static_cast<double>(sysconf(_SC_CLK_TCK));
    double seconds = 0;
    for (const pid_t process : processes) {
        std::ifstream file("/proc/" + std::to_string(process) + "/stat");
        std::string line;
        std::getline(file, line);
        const auto name = line.rfind(')'); // the name may hold spaces
        if (name == std::string::npos) {
            continue;
        }
        // After the name: the state, nine more fields, then user and system time in ticks.
        std::istringstream fields(line.substr(name + 1));
        std::string skipped;
        for (int i = 0; i < 11; ++i) {
            fields >> skipped;
        }
        double user = 0, system = 0;
        fields >> user >> system;
        seconds += (user + system) / kTicks;
    }
    return seconds;
}

// Processor time per submission, in microseconds, of each side.
struct CpuUse {
    double server = 0;
    double database = 0;
    double clients = 0;
    double All() const { return server + database + clients; }
};

struct SqliteFigures {
    double perSecond = 0;
    double cpuMicroseconds = 0; // per insert
};

// SQLite's own rate of one-row transactions on the server's table, on a file of its own.
SqliteFigures SqliteInsertRate(const std::filesystem::path& file, double seconds) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    for (const char* sql :
         {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL",
          pelloria::results::kCreateResults, pelloria::results::kCreateRankIndex}) {
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT OR IGNORE INTO results (received, category, value, name, sender)"
                       " VALUES (?1, ?2, ?3, ?4, ?5)",
                       -1, &insert, nullptr);
    const std::string sender(32, 'a');
    const double cpuBefore = OwnCpuSeconds(true);
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    int rows = 0;
    for (; Clock::now() < end; ++rows) {
        const std::string name = "ROW" + std::to_string(rows);
        sqlite3_bind_int64(insert, 1, 1800000000);
        sqlite3_bind_int(insert, 2, 1 + rows % 16);
        sqlite3_bind_int64(insert, 3, 2000000 + rows);
        sqlite3_bind_text(insert, 4, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, sender.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = OwnCpuSeconds(true) - cpuBefore;
    sqlite3_finalize(insert);
    sqlite3_close(db);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(file.string() + suffix);
    }
    return {rows / elapsed, rows > 0 ? cpu * 1e6 / rows : 0};
}

int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// A connected socket to the port on 127.0.0.1, or -1.
int Connect(int port, bool nonBlocking) {
    const int fd = socket(AF_INET, SOCK_STREAM | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS) {
        close(fd);
        return -1;
    }
    return fd;
}

// nginx from the system serving the given bytes as its index page, with one worker like the
// result server's one waiting thread.
struct Nginx {
    pid_t pid = -1;
    int port = -1;
    std::filesystem::path folder;
};

Nginx StartNginx(const std::string& page) {
    Nginx nginx;
    const char* program = "/usr/sbin/nginx";
    if (access(program, X_OK) != 0) {
        return nginx;
    }
    nginx.folder = std::filesystem::temp_directory_path() /
                   ("pelloria-bench-nginx-" + std::to_string(getpid()));
    std::filesystem::create_directories(nginx.folder);
    std::ofstream(nginx.folder / "index.html", std::ios::binary) << page;
    nginx.port = FreePort();
    const std::string folder = nginx.folder.string();
    std::ofstream(nginx.folder / "nginx.conf")
        << "daemon off; worker_processes 1; pid " << folder << "/nginx.pid;\n"
        << "error_log " << folder << "/error.log;\n"
        << "events { worker_connections 8192; }\n"
        << "http { access_log off; keepalive_requests 1000000; types {}\n"
        << " default_type \"text/html; charset=utf-8\";\n"
        << " client_body_temp_path " << folder << "; proxy_temp_path " << folder << ";\n"
        << " fastcgi_temp_path " << folder << "; uwsgi_temp_path " << folder << ";\n"
        << " scgi_temp_path " << folder << ";\n"
        << " server { listen 127.0.0.1:" << nginx.port << "; root " << folder
        << "; index index.html; } }\n";
    const std::string config = folder + "/nginx.conf", errors = folder + "/error.log";
    std::vector<char*> arguments{const_cast<char*>(program),        const_cast<char*>("-p"),
                                 const_cast<char*>(folder.c_str()), const_cast<char*>("-c"),
                                 const_cast<char*>(config.c_str()), const_cast<char*>("-e"),
                                 const_cast<char*>(errors.c_str()), nullptr};
    if (posix_spawn(&nginx.pid, program, nullptr, nullptr, arguments.data(), environ) != 0) {
        nginx.pid = -1;
        return nginx;
    }
    for (int i = 0; i < 100; ++i) {
        const int fd = Connect(nginx.port, false);
        if (fd >= 0) {
            close(fd);
            return nginx;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nginx;
}

void StopNginx(const Nginx& nginx) {
    if (nginx.pid > 0) {
        kill(nginx.pid, SIGQUIT);
        waitpid(nginx.pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(nginx.folder, ignored);
}

struct Spread {
    double medianMs = 0;
    double worstMs = 0;
    int answered = 0;
    int failed = 0;
};

Spread SpreadOf(std::vector<double> times, int failed) {
    Spread spread;
    std::sort(times.begin(), times.end());
    spread.failed = failed;
    spread.answered = static_cast<int>(times.size());
    if (!times.empty()) {
        spread.medianMs = times[times.size() / 2];
        spread.worstMs = times.back();
    }
    return spread;
}

// Clients that open a request and send one byte of its header a second, opening a new one
// whenever the server lets one go.
class SlowClients {
public:
    SlowClients(int port, int count) {
        thread_ = std::thread([this, port, count] {
            std::vector<int> sockets(count, -1);
            while (!stop_) {
                for (int& fd : sockets) {
                    if (fd >= 0 && send(fd, "X", 1, MSG_NOSIGNAL) != 1) {
                        close(fd);
                        fd = -1;
                        ++dropped_;
                    }
                    if (fd < 0) {
                        fd = Connect(port, false);
                        if (fd >= 0) {
                            send(fd, "GET / HTTP/1.1\r\nX-Slow: ", 24, MSG_NOSIGNAL);
                        }
                    }
                }
                for (int i = 0; i < 10 && !stop_; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            }
            for (int fd : sockets) {
                if (fd >= 0) {
                    close(fd);
                }
            }
        });
    }
    ~SlowClients() {
        stop_ = true;
        thread_.join();
    }
    int Dropped() const { return dropped_; }

private:
    std::atomic<bool> stop_ = false;
    std::atomic<int> dropped_ = 0;
    std::thread thread_;
};

// A normal client: one request at a time, each on a new connection, as a browser's first view.
Spread NormalClient(int port, double seconds) {
    std::vector<double> times;
    int failed = 0;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(60);
        const auto before = Clock::now();
        const auto result = client.Get("/", {{"Accept-Encoding", "gzip"}});
        if (!result || result->status != 200) {
            ++failed;
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return SpreadOf(times, failed);
}

// Clients that all connect at once, each asking for / once; the time from its connect to the
// end of its answer.
Spread AllAtOnce(int port, int clients) {
    struct Client {
        int fd = -1;
        bool sent = false;
        bool done = false;
        std::string answer;
    };
    std::vector<Client> all(clients);
    const auto start = Clock::now();
    for (auto& client : all) {
        client.fd = Connect(port, true);
        client.done = client.fd < 0;
    }
    std::vector<double> times;
    int failed = 0;
    const char request[] = "GET / HTTP/1.1\r\nHost: bench\r\nAccept-Encoding: gzip\r\n"
                           "Connection: close\r\n\r\n";
    const auto giveUp = start + std::chrono::seconds(60);
    for (int left = clients; left > 0 && Clock::now() < giveUp;) {
        std::vector<pollfd> waiting;
        std::vector<Client*> owners;
        for (auto& client : all) {
            if (!client.done) {
                waiting.push_back(
                    {client.fd, static_cast<short>(client.sent ? POLLIN : POLLOUT), 0});
                owners.push_back(&client);
            }
        }
        if (poll(waiting.data(), waiting.size(), 100) <= 0) {
            continue;
        }
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            Client& client = *owners[i];
            if (!waiting[i].revents) {
                continue;
            }
            if (!client.sent) {
                client.sent = send(client.fd, request, sizeof request - 1, MSG_NOSIGNAL) > 0;
                client.done = !client.sent;
            } else {
                char buffer[65536];
                const ssize_t got = recv(client.fd, buffer, sizeof buffer, 0);
                if (got > 0) {
                    client.answer.append(buffer, static_cast<std::size_t>(got));
                    continue;
                }
                if (got < 0 && errno == EAGAIN) {
                    continue;
                }
                client.done = true;
            }
            if (client.done) {
                --left;
                if (client.answer.starts_with("HTTP/1.1 200")) {
                    times.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                } else {
                    ++failed;
                }
            }
        }
    }
    for (auto& client : all) {
        if (client.fd >= 0) {
            close(client.fd);
        }
        failed += !client.done;
    }
    return SpreadOf(times, failed);
}

// The largest resident size of the server in kilobytes, as /usr/bin/time gives it, on the
// database while it shows every page, takes checked games and serves recordings.
long ServerMemory(const std::filesystem::path& program, const std::filesystem::path& database,
                  const std::vector<std::string>& games) {
    const auto report = database.string() + ".time";
    const Server server =
        StartServer(program, database.string(), {"/usr/bin/time", "-f", "%M", "-o", report});
    if (server.port <= 0) {
        return -1;
    }
    httplib::Client client("127.0.0.1", server.port);
    client.set_keep_alive(true);
    for (int round = 0; round < 3; ++round) {
        client.Get("/");
        client.Get("/api/top");
        for (int category = 1; category <= 16; ++category) {
            client.Get("/top?category=" + std::to_string(category));
        }
    }
    for (int i = 0; i < 200; ++i) {
        client.Post("/api/recordings?name=M" + std::to_string(i),
                    games[static_cast<std::size_t>(i) % games.size()], "application/octet-stream");
    }
    const auto top = client.Get("/api/top?category=1");
    std::size_t link = 0;
    while (top && (link = top->body.find("/recording?", link)) != std::string::npos) {
        const auto end = top->body.find('"', link);
        client.Get(top->body.substr(link, end - link));
        link = end;
    }
    // The server is the child of /usr/bin/time, which writes its figure once the server ends.
    pid_t child = -1;
    std::ifstream(("/proc/" + std::to_string(server.pid) + "/task/" + std::to_string(server.pid) +
                   "/children")
                      .c_str()) >>
        child;
    kill(child > 0 ? child : server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
    std::ifstream in(report);
    long kilobytes = -1;
    in >> kilobytes;
    std::filesystem::remove(report);
    return kilobytes;
}

int MeasureMemory(int rows) {
    using namespace pelloria::results;
    const auto folder = std::filesystem::canonical("/proc/self/exe").parent_path();
    const auto database = std::filesystem::temp_directory_path() /
                          ("pelloria-bench-memory-" + std::to_string(getpid()) + ".sqlite");
    const std::vector<std::string> games = RecordGames(16);
    const auto remove = [&] {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(database.string() + suffix);
        }
    };
    const long empty = ServerMemory(folder / "pelloria-results", database, games);
    remove();
    {
        SqliteStore store(database.string());
        std::vector<PendingResult> group;
        for (int i = 0; i < rows; ++i) {
            const int category = 1 + i % 16;
            group.push_back({{1800000000, ListNumber(category, ListKind::kRanked), 1000 + i,
                              "PLAYER" + std::to_string(i), std::string(64, 'a')},
                             games[static_cast<std::size_t>(i) % games.size()]});
            if (group.size() == 1000 || i + 1 == rows) {
                store.AddAll(group);
                group.clear();
            }
        }
    }
    const auto bytes = std::filesystem::file_size(database);
    const long full = ServerMemory(folder / "pelloria-results", database, games);
    remove();
    std::printf("max RSS of pelloria-results (/usr/bin/time %%M):\n");
    std::printf("  on an empty database                        %8ld kB\n", empty);
    std::printf("  on %d ranked rows with their recordings %8ld kB (database file %.1f MB)\n", rows,
                full, static_cast<double>(bytes) / 1e6);
    return empty > 0 && full > 0 ? 0 : 1;
}

void PrintSpread(const char* what, const Spread& spread) {
    std::printf("%-44s median %8.2f ms   worst %8.2f ms   answered %d   failed %d\n", what,
                spread.medianMs, spread.worstMs, spread.answered, spread.failed);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "memory") {
        return MeasureMemory(argc > 2 ? std::atoi(argv[2]) : 100000);
    }
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5;
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    const int clients = argc > 2 ? std::atoi(argv[2]) : 4;
    const bool postgres = argc > 3 && std::string(argv[3]) == "postgres";
    const auto folder = std::filesystem::canonical("/proc/self/exe").parent_path();
    const auto database = std::filesystem::temp_directory_path() /
                          ("pelloria-bench-" + std::to_string(getpid()) + ".sqlite");
    std::unique_ptr<pelloria::results::ThrowawayPostgres> cluster;
    if (postgres) {
        cluster = std::make_unique<pelloria::results::ThrowawayPostgres>();
        if (!cluster->Running()) {
            std::fprintf(stderr, "bench_results_server: no PostgreSQL: %s\n",
                         cluster->Problem().c_str());
            return 1;
        }
        std::printf("storing into PostgreSQL (a throwaway cluster)\n");
    }
    const Server server = StartServer(folder / "pelloria-results",
                                      postgres ? cluster->NewDatabase() : database.string());
    const std::vector<std::string> games = RecordGames(16);
    if (server.port <= 0) {
        std::fprintf(stderr, "bench_results_server: cannot start %s\n",
                     (folder / "pelloria-results").c_str());
        return 1;
    }
    // Full lists: every category has its 100 shown rows and more.
    {
        httplib::Client client("127.0.0.1", server.port);
        client.set_keep_alive(true);
        for (int category = 1; category <= 16; ++category) {
            for (int i = 0; i < 120; ++i) {
                client.Get(SubmitPath(1000 + 37 * i, category, "PLAYER" + std::to_string(i)));
            }
        }
    }
    const auto ok = [](const httplib::Result& result) { return result && result->status == 200; };
    // Plain page views, as from a browser that did not ask for compression.
    const httplib::Headers plain{{"Accept-Encoding", "identity"}};
    const auto viewAll = [&](auto& client, int, int) { return ok(client.Get("/", plain)); };
    Print("page views of /top?category=N",
          Load(server.port, clients, seconds, [&](auto& client, int, int i) {
              return ok(client.Get("/top?category=" + std::to_string(1 + i % 16), plain));
          }));
    Print("one client, / on an idle server", Load(server.port, 1, seconds / 2, viewAll));

    // The rates held against each other are taken in turns, one second each, so that what
    // else the machine does meanwhile weighs on all of them alike; medians of the rounds.
    const auto page = httplib::Client("127.0.0.1", server.port).Get("/", plain);
    const Nginx nginx = StartNginx(page ? page->body : "");
    if (nginx.pid <= 0) {
        std::printf("(no /usr/sbin/nginx: scripts/install-deps bench installs it)\n");
    }
    constexpr int kRounds = 7;
    std::vector<double> sqliteRates, submitRates, checkedRates, viewRates, mixedRates, nginxRates;
    std::vector<double> submitRatios, checkedRatios, mixedRatios, nginxRatios;
    std::vector<double> sqliteCpu, serverCpu, databaseCpu, clientCpu, allCpu;
    std::atomic<int> sent = 0; // shared by the clients
    for (int round = 0; round < kRounds; ++round) {
        const SqliteFigures alone = SqliteInsertRate(database.string() + ".alone", 1);
        sqliteRates.push_back(alone.perSecond);
        sqliteCpu.push_back(alone.cpuMicroseconds);
        const std::vector<pid_t> databaseProcesses =
            cluster ? cluster->Processes() : std::vector<pid_t>{};
        const double before[] = {CpuSeconds({server.pid}), CpuSeconds(databaseProcesses),
                                 OwnCpuSeconds(false)};
        const Figures submitted = Load(server.port, clients, 1, [&](auto& client, int t, int i) {
            return ok(client.Get(
                SubmitPath(2000000 + sent++ % 1000000, 1 + i % 16, "LOAD" + std::to_string(t)),
                plain));
        });
        const double each = 1e6 / std::max(submitted.requests, 1);
        const CpuUse cpu{(CpuSeconds({server.pid}) - before[0]) * each,
                         (CpuSeconds(databaseProcesses) - before[1]) * each,
                         (OwnCpuSeconds(false) - before[2]) * each};
        serverCpu.push_back(cpu.server);
        databaseCpu.push_back(cpu.database);
        clientCpu.push_back(cpu.clients);
        allCpu.push_back(cpu.All());
        submitRates.push_back(submitted.perSecond);
        // Recordings replayed by the server, each under a name of its own so that each is a row.
        checkedRates.push_back(
            Load(server.port, clients, 1, [&](auto& client, int t, int i) {
                return ok(client.Post("/api/recordings?name=C" + std::to_string(round) + "T" +
                                          std::to_string(t) + "N" + std::to_string(i),
                                      games[static_cast<std::size_t>(i) % games.size()],
                                      "application/octet-stream"));
            }).perSecond);
        viewRates.push_back(Load(server.port, clients, 1, viewAll).perSecond);
        // Each client alternates, so that exactly half the requests are submissions.
        mixedRates.push_back(
            Load(server.port, clients, 1, [&](auto& client, int t, int i) {
                return i % 2 ? ok(client.Get("/", plain))
                             : ok(client.Get(SubmitPath(3000000 + sent++ % 1000000, 1 + i % 16,
                                                        "MIX" + std::to_string(t)),
                                             plain));
            }).perSecond);
        submitRatios.push_back(submitRates.back() / sqliteRates.back());
        checkedRatios.push_back(checkedRates.back() / submitRates.back());
        const double predicted = 2 / (1 / submitRates.back() + 1 / viewRates.back());
        mixedRatios.push_back(mixedRates.back() / predicted);
        if (nginx.pid > 0) {
            nginxRates.push_back(Load(nginx.port, clients, 1, viewAll).perSecond);
            nginxRatios.push_back(viewRates.back() / nginxRates.back());
        }
    }
    StopNginx(nginx);
    std::printf("\nround  SQLite  submit checked    view   mixed   nginx\n");
    for (int round = 0; round < kRounds; ++round) {
        std::printf("%5d %7.0f %7.0f %7.0f %7.0f %7.0f %7.0f\n", round + 1, sqliteRates[round],
                    submitRates[round], checkedRates[round], viewRates[round], mixedRates[round],
                    nginxRates.empty() ? 0.0 : nginxRates[round]);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    std::printf("\nIn turns, %d rounds of one second each, %d clients (medians):\n", kRounds,
                clients);
    std::printf("  SQLite's own one-row inserts, same table  %8.0f per second\n",
                median(sqliteRates));
    std::printf("  submissions                               %8.0f per second\n",
                median(submitRates));
    std::printf("  checked submissions (recordings replayed) %8.0f per second\n",
                median(checkedRates));
    std::printf("  page views of /                           %8.0f per second\n",
                median(viewRates));
    std::printf("  mixed, half submissions, half views of /  %8.0f per second\n",
                median(mixedRates));
    std::printf("  nginx, the same bytes of / as a file      %8.0f per second\n",
                median(nginxRates));
    std::printf("  submissions / SQLite's inserts            %8.2f\n", median(submitRatios));
    std::printf("  checked / unchecked submissions           %8.2f\n", median(checkedRatios));
    std::printf("  mixed / predicted 2/(1/submit + 1/view)   %8.2f\n", median(mixedRatios));
    std::printf("  views of / / nginx                        %8.2f\n", median(nginxRatios));
    std::printf("Processor time per submission (medians; the clients are this program):\n");
    std::printf("  server %.0f us, %s %.0f us, clients %.0f us, in all %.0f us\n",
                median(serverCpu), postgres ? "PostgreSQL" : "database", median(databaseCpu),
                median(clientCpu), median(allCpu));
    std::printf("  SQLite's own one-row insert                %7.0f us\n", median(sqliteCpu));

    std::printf("\n");
    {
        SlowClients slow(server.port, 500);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        PrintSpread("a normal client, 500 slow ones waiting", NormalClient(server.port, 15));
        std::printf("%-44s %d\n", "slow clients let go meanwhile", slow.Dropped());
        for (int round = 0; round < 3; ++round) {
            PrintSpread("2,000 clients at once (500 slow ones too)", AllAtOnce(server.port, 2000));
        }
        const auto before = Clock::now();
        kill(server.pid, SIGTERM);
        waitpid(server.pid, nullptr, 0);
        std::printf("%-44s %8.2f ms\n", "SIGTERM to exit, slow clients still there",
                    std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(database.string() + suffix);
    }
    return 0;
}
