#include "platform/ExitSignals.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <thread>
#include <unistd.h>

namespace pelloria {

namespace {

volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t showAsked = 0;
// The handler's word to the waker: a byte down a pipe is all a signal
// handler may safely say.
int wakePipe[2] = {-1, -1};

extern "C" void NoteExitSignal(int signal) {
    if (signal == SIGURG) {
        showAsked = 1;
    } else {
        caught = signal;
    }
    if (wakePipe[1] >= 0) {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
        errno = saved;
    }
}

// An event the window's translation ignores: it only ends a wait for input.
constexpr Uint32 kWakeEvent = SDL_USEREVENT + 1;

// A frame loop asleep until input wakes at once when a signal came, instead
// of looking every so often.
void WakeOnSignals() {
    for (;;) {
        char byte = 0;
        const ssize_t got = read(wakePipe[0], &byte, 1);
        if (got > 0) {
            SDL_Event event{};
            event.type = kWakeEvent;
            SDL_PushEvent(&event);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

} // namespace

void CatchExitSignals() {
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC) == 0) {
        // A flood of signals must never block the handler on a full pipe.
        fcntl(wakePipe[1], F_SETFL, O_NONBLOCK);
        std::thread(WakeOnSignals).detach();
    }
    struct sigaction action {};
    action.sa_handler = NoteExitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait the signal interrupts returns, and the loop looks.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGURG}) {
        sigaction(signal, &action, nullptr);
    }
}

int ExitSignalCaught() { return caught; }

bool TakeShowRequest() {
    if (!showAsked) {
        return false;
    }
    showAsked = 0;
    return true;
}

void ClearExitSignal() { caught = 0; }

} // namespace pelloria
