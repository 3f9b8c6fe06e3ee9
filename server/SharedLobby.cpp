#include "server/SharedLobby.h"

#include <boost/asio/post.hpp>
#include <libpq-fe.h>

#include <chrono>
#include <vector>

namespace pelloria::results {

namespace {

// Any number of their own, the same for every server: the tables' and the queue's.
constexpr const char* kLockSchema = "SELECT pg_advisory_xact_lock(7021990417)";
constexpr const char* kLockQueue = "SELECT pg_advisory_xact_lock(7021990418)";

constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS versus_servers (owner TEXT PRIMARY KEY, seen TIMESTAMPTZ NOT NULL)",
    "CREATE TABLE IF NOT EXISTS versus_waiting (code TEXT PRIMARY KEY, owner TEXT NOT NULL,"
    " quick BOOLEAN NOT NULL, since TIMESTAMPTZ NOT NULL DEFAULT clock_timestamp())",
    "CREATE TABLE IF NOT EXISTS versus_tokens (token TEXT PRIMARY KEY, owner TEXT NOT NULL)",
};

// A server not heard from for this long has stopped: its waiting matches are no more.
constexpr const char* kAlive =
    "owner IN (SELECT owner FROM versus_servers WHERE seen > now() - interval '15 seconds')";
constexpr auto kBeat = std::chrono::seconds(5);

} // namespace

SharedLobby::SharedLobby(boost::asio::io_context& io, std::string database, std::string self)
    : io_(io), database_(std::move(database)), self_(std::move(self)), heartbeat_(io) {
    // What a former process at this address left is gone with it.
    Later(
        [this](Found&) {
            return Ask("DELETE FROM versus_waiting WHERE owner = $1", {self_}) &&
                   Ask("DELETE FROM versus_tokens WHERE owner = $1", {self_});
        },
        nullptr);
    Beat();
}

SharedLobby::~SharedLobby() {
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
        found.reached = Connected() && work(found);
        if (!found.reached && connection_ && PQstatus(connection_) != CONNECTION_OK) {
            PQfinish(connection_);
            connection_ = nullptr;
        }
        if (answer) {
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
    const char* values[] = {database_.c_str(), "3", "-c statement_timeout=3000", nullptr};
    connection_ = PQconnectdbParams(keys, values, 1);
    if (PQstatus(connection_) != CONNECTION_OK) {
        PQfinish(connection_);
        connection_ = nullptr;
        return false;
    }
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
    bool made = Ask("BEGIN", {}) && Ask(kLockSchema, {});
    for (const char* sql : kSchema) {
        made = made && Ask(sql, {});
    }
    if (!(made && Ask("COMMIT", {}))) {
        PQfinish(connection_);
        connection_ = nullptr;
        return false;
    }
    return true;
}

bool SharedLobby::Ask(const char* sql, std::initializer_list<std::string> values, Found* found) {
    std::vector<const char*> texts;
    for (const std::string& value : values) {
        texts.push_back(value.c_str());
    }
    PGresult* result = PQexecParams(connection_, sql, static_cast<int>(texts.size()), nullptr,
                                    texts.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (ok && found && PQntuples(result) > 0) {
        found->code = PQgetvalue(result, 0, 0);
        if (PQnfields(result) > 1) {
            found->owner = PQgetvalue(result, 0, 1);
        }
    }
    PQclear(result);
    if (!ok && PQtransactionStatus(connection_) == PQTRANS_INERROR) {
        PQclear(PQexec(connection_, "ROLLBACK"));
    }
    return ok;
}

void SharedLobby::Offer(const std::string& code, Answer answer) {
    Later(
        [this, code](Found& found) {
            return Ask("INSERT INTO versus_waiting (code, owner, quick) VALUES ($1, $2, false)"
                       " ON CONFLICT DO NOTHING RETURNING code",
                       {code, self_}, &found);
        },
        std::move(answer));
}

void SharedLobby::Find(const std::string& code, Answer answer) {
    Later(
        [this, code](Found& found) {
            return Ask((std::string("SELECT code, owner FROM versus_waiting WHERE code = $1 AND ") +
                        kAlive)
                           .c_str(),
                       {code}, &found);
        },
        std::move(answer));
}

void SharedLobby::Quick(const std::string& code, Answer answer) {
    Later(
        [this, code](Found& found) {
            const std::string take =
                std::string("DELETE FROM versus_waiting WHERE code = (SELECT code FROM "
                            "versus_waiting WHERE quick AND ") +
                kAlive + " ORDER BY since, code LIMIT 1) RETURNING code, owner";
            const bool asked =
                Ask("BEGIN", {}) && Ask(kLockQueue, {}) && Ask(take.c_str(), {}, &found) &&
                (found.code ||
                 Ask("INSERT INTO versus_waiting (code, owner, quick) VALUES ($1, $2, true)"
                     " ON CONFLICT DO NOTHING RETURNING code",
                     {code, self_}, &found)) &&
                Ask("COMMIT", {});
            if (!asked) {
                found = {};
            }
            found.taken = asked && found.owner.has_value();
            return asked;
        },
        std::move(answer));
}

void SharedLobby::Requeue(const std::string& code, const std::string& owner) {
    Later(
        [this, code, owner](Found&) {
            return Ask("INSERT INTO versus_waiting (code, owner, quick) VALUES ($1, $2, true)"
                       " ON CONFLICT DO NOTHING",
                       {code, owner});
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
            return Ask(
                (std::string("SELECT token, owner FROM versus_tokens WHERE token = $1 AND ") +
                 kAlive)
                    .c_str(),
                {token}, &found);
        },
        std::move(answer));
}

} // namespace pelloria::results
