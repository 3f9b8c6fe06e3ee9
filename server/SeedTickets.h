#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>

// The seeds this server hands out for games to start from. Each comes with a
// ticket number; the seed is the server's keyed hash of the ticket, so that
// nobody else can make a pair that fits, and a ticket is taken by one ranked
// game only, within a day of being issued.

namespace pelloria::results {

class SeedTickets {
public:
    static constexpr std::time_t kValidFor = 24 * 60 * 60;

    // `most` tickets may wait to be used at once; beyond them none is issued until some expire.
    explicit SeedTickets(std::string secret, std::size_t most = 1'000'000);

    struct Issued {
        std::uint32_t seed = 0;
        std::int32_t ticket = 0;
    };
    std::optional<Issued> Issue(std::time_t now);

    enum class Use { kTaken, kForged, kUnknown, kExpired };
    // Takes the ticket for the game on `seed`: kTaken once, and only for the seed issued with it.
    Use Take(std::uint32_t seed, std::int32_t ticket, std::time_t now);
    // A taken ticket whose game could not be stored after all can be sent again.
    void GiveBack(std::int32_t ticket, std::time_t issued);
    std::optional<std::time_t> IssuedAt(std::int32_t ticket);

    std::uint32_t SeedOf(std::int32_t ticket) const;
    std::size_t Waiting();

private:
    void ForgetExpired(std::time_t now);

    const std::string secret_;
    const std::size_t most_;
    std::mutex mutex_;
    std::map<std::int32_t, std::time_t> waiting_; // ticket: when it was issued
    std::int32_t next_;
};

} // namespace pelloria::results
