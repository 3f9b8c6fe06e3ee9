#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <functional>
#include <optional>
#include <string>

struct pg_conn;

// The meeting place of several result servers on one PostgreSQL database: which
// server holds each match waiting for a second player, the quick-match queue, and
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

    // The answer of a look-up: `reached` is false when the database could not be asked.
    struct Found {
        bool reached = false;
        std::optional<std::string> code;
        std::optional<std::string> owner;
        bool taken = false; // a quick match taken from the queue
    };
    using Answer = std::function<void(const Found&)>;

    // A match made here waits under `code`; `reached` and `code` when it was offered (a
    // code taken elsewhere already comes back without `code`).
    void Offer(const std::string& code, Answer answer);
    // The server holding the match waiting under `code`, if any.
    void Find(const std::string& code, Answer answer);
    // The longest waiting quick match of any server, taken from the queue so that no one
    // else is paired with it; when none waits, `code` made here joins the queue instead
    // (answered with `code` and no owner). One server decides at a time.
    void Quick(const std::string& code, Answer answer);
    // A quick match taken from the queue for a player who left meanwhile waits again.
    void Requeue(const std::string& code, const std::string& owner);
    // The match under `code` waits no more (joined, or its maker left).
    void Withdraw(const std::string& code);
    // The server holding the match `token` comes back to.
    void Keep(const std::string& token);
    void Forget(const std::string& token);
    void FindToken(const std::string& token, Answer answer);

private:
    // Runs on the database's thread; false when it could not be reached.
    bool Ask(const char* sql, std::initializer_list<std::string> values, Found* found = nullptr);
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
