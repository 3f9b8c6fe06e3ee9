#pragma once

#include "server/QuickPairing.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;

// The meeting place of several result servers on one PostgreSQL database: which
// server holds each match waiting for a second player, the quick-match queue (with each
// waiting player's rating, QuickPairing.h), and
// which server holds the match of each token to come back with. Only the meeting
// goes through the database; the match itself stays in the process that holds it.
// Every call is answered on the lobby's io_context, the database being asked on a
// thread of its own so that a slow one holds up no match.

namespace pelloria::results {

class SharedLobby {
public:
    // `self`: the Versus address at which the other servers reach this one.
    SharedLobby(boost::asio::io_context& io, std::string database, std::string self);
    ~SharedLobby();
    SharedLobby(const SharedLobby&) = delete;
    SharedLobby& operator=(const SharedLobby&) = delete;

    const std::string& Self() const { return self_; }

    // Two who waited for a quick match are paired: the player of `mine`, waiting here, goes over
    // to the match under `code`, which `owner` holds and whose player's rating is `rating`. Both
    // are out of the queue.
    struct QuickMove {
        std::string mine;
        std::string code;
        std::string owner;
        double rating = 0.5;
    };
    // The answer of a look-up: `reached` is false when the database could not be asked.
    struct Found {
        bool reached = false;
        std::optional<std::string> code;
        std::optional<std::string> owner;
        bool taken = false;  // a quick match taken from the queue
        double rating = 0.5; // its player's
        std::vector<QuickMove> moves;
    };
    using Answer = std::function<void(const Found&)>;

    // A match made here waits under `code`; `reached` and `code` when it was offered (a
    // code taken elsewhere already comes back without `code`).
    void Offer(const std::string& code, Answer answer);
    // The server holding the match waiting under `code`, if any.
    void Find(const std::string& code, Answer answer);
    // The quick match of any server whose player is the partner (QuickPartner) of a player of
    // `rating`, taken from the queue so that no one else is paired with it; when none is,
    // `code` made here joins the queue instead (answered with `code` and no owner). One server
    // decides at a time.
    void Quick(const std::string& code, double rating, Answer answer);
    // The pairs (QuickPairs) of the whole queue that a quick match waiting here is in, taken
    // from the queue, as the windows of those who wait widen.
    void Sweep(Answer answer);
    // A quick match taken from the queue for a player who left meanwhile waits again.
    void Requeue(const std::string& code, const std::string& owner, double rating);
    // The match under `code` waits no more (joined, or its maker left).
    void Withdraw(const std::string& code);
    // The server holding the match `token` comes back to.
    void Keep(const std::string& token);
    void Forget(const std::string& token);
    void FindToken(const std::string& token, Answer answer);

private:
    // Runs on the database's thread; false when it could not be reached.
    bool Ask(const char* sql, std::initializer_list<std::string> values, Found* found = nullptr);
    using Rows = std::vector<std::vector<std::string>>;
    bool Ask(const char* sql, std::initializer_list<std::string> values, Rows& rows);
    // Under the queue's lock: the quick matches waiting, the longest waiting first.
    struct Waiting {
        std::string code;
        std::string owner;
        QuickWaiting waiting;
    };
    bool ReadQueue(std::vector<Waiting>& queue);
    // Begins a transaction, takes the queue's lock and reads the queue, and the waits of its
    // players alone for the pairing rule.
    bool LockQueue(std::vector<Waiting>& queue, std::vector<QuickWaiting>& waiting);
    bool Connected();
    void Later(std::function<bool(Found&)> work, Answer answer);
    void Beat();

    boost::asio::io_context& io_;
    const std::string database_;
    const std::string self_;
    boost::asio::thread_pool thread_{1};
    boost::asio::steady_timer heartbeat_;
    pg_conn* connection_ = nullptr; // on the database's thread only
};

} // namespace pelloria::results
