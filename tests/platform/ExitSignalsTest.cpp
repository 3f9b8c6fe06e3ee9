#include "platform/ExitSignals.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <initializer_list>

namespace pelloria {
namespace {

// A frame loop asleep until input wakes when a signal asks the game to end:
// the wait for events returns with one, long before its own time is up.
TEST(ExitSignals, ASignalWakesAWaitForEvents) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    CatchExitSignals();
    for (int signal : {SIGTERM, SIGHUP}) {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ClearExitSignal();
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_EQ(ExitSignalCaught(), signal);
        SDL_Event event{};
        EXPECT_EQ(SDL_WaitEventTimeout(&event, 30000), 1) << signal;
    }
    ClearExitSignal();
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        std::signal(signal, SIG_DFL);
    }
    SDL_Quit();
}

} // namespace
} // namespace pelloria
