/*
 * Hands out seeds for ranked games, each paired with a ticket number, and the seed is computed
 * from the server's secret. When a game comes back, the pair is checked. Issue records the ticket
 * as waiting, Take removes it at most once, and GiveBack puts it back when storing failed. One
 * mutex guards the waiting map and the next number.
 */
#include "server/SeedTickets.h"

#include "server/AddressHash.h"

#include <random>

namespace pelloria::results {

namespace {
constexpr std::int32_t kLastTicket = 0x7fffffff;
} // namespace

SeedTickets::SeedTickets(std::string secret, std::size_t most)
    : secret_(std::move(secret)), most_(most) {
    // Each run starts somewhere else, so that a restarted server does not issue a ticket anew.
    std::random_device random;
    // random() % 0x7fffffff + 1 falls in 1..kLastTicket, so no ticket is 0 or negative, which Take
    // refuses as forged.
    next_ = static_cast<std::int32_t>(random() % static_cast<unsigned>(kLastTicket)) + 1;
}

std::uint32_t SeedTickets::SeedOf(std::int32_t ticket) const {
    const std::string hash = HashAddress(secret_, "seed/" + std::to_string(ticket));
    // The first eight hex digits of the hash are read as a 32-bit number. For example, a hash
    // starting "0000ff01" gives seed 65281.
    return static_cast<std::uint32_t>(std::stoul(hash.substr(0, 8), nullptr, 16));
}

void SeedTickets::ForgetExpired(std::time_t now) {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        // Erases only tickets issued more than kValidFor ago. Issue calls this only when the map
        // is full, so expiry costs nothing while there is room.
        it = now - it->second > kValidFor ? waiting_.erase(it) : std::next(it);
    }
}

std::optional<SeedTickets::Issued> SeedTickets::Issue(std::time_t now) {
    std::lock_guard lock(mutex_);
    if (waiting_.size() >= most_) {
        ForgetExpired(now);
        if (waiting_.size() >= most_) {
            return std::nullopt;
        }
    }
    const std::int32_t ticket = next_;
    // Wraps from kLastTicket back to 1, so 0 and negative numbers are never issued.
    next_ = next_ == kLastTicket ? 1 : next_ + 1;
    waiting_[ticket] = now;
    return Issued{SeedOf(ticket), ticket};
}

SeedTickets::Use SeedTickets::Take(std::uint32_t seed, std::int32_t ticket, std::time_t now) {
    // This check needs only the const secret, so it runs before the lock. A seed that does not
    // match its ticket is refused without touching the map.
    if (ticket <= 0 || seed != SeedOf(ticket)) {
        return Use::kForged;
    }
    std::lock_guard lock(mutex_);
    const auto found = waiting_.find(ticket);
    if (found == waiting_.end()) {
        return Use::kUnknown;
    }
    // The ticket is erased even when it has expired, so a late game cannot try it again.
    const bool expired = now - found->second > kValidFor;
    waiting_.erase(found);
    return expired ? Use::kExpired : Use::kTaken;
}

void SeedTickets::GiveBack(std::int32_t ticket, std::time_t issued) {
    std::lock_guard lock(mutex_);
    waiting_.emplace(ticket, issued);
}

std::optional<std::time_t> SeedTickets::IssuedAt(std::int32_t ticket) {
    std::lock_guard lock(mutex_);
    const auto found = waiting_.find(ticket);
    return found == waiting_.end() ? std::nullopt : std::optional(found->second);
}

std::size_t SeedTickets::Waiting() {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

} // namespace pelloria::results
