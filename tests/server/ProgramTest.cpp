/*
 * Starts the built pelloria-results program as a child process and checks how it reads its
 * database and level settings, what it prints and with what exit status it ends. Program spawns
 * the process with stdout and stderr joined on one pipe, reads the first line before its
 * constructor returns, and either waits for the process or kills it when destroyed. Tests then
 * talk HTTP to the port named in that line, send signals and read exit statuses; one runs the
 * server in its own mount namespace on a small tmpfs so the disk can fill.
 */
#include "ServerFixture.h"
#include "submission/ResultSubmission.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace pelloria::results {
namespace {

// pelloria-results started with the arguments and, when given, one more environment entry and
// a command it is started through; its first line of output (or of errors) is read, waiting
// 10 seconds at most.
class Program {
public:
    Program(std::vector<std::string> arguments, const std::string& environment = "",
            std::vector<std::string> through = {}) {
        // Both stdout and stderr of the child go to the write end, and the child closes the read
        // end, so FirstLine is whichever line comes first on either stream.
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        arguments.insert(arguments.begin(), PELLORIA_RESULTS_PROGRAM);
        // A wrapper command, when given, goes in front, so argv[0] is the wrapper and the program
        // path becomes one of its arguments; posix_spawnp searches PATH for argv[0].
        arguments.insert(arguments.begin(), through.begin(), through.end());
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> variables;
        for (char** each = environ; *each; ++each) {
            // Any inherited database setting is dropped, so only the entry passed in can choose
            // the database through the environment.
            if (!std::string(*each).starts_with("PELLORIA_RESULTS_DB=")) {
                variables.emplace_back(*each);
            }
        }
        if (!environment.empty()) {
            variables.push_back(environment);
        }
        std::vector<char*> envp;
        for (auto& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        EXPECT_EQ(posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes its write end, so the read below sees end of file once the child
        // exits.
        close(out[1]);
        pollfd output{out[0], POLLIN, 0};
        char c;
        // Each byte waits up to 10 seconds; the loop stops at a newline, end of file, an error or
        // a timeout, leaving line_ with what came.
        while (poll(&output, 1, 10000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') {
            line_ += c;
        }
        // The read end stays open for the child's lifetime, so its later output does not meet a
        // pipe with no reader.
        output_ = out[0];
    }
    ~Program() {
        // A process already reaped by Wait has pid_ -1 and is left alone; any other is killed and
        // reaped so no test leaves a server running.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(output_);
    }

    const std::string& FirstLine() const { return line_; }
    int Port() const { return std::atoi(line_.c_str() + line_.rfind(':') + 1); }
    int Signal(int signal) {
        kill(pid_, signal);
        return Wait();
    }
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        // A normal exit gives its code, and a death by signal gives 128 plus the signal number, so
        // SIGTERM left unhandled would read 143 rather than the 0 expected below.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string line_;
};

TEST(ResultProgram, TheDatabaseComesFromTheCommandLineAFileOrTheEnvironment) {
    TemporaryFolder folder;
    const auto fromFile = folder.Path() / "from-file.sqlite";
    const auto fromEnvironment = folder.Path() / "from-environment.sqlite";
    // The database file given by --db-file holds the path of the database, one line.
    std::ofstream(folder.Path() / "database") << fromFile.string() << "\n";
    {
        Program program({"--port", "0", "--db-file", (folder.Path() / "database").string()});
        EXPECT_NE(program.FirstLine().find("serving http://127.0.0.1:"), std::string::npos)
            << program.FirstLine();
        EXPECT_EQ(program.Signal(SIGTERM), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(fromFile));
    {
        Program program({"--port", "0"}, "PELLORIA_RESULTS_DB=" + fromEnvironment.string());
        EXPECT_EQ(program.Signal(SIGTERM), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(fromEnvironment));

    // Each option given with no value ends the program with status 2 and names the option.
    for (const char* option : {"--db", "--db-file", "--port"}) {
        Program program({option});
        EXPECT_EQ(program.Wait(), 2) << option;
        EXPECT_EQ(program.FirstLine(),
                  std::string("pelloria-results: ") + option + " needs a value");
    }
    Program missing({"--db-file", (folder.Path() / "none").string()});
    EXPECT_EQ(missing.Wait(), 2);
    EXPECT_NE(missing.FirstLine().find("cannot read the database from"), std::string::npos);
}

// The packs of --levels are listed on the Puzzle page; one that cannot be read is named and
// left out, and the server serves the rest.
TEST(ResultProgram, TheLevelPacksListedComeFromTheFolderGiven) {
    TemporaryFolder folder;
    const auto levels = folder.Path() / "levels";
    std::filesystem::create_directories(levels);
    // The shipped pack lists as "Pelloria" on the Puzzle page and is found under --levels.
    std::filesystem::copy_file(PELLORIA_SOURCE_DIR "/assets/levels/pelloria.levels",
                               levels / "pelloria.levels");
    const std::string database = (folder.Path() / "results.sqlite").string();
    {
        Program program({"--port", "0", "--db", database, "--levels", levels.string()});
        httplib::Client client("127.0.0.1", program.Port());
        const auto page = client.Get("/puzzle");
        ASSERT_TRUE(page);
        EXPECT_NE(page->body.find(">Pelloria</a>"), std::string::npos) << page->body;
        EXPECT_EQ(client.Get("/puzzle?pack=Pelloria")->status, 200);
        EXPECT_EQ(program.Signal(SIGTERM), 0);
    }
    // A pack whose level line is incomplete makes the program's first line a warning naming the
    // file; the compare with rfind at 0 checks that the line starts with it.
    std::ofstream(levels / "broken.levels") << "pelloria-levels 1\npack Broken\nlevel\n";
    Program program({"--port", "0", "--db", database, "--levels", levels.string()});
    EXPECT_EQ(program.FirstLine().rfind(
                  "pelloria-results: " + (levels / "broken.levels").string() + " is left out: ", 0),
              0u)
        << program.FirstLine();
    // Named while the command line is read, before it serves: the end of the test stops it.
}

TEST(ResultProgram, SigtermEndsItWhileClientsHoldConnectionsOpen) {
    TemporaryFolder folder;
    Program program({"--port", "0", "--db", (folder.Path() / "r.sqlite").string()});
    std::vector<int> sockets;
    // Fifty connections each send only a request line and hold it open, so SIGTERM must end the
    // program with status 0 even while requests are unfinished.
    for (int i = 0; i < 50; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(program.Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        send(fd, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL);
        sockets.push_back(fd);
    }
    EXPECT_EQ(program.Signal(SIGTERM), 0);
    for (int fd : sockets) {
        close(fd);
    }
}

TEST(ResultProgram, TheConnectionsOfOneAddressAreCappedAsTheCommandLineSays) {
    TemporaryFolder folder;
    Program program(
        {"--port", "0", "--connections", "1", "--db", (folder.Path() / "r.sqlite").string()});
    httplib::Client first("127.0.0.1", program.Port());
    // The first client keeps its connection open, which uses the one connection "--connections 1"
    // allows its address.
    first.set_keep_alive(true);
    ASSERT_EQ(first.Get("/api/top?category=1")->status, 200);
    httplib::Client second("127.0.0.1", program.Port());
    const auto refused = second.Get("/api/top?category=1");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(refused->get_header_value("Retry-After"), "10");
    EXPECT_EQ(program.Signal(SIGTERM), 0);
}

TEST(ResultProgram, ADatabaseOrItsAddressThatIsNoRegularFileIsNamedSo) {
    TemporaryFolder folder;
    const std::string fifo = (folder.Path() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Neither /dev/null nor a FIFO is a regular file, and --db refuses both with status 1.
    for (const std::string& database : {std::string("/dev/null"), fifo}) {
        Program program({"--port", "0", "--db", database});
        EXPECT_EQ(program.FirstLine(),
                  "pelloria-results: cannot open " + database + ": not a regular file");
        EXPECT_EQ(program.Wait(), 1) << database;
    }
    Program fromFifo({"--port", "0", "--db-file", fifo});
    ASSERT_EQ(fromFifo.FirstLine(),
              "pelloria-results: cannot read the database from " + fifo + ": not a regular file")
        << "it waits for somebody to write into it";
    EXPECT_EQ(fromFifo.Wait(), 2);
}

// A file system of its own, small enough to fill, in a mount namespace of the server's own.
TEST(ResultProgram, AFullDiskRefusesResultsWith503AndRetryAfter) {
    TemporaryFolder folder;
    const std::string disk = folder.Path().string();
    // A probe first: where unprivileged user and mount namespaces are unavailable, the tmpfs
    // cannot be mounted and the test is skipped.
    if (std::system(
            ("unshare -rm sh -c 'mount -t tmpfs -o size=160k none " + disk + "' 2>/dev/null")
                .c_str()) != 0) {
        GTEST_SKIP() << "no file system of its own can be mounted here";
    }
    // The shell mounts a 160k tmpfs over the folder inside the new namespace and then execs into
    // the server; with sh -c, the program path becomes $0 and its arguments "$@". The mount is
    // seen only by the server.
    Program program({"--port", "0", "--limit", "0", "--db", disk + "/r.sqlite"}, "",
                    {"unshare", "-rm", "sh", "-c",
                     "mount -t tmpfs -o size=160k none " + disk + " && exec \"$0\" \"$@\""});
    ASSERT_NE(program.FirstLine().find("serving http://"), std::string::npos)
        << program.FirstLine();
    httplib::Client client("127.0.0.1", program.Port());
    int status = 200;
    int sent = 0;
    std::string retryAfter;
    // Distinct results are sent until one is not answered 200 or 500 have gone; the filling disk
    // must turn them into 503 first.
    for (; sent < 500 && status == 200; ++sent) {
        const std::string url = SubmissionUrl(
            "/", ScrambleSubmission(SubmissionLine(1000 + sent, 1, "FILL" + std::to_string(sent))));
        const auto answer = client.Get(url);
        ASSERT_TRUE(answer);
        status = answer->status;
        retryAfter = answer->get_header_value("Retry-After");
    }
    EXPECT_EQ(status, 503) << "after " << sent << " results";
    EXPECT_EQ(retryAfter, "60");
    // Reading still works after writes are refused.
    EXPECT_EQ(client.Get("/")->status, 200) << "the lists still show";
    EXPECT_EQ(program.Signal(SIGTERM), 0);
}

} // namespace
} // namespace pelloria::results
