/*
 * Asks the result server for a seed on a thread of its own through std::async, reads the answer,
 * and keeps the seed with the time it came. Take hands a kept seed out once, only while it is
 * younger than kKeptFor, and asks for the next at once. Collect moves a finished answer out of the
 * future into ready_, so every public call starts with it; the destructor waits so that no request
 * outlives the object.
 */
#include "game/ServerSeeds.h"

#include <nlohmann/json.hpp>

namespace pelloria {

namespace {
constexpr std::chrono::seconds kTimeout{10};
} // namespace

std::optional<GameSeed> ReadIssuedSeed(const HttpPostAnswer& answer) {
    if (!answer.reached || answer.status != 200) {
        return std::nullopt;
    }
    const nlohmann::json json = nlohmann::json::parse(answer.body, nullptr, false);
    if (!json.is_object() || !json.contains("seed") || !json.contains("ticket") ||
        !json["seed"].is_number_unsigned() || !json["ticket"].is_number_integer()) {
        return std::nullopt;
    }
    const auto seed = json["seed"].get<std::uint64_t>();
    const auto ticket = json["ticket"].get<std::int64_t>();
    // The seed must fit 32 bits and the ticket must be positive and fit a signed 32-bit int, or
    // the answer is dropped.
    if (seed > 0xffffffffu || ticket <= 0 || ticket > 0x7fffffff) {
        return std::nullopt;
    }
    return GameSeed{static_cast<std::uint32_t>(seed), SeedOrigin::kServer,
                    static_cast<std::int32_t>(ticket)};
}

ServerSeeds::ServerSeeds(std::string server) : server_(std::move(server)) {}

ServerSeeds::~ServerSeeds() { Wait(); }

void ServerSeeds::Collect() {
    if (pending_.valid() &&
        pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        // get leaves the future invalid, which lets Ask start the next request.
        ready_ = pending_.get();
        readySince_ = Clock::now();
    }
}

void ServerSeeds::Ask() {
    Collect();
    if (ready_ || pending_.valid()) {
        return;
    }
    pending_ = std::async(std::launch::async, [address = server_ + "/api/seed"] {
        return ReadIssuedSeed(HttpPost(address, {}, kTimeout));
    });
}

std::optional<GameSeed> ServerSeeds::Take() {
    Collect();
    std::optional<GameSeed> seed;
    // A seed too old is not handed out but is still dropped below, so a fresh one is asked for.
    if (ready_ && Clock::now() - readySince_ < kKeptFor) {
        seed = ready_;
    }
    ready_.reset();
    Ask();
    return seed;
}

void ServerSeeds::Wait() {
    if (pending_.valid()) {
        pending_.wait();
        Collect();
    }
}

} // namespace pelloria
