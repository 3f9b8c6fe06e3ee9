#pragma once

#include "game/RecordingFormat.h"
#include "platform/HttpPost.h"

#include <chrono>
#include <future>
#include <optional>
#include <string>

// Seeds issued by the result server, so that a game ranked on one could not
// have been picked among many. One is asked for ahead, on a thread of its
// own, so that a game never waits for the network to start; without one the
// game draws its own seed and counts as played offline.

namespace pelloria {

// The seed in the server's answer, if it holds a sound one.
std::optional<GameSeed> ReadIssuedSeed(const HttpPostAnswer& answer);

class ServerSeeds {
public:
    using Clock = std::chrono::steady_clock;
    // A seed kept longer than this is not used: the server takes it for a day.
    static constexpr std::chrono::hours kKeptFor{20};

    explicit ServerSeeds(std::string server);
    ~ServerSeeds();
    ServerSeeds(const ServerSeeds&) = delete;
    ServerSeeds& operator=(const ServerSeeds&) = delete;

    // Asks for the next seed, unless one is at hand or on its way.
    void Ask();
    // The seed at hand, once, and asks for the next; nothing when none has come yet.
    std::optional<GameSeed> Take();
    // Waits for the seed on its way, for tests.
    void Wait();

private:
    void Collect();

    const std::string server_;
    std::future<std::optional<GameSeed>> pending_;
    std::optional<GameSeed> ready_;
    Clock::time_point readySince_{};
};

} // namespace pelloria
