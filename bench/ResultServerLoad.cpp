// Load on the result server as its users make it: the game's submissions, and page views of the
// full list. Starts bin/pelloria-results next to this program on a fresh SQLite file (no
// per-sender limit), fills every category to its 100 shown rows, then for a few seconds each:
// submissions from several clients, page views from several clients, both at once, and single
// page views on an idle server. Prints the rates and the median and 99th percentile times.
//   bench_results_server [SECONDS] [CLIENTS]

#include "game/ResultSubmission.h"

#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// Starts the server and reads the port from its first line.
Server StartServer(const std::filesystem::path& program, const std::filesystem::path& database) {
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string programText = program.string(), databaseText = database.string();
    std::vector<char*> arguments{const_cast<char*>(programText.c_str()),
                                 const_cast<char*>("--port"),
                                 const_cast<char*>("0"),
                                 const_cast<char*>("--limit"),
                                 const_cast<char*>("0"),
                                 const_cast<char*>("--db"),
                                 const_cast<char*>(databaseText.c_str()),
                                 nullptr};
    Server server;
    if (posix_spawn(&server.pid, programText.c_str(), &actions, nullptr, arguments.data(),
                    environ) != 0) {
        server.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') {
        line += c;
    }
    close(out[0]);
    const auto colon = line.rfind(':');
    if (server.pid > 0 && colon != std::string::npos) {
        server.port = std::atoi(line.c_str() + colon + 1);
    }
    return server;
}

struct Figures {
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

void Print(const char* what, const Figures& figures) {
    std::printf("%-34s %8.0f per second   median %6.2f ms   99%% %6.2f ms   failed %d\n", what,
                figures.perSecond, figures.medianMs, figures.p99Ms, figures.failed);
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5;
    const int clients = argc > 2 ? std::atoi(argv[2]) : 4;
    const auto folder = std::filesystem::canonical("/proc/self/exe").parent_path();
    const auto database = std::filesystem::temp_directory_path() /
                          ("pelloria-bench-" + std::to_string(getpid()) + ".sqlite");
    const Server server = StartServer(folder / "pelloria-results", database);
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
    Print("submissions", Load(server.port, clients, seconds, [&](auto& client, int t, int i) {
              return ok(client.Get(SubmitPath(2000000 + i, 1 + i % 16, "LOAD" + std::to_string(t)),
                                   plain));
          }));
    Print("page views of / (all 16 lists)",
          Load(server.port, clients, seconds,
               [&](auto& client, int, int) { return ok(client.Get("/", plain)); }));
    Print("page views of /top?category=N",
          Load(server.port, clients, seconds, [&](auto& client, int, int i) {
              return ok(client.Get("/top?category=" + std::to_string(1 + i % 16), plain));
          }));
    // Every stored row makes the next view build the page afresh.
    Print("mixed: half submit, half view /",
          Load(server.port, clients, seconds, [&](auto& client, int t, int i) {
              return t % 2 ? ok(client.Get("/", plain))
                           : ok(client.Get(
                                 SubmitPath(3000000 + i, 1 + i % 16, "MIX" + std::to_string(t)),
                                 plain));
          }));
    Print("one client, / on an idle server",
          Load(server.port, 1, seconds / 2,
               [&](auto& client, int, int) { return ok(client.Get("/", plain)); }));
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(database.string() + suffix);
    }
    return 0;
}
