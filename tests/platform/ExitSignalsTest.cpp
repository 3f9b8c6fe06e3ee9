#include "platform/ExitSignals.h"
#include "platform/FolderLock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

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

// A second start finds the game holding the saved files and asks it to come
// back: the signal wakes the frame loop and is taken once, ending nothing.
TEST(ExitSignals, ASecondStartFindsTheHolderOfTheSavedFilesAndAsksItToShowItself) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pelloria-lock-" + std::to_string(::getpid()));
    EXPECT_EQ(FolderLock::HolderOf(folder), 0) << "no folder, no holder";
    {
        FolderLock lock;
        ASSERT_EQ(lock.Take(folder), FolderLock::Result::kTaken);
        EXPECT_EQ(FolderLock::HolderOf(folder), ::getpid());
    }
    EXPECT_EQ(FolderLock::HolderOf(folder), 0) << "let go";

    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    CatchExitSignals();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_FALSE(TakeShowRequest());
    ASSERT_EQ(std::raise(SIGURG), 0);
    SDL_Event event{};
    EXPECT_EQ(SDL_WaitEventTimeout(&event, 30000), 1);
    EXPECT_TRUE(TakeShowRequest());
    EXPECT_FALSE(TakeShowRequest()) << "taken once";
    EXPECT_EQ(ExitSignalCaught(), 0) << "the game goes on";
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGURG}) {
        std::signal(signal, SIG_DFL);
    }
    SDL_Quit();
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace pelloria
