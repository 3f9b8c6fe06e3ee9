/*
 * Checks that an address is a plain http(s) address, starts xdg-open on it directly with
 * posix_spawnp, and polls the opener for up to two seconds. An opener that exits in that time is
 * judged by its exit status; one still running is taken as success, and a detached thread reaps it
 * later so it leaves no zombie.
 */
#include "platform/UrlOpener.h"

#include "platform/Log.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

// Passed to posix_spawnp so the opener inherits the game's environment.
extern char** environ;

namespace pelloria {

namespace {

// With 20 ms polls this allows at most 100 waitpid checks.
constexpr int kFailureWithinMs = 2000;
constexpr int kPollMs = 20;

bool IsPlainWebAddress(const std::string& url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        return false;
    }
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7F) {
            return false;
        }
    }
    return true;
}

} // namespace

bool OpenUrlInBrowser(const std::string& url) {
    if (!IsPlainWebAddress(url)) {
        return false;
    }
    std::string program = "xdg-open";
    // argv[0] is a mutable copy because posix_spawnp takes non-const strings.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t opener = 0;
    if (posix_spawnp(&opener, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log("system", LogLevel::kWarning, "cannot start xdg-open for the result address");
        return false;
    }
    // An opener that finds no browser says so within moments; one that
    // found it may wait for the browser, and the game must not.
    for (int waited = 0; waited < kFailureWithinMs; waited += kPollMs) {
        int status = 0;
        const pid_t done = waitpid(opener, &status, WNOHANG);
        if (done == opener) {
            const bool opened = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!opened) {
                Log("system", LogLevel::kWarning, "xdg-open could not open the result address");
            }
            return opened;
        }
        // A waitpid failure other than an interruption leaves the outcome unknown, which is
        // answered as opened.
        if (done < 0 && errno != EINTR) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    // Reaped on the side.
    std::thread([opener] {
        int status = 0;
        while (waitpid(opener, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace pelloria
