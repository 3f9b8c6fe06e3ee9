#include "platform/UrlOpener.h"

#include "platform/Log.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace pelloria {

namespace {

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
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t opener = 0;
    if (posix_spawnp(&opener, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log("system", LogLevel::kWarning, "cannot start xdg-open for the result address");
        return false;
    }
    // Reaped on the side: the opener may wait for the browser, and the game must not.
    std::thread([opener] {
        int status = 0;
        while (waitpid(opener, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace pelloria
