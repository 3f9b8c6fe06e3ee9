/*
 * Keeps the Versus lobby in a PostgreSQL database shared by several servers: private match codes,
 * the quick-match queue with each player's rating, and tokens, each row tagged with the server
 * that wrote it. Every database call is a closure posted to thread_ through Later, which connects
 * on demand and posts the outcome back to io_, so callers never wait on the database. A heartbeat
 * every five seconds marks this server alive, and reads ignore rows of servers unseen for fifteen
 * seconds. Quick and Sweep hold an advisory lock, so only one server changes the queue at a time.
 */
#include "server/SharedLobby.h"

#include <boost/asio/post.hpp>
#include <libpq-fe.h>

#include <charconv>
#include <chrono>
#include <vector>

namespace pelloria::results {

namespace {

// Any number of their own, the same for every server: the tables' and the queue's.
constexpr const char* kLockSchema = "SELECT pg_advisory_xact_lock(7021990417)";
// Taken inside a transaction, the lock is held until COMMIT or ROLLBACK, so Quick and Sweep on all
// servers read and change the queue one at a time.
constexpr const char* kLockQueue = "SELECT pg_advisory_xact_lock(7021990418)";

// Run in order inside one transaction under kLockSchema on every new connection, so servers
// starting together do not race to create tables; IF NOT EXISTS makes reruns harmless.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS versus_servers (owner TEXT PRIMARY KEY, seen TIMESTAMPTZ NOT NULL)",
    "CREATE TABLE IF NOT EXISTS versus_waiting (code TEXT PRIMARY KEY, owner TEXT NOT NULL,"
    " quick BOOLEAN NOT NULL, since TIMESTAMPTZ NOT NULL DEFAULT clock_timestamp())",
    // A quick match's player's rating; a table made before it was kept gets it as well.
    "ALTER TABLE versus_waiting ADD COLUMN IF NOT EXISTS rating DOUBLE PRECISION NOT NULL"
    " DEFAULT 0.5",
    "CREATE TABLE IF NOT EXISTS versus_tokens (token TEXT PRIMARY KEY, owner TEXT NOT NULL)",
};

// A server not heard from for this long has stopped: its waiting matches are no more.
constexpr const char* kAlive =
    "owner IN (SELECT owner FROM versus_servers WHERE seen > now() - interval '15 seconds')";
// A third of the fifteen seconds in kAlive, so a server that misses two beats still counts as
// alive.
constexpr auto kBeat = std::chrono::seconds(5);

// A rating as the database is given it and back, whole and in any locale.
std::string TextOf(double value) {
    char text[32];
    // std::to_chars writes the shortest text that reads back as the same double, for example 0.5
    // as "0.5".
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return {text, end};
}

double NumberOf(const std::string& text) {
    double value = 0;
    // On text that is not a number, from_chars leaves value untouched, so the result is 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

SharedLobby::SharedLobby(boost::asio::io_context& io, std::string database, std::string self)
    : io_(io), database_(std::move(database)), self_(std::move(self)), heartbeat_(io) {
    // What a former process at this address left is gone with it.
    Later(
        [this](Found&) {
            // Deleting by owner clears the waiting rows and tokens an earlier process with the
            // same self_ left behind; its versus_servers row is simply refreshed by the
            // heartbeat's upsert.
            return Ask("DELETE FROM versus_waiting WHERE owner = $1", {self_}) &&
                   Ask("DELETE FROM versus_tokens WHERE owner = $1", {self_});
        },
        nullptr);
    // Beat re-arms its own timer, so this one call keeps the heartbeat going until the destructor
    // cancels it.
    Beat();
}

SharedLobby::~SharedLobby() {
    // Cancelling first makes the pending wait end with an error, so it does not call Beat again;
    // the join waits for thread_ before the connection is closed under it.
    heartbeat_.cancel();
    thread_.join();
    PQfinish(connection_);
}

void SharedLobby::Beat() {
    Later(
        [this](Found&) {
            return Ask("INSERT INTO versus_servers (owner, seen) VALUES ($1, now())"
                       " ON CONFLICT (owner) DO UPDATE SET seen = now()",
                       {self_});
        },
        nullptr);
    heartbeat_.expires_after(kBeat);
    heartbeat_.async_wait([this](boost::system::error_code e) {
        if (!e) {
            Beat();
        }
    });
}

void SharedLobby::Later(std::function<bool(Found&)> work, Answer answer) {
    boost::asio::post(thread_, [this, work = std::move(work), answer = std::move(answer)] {
        Found found;
        // The work runs only on a live connection; reached tells the answer whether the database
        // took part at all.
        found.reached = Connected() && work(found);
        // A failure on a broken connection drops it so the next job reconnects, while a failed
        // statement on a healthy connection keeps it.
        if (!found.reached && connection_ && PQstatus(connection_) != CONNECTION_OK) {
            PQfinish(connection_);
            connection_ = nullptr;
        }
        if (answer) {
            // The answer runs on io_ with a copy of found, since this lambda's found is gone once
            // it returns.
            boost::asio::post(io_, [answer, found] { answer(found); });
        }
    });
}

bool SharedLobby::Connected() {
    if (connection_) {
        return true;
    }
    // Later keys win over what the address says: no call waits longer than three seconds.
    const char* keys[] = {"dbname", "connect_timeout", "options", nullptr};
    // The 1 passed to PQconnectdbParams lets database_ be a full connection address given as
    // dbname. The timeouts bound each attempt and each statement to three seconds.
    const char* values[] = {database_.c_str(), "3", "-c statement_timeout=3000", nullptr};
    connection_ = PQconnectdbParams(keys, values, 1);
    if (PQstatus(connection_) != CONNECTION_OK) {
        PQfinish(connection_);
        connection_ = nullptr;
        return false;
    }
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
    // made chains with &&, so no statement runs after the first failure; Ask has already rolled
    // back the failed transaction.
    bool made = Ask("BEGIN", {}) && Ask(kLockSchema, {});
    for (const char* sql : kSchema) {
        made = made && Ask(sql, {});
    }
    // A connection whose tables could not be made is closed, so jobs get false until a later
    // attempt succeeds.
    if (!(made && Ask("COMMIT", {}))) {
        PQfinish(connection_);
        connection_ = nullptr;
        return false;
    }
    return true;
}

bool SharedLobby::Ask(const char* sql, std::initializer_list<std::string> values, Found* found) {
    Rows rows;
    const bool ok = Ask(sql, values, rows);
    // Reads only the first row: its first column as code and, when present, its second as owner.
    // found stays untouched when no row comes back, as with RETURNING after ON CONFLICT DO NOTHING
    // on a taken code.
    if (ok && found && !rows.empty()) {
        found->code = rows[0][0];
        if (rows[0].size() > 1) {
            found->owner = rows[0][1];
        }
    }
    return ok;
}

bool SharedLobby::Ask(const char* sql, std::initializer_list<std::string> values, Rows& rows) {
    std::vector<const char*> texts;
    for (const std::string& value : values) {
        texts.push_back(value.c_str());
    }
    // Values go as text parameters ($1, $2, …) and are never spliced into the SQL; null types let
    // the server infer them, and the last 0 asks for text results.
    PGresult* result = PQexecParams(connection_, sql, static_cast<int>(texts.size()), nullptr,
                                    texts.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    for (int row = 0; ok && row < PQntuples(result); ++row) {
        rows.emplace_back();
        for (int field = 0; field < PQnfields(result); ++field) {
            rows.back().emplace_back(PQgetvalue(result, row, field));
        }
    }
    PQclear(result);
    // After a failed statement inside BEGIN, the transaction refuses everything until it ends, so
    // it is rolled back here to keep the connection usable.
    if (!ok && PQtransactionStatus(connection_) == PQTRANS_INERROR) {
        PQclear(PQexec(connection_, "ROLLBACK"));
    }
    return ok;
}

bool SharedLobby::ReadQueue(std::vector<Waiting>& queue) {
    Rows rows;
    // The last column is seconds waited so far. Ordering by since, then code, puts the oldest
    // first, with a fixed order for ties.
    const std::string sql =
        std::string("SELECT code, owner, rating, extract(epoch FROM clock_timestamp() - since)"
                    " FROM versus_waiting WHERE quick AND ") +
        kAlive + " ORDER BY since, code";
    if (!Ask(sql.c_str(), {}, rows)) {
        return false;
    }
    for (const auto& row : rows) {
        queue.push_back({row[0], row[1], {NumberOf(row[2]), NumberOf(row[3])}});
    }
    return true;
}

bool SharedLobby::LockQueue(std::vector<Waiting>& queue, std::vector<QuickWaiting>& waiting) {
    // On success the transaction stays open and holds the queue lock, and the caller must end it
    // with COMMIT; a failed Ask rolls it back instead.
    if (!(Ask("BEGIN", {}) && Ask(kLockQueue, {}) && ReadQueue(queue))) {
        return false;
    }
    // waiting[i] matches queue[i], so an index from the pairing functions names the right row in
    // queue.
    for (const Waiting& each : queue) {
        waiting.push_back(each.waiting);
    }
    return true;
}

void SharedLobby::Offer(const std::string& code, Answer answer) {
    Later(
        [this, code](Found& found) {
            // RETURNING sets found.code only when the code was free, so the answer sees a reached
            // database but no code when another match already holds it.
            return Ask("INSERT INTO versus_waiting (code, owner, quick) VALUES ($1, $2, false)"
                       " ON CONFLICT DO NOTHING RETURNING code",
                       {code, self_}, &found);
        },
        std::move(answer));
}

void SharedLobby::Find(const std::string& code, Answer answer) {
    Later(
        [this, code](Found& found) {
            // kAlive hides codes whose server has stopped beating, even before their rows are
            // deleted.
            return Ask((std::string("SELECT code, owner FROM versus_waiting WHERE code = $1 AND ") +
                        kAlive)
                           .c_str(),
                       {code}, &found);
        },
        std::move(answer));
}

void SharedLobby::Quick(const std::string& code, double rating, Answer answer) {
    Later(
        [this, code, rating](Found& found) {
            std::vector<Waiting> queue;
            std::vector<QuickWaiting> waiting;
            if (!LockQueue(queue, waiting)) {
                return false;
            }
            bool asked = true;
            // The new player is given 0 seconds waited. When QuickPartner picks an index, that
            // player's row is deleted and their code, owner and rating go back to the caller;
            // otherwise this player joins the queue.
            if (const auto partner = QuickPartner({rating, 0}, waiting)) {
                const Waiting& taken = queue[*partner];
                asked = Ask("DELETE FROM versus_waiting WHERE code = $1", {taken.code});
                found.code = taken.code;
                found.owner = taken.owner;
                found.rating = taken.waiting.rating;
            } else {
                asked = Ask("INSERT INTO versus_waiting (code, owner, quick, rating)"
                            " VALUES ($1, $2, true, $3) ON CONFLICT DO NOTHING RETURNING code",
                            {code, self_, TextOf(rating)}, &found);
            }
            // COMMIT also releases the queue lock. On any failure found is cleared, so the caller
            // never sees a match that was rolled back.
            asked = asked && Ask("COMMIT", {});
            if (!asked) {
                found = {};
            }
            // taken is true only when a partner was found, since only that branch sets owner; the
            // insert's RETURNING sets only code.
            found.taken = asked && found.owner.has_value();
            return asked;
        },
        std::move(answer));
}

void SharedLobby::Sweep(Answer answer) {
    Later(
        [this](Found& found) {
            std::vector<Waiting> queue;
            std::vector<QuickWaiting> waiting;
            if (!LockQueue(queue, waiting)) {
                return false;
            }
            bool asked = true;
            // Pairs only players already waiting. After the swap, goes is this server's player
            // whenever either one is.
            for (auto [stays, goes] : QuickPairs(waiting)) {
                // Each server moves only its own players; two of another's are its to pair.
                if (queue[goes].owner != self_) {
                    std::swap(stays, goes);
                }
                if (queue[goes].owner != self_) {
                    continue;
                }
                // Both rows are deleted together inside the locked transaction, and asked
                // short-circuits, so after one failure no further delete or COMMIT runs. Each move
                // lists this server's player, then the partner's code, owner and rating.
                asked = asked && Ask("DELETE FROM versus_waiting WHERE code = $1 OR code = $2",
                                     {queue[stays].code, queue[goes].code});
                found.moves.push_back({queue[goes].code, queue[stays].code, queue[stays].owner,
                                       queue[stays].waiting.rating});
            }
            asked = asked && Ask("COMMIT", {});
            // The moves are dropped with the rollback, since the rows are still in the queue.
            if (!asked) {
                found = {};
            }
            return asked;
        },
        std::move(answer));
}

void SharedLobby::Requeue(const std::string& code, const std::string& owner, double rating) {
    Later(
        [this, code, owner, rating](Found&) {
            // Puts a player back under the owner given, not self_; a row already holding the code
            // is left unchanged.
            return Ask("INSERT INTO versus_waiting (code, owner, quick, rating)"
                       " VALUES ($1, $2, true, $3) ON CONFLICT DO NOTHING",
                       {code, owner, TextOf(rating)});
        },
        nullptr);
}

void SharedLobby::Withdraw(const std::string& code) {
    Later(
        [this, code](Found&) { return Ask("DELETE FROM versus_waiting WHERE code = $1", {code}); },
        nullptr);
}

void SharedLobby::Keep(const std::string& token) {
    Later(
        [this, token](Found&) {
            // A token kept by any server first stays with that owner.
            return Ask("INSERT INTO versus_tokens (token, owner) VALUES ($1, $2)"
                       " ON CONFLICT DO NOTHING",
                       {token, self_});
        },
        nullptr);
}

void SharedLobby::Forget(const std::string& token) {
    Later([this,
           token](Found&) { return Ask("DELETE FROM versus_tokens WHERE token = $1", {token}); },
          nullptr);
}

void SharedLobby::FindToken(const std::string& token, Answer answer) {
    Later(
        [this, token](Found& found) {
            // As in Find, a token whose owner has stopped beating is not found.
            return Ask(
                (std::string("SELECT token, owner FROM versus_tokens WHERE token = $1 AND ") +
                 kAlive)
                    .c_str(),
                {token}, &found);
        },
        std::move(answer));
}

} // namespace pelloria::results
