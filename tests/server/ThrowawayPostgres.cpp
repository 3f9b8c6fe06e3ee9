/*
 * Starts a private PostgreSQL cluster for tests in a temporary folder. The constructor picks the
 * installed binaries and runs initdb and then pg_ctl through Run, which records the failing step
 * and log tails in problem_. The server listens only on a socket in that folder. NewDatabase
 * creates numbered databases over libpq. Freeze signals the postmaster and its descendants found
 * through /proc, and the destructor thaws them before an immediate stop. As root, the folder is
 * handed to "nobody" and every command is prefixed with runuser.
 */
#include "ThrowawayPostgres.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pelloria::results {

namespace {

// The newest installed server's programs, or empty.
std::string ServerBinaries() {
    std::string newest;
    std::error_code error;
    // The error_code overload makes a missing directory end the loop, leaving the result empty
    // instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
        const auto binaries = entry.path() / "bin";
        if (std::filesystem::exists(binaries / "pg_ctl") &&
            std::filesystem::exists(binaries / "initdb") &&
            (newest.empty() || binaries.string() > newest)) {
            newest = binaries.string();
        }
    }
    return newest;
}

// The process and all it started, as far as /proc tells.
void AddTree(pid_t process, std::vector<pid_t>& tree) {
    tree.push_back(process);
    // The children file of the main thread lists direct child pids. Recursing on each collects all
    // descendants with every parent ahead of its children, and an unreadable file adds only the
    // process itself.
    std::ifstream children("/proc/" + std::to_string(process) + "/task/" + std::to_string(process) +
                           "/children");
    pid_t child;
    while (children >> child) {
        AddTree(child, tree);
    }
}

std::string Tail(const std::filesystem::path& log) {
    std::ifstream file(log);
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    // Keeps only the last 600 characters, so two log tails stay short enough for a test failure
    // message.
    return all.size() > 600 ? all.substr(all.size() - 600) : all;
}

} // namespace

ThrowawayPostgres::ThrowawayPostgres() : binaries_(ServerBinaries()) {
    if (binaries_.empty()) {
        problem_ = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/pg_ctl)";
        return;
    }
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(folder_.Path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0 ||
            std::system("command -v runuser >/dev/null") != 0) {
            problem_ = "running as root, and cannot hand a folder to \"nobody\" through runuser";
            return;
        }
        asOwner_ = "runuser -u nobody -- ";
    }
    const std::string data = (folder_.Path() / "data").string();
    const std::string socket = folder_.Path().string();
    // pg_ctl runs only if initdb succeeded. Trust auth for user pelloria needs no password. -w
    // waits up to 30 seconds for startup, and an empty listen_addresses leaves only the socket.
    running_ =
        Run(binaries_ + "/initdb -D " + data + " -U pelloria --auth=trust -E UTF8 --no-sync",
            "initdb") &&
        Run(binaries_ + "/pg_ctl -D " + data + " -l " + socket + "/server.log -w -t 30 -o \"-k " +
                socket + " -c listen_addresses='' -p 5432 -c fsync=off\" start",
            "pg_ctl start");
}

ThrowawayPostgres::~ThrowawayPostgres() {
    if (running_) {
        // Stopped processes must be resumed first, or the cluster could not carry out the stop
        // below.
        Freeze(false);
        Run(binaries_ + "/pg_ctl -D " + (folder_.Path() / "data").string() + " -m immediate stop",
            "pg_ctl stop");
    }
}

bool ThrowawayPostgres::Run(const std::string& command, const std::string& what) {
    const auto log = folder_.Path() / "command.log";
    // The owner may not be able to read the folder it was started in.
    const std::string line = "cd " + folder_.Path().string() + " && " + asOwner_ + command + " >>" +
                             log.string() + " 2>&1";
    // Output is appended to command.log, so a failure report shows this step's output after the
    // earlier steps'.
    if (std::system(line.c_str()) != 0) {
        problem_ = what + " failed: " + Tail(log) + Tail(folder_.Path() / "server.log");
        return false;
    }
    return true;
}

std::string ThrowawayPostgres::Address(const std::string& database) const {
    return "postgresql:///" + database + "?host=" + folder_.Path().string() +
           "&port=5432&user=pelloria";
}

std::string ThrowawayPostgres::NewDatabase() {
    // The counter gives each call a new name: results1, results2, and so on.
    const std::string name = "results" + std::to_string(++databases_);
    PGconn* connection = PQconnectdb(Address("postgres").c_str());
    PGresult* result = PQexec(connection, ("CREATE DATABASE " + name).c_str());
    const bool made = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    PQfinish(connection);
    // Any status other than command OK, including a failed connection, gives an empty address.
    return made ? Address(name) : std::string();
}

} // namespace pelloria::results

namespace pelloria::results {

void ThrowawayPostgres::Freeze(bool frozen) {
    // The postmaster first, so that it starts nothing that the list below would miss.
    const std::vector<pid_t> before = Processes();
    if (!before.empty()) {
        kill(before.front(), frozen ? SIGSTOP : SIGCONT);
    }
    // The list is read again after the postmaster's signal, so a process it started in between is
    // included.
    for (const pid_t process : Processes()) {
        kill(process, frozen ? SIGSTOP : SIGCONT);
    }
}

std::vector<pid_t> ThrowawayPostgres::Processes() const {
    std::ifstream file(folder_.Path() / "data" / "postmaster.pid");
    pid_t postmaster = 0;
    std::vector<pid_t> tree;
    // With no running cluster, or no positive pid in postmaster.pid, the list stays empty and
    // Freeze signals nothing.
    if (running_ && file >> postmaster && postmaster > 0) {
        AddTree(postmaster, tree);
    }
    return tree;
}

} // namespace pelloria::results
