#include "platform/ExitSignals.h"

#include <csignal>
#include <initializer_list>

namespace pelloria {

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void NoteExitSignal(int signal) { caught = signal; }

} // namespace

void CatchExitSignals() {
    struct sigaction action {};
    action.sa_handler = NoteExitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait the signal interrupts returns, and the loop looks.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

int ExitSignalCaught() { return caught; }

void ClearExitSignal() { caught = 0; }

} // namespace pelloria
