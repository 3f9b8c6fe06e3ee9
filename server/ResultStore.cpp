/*
 * Chooses the database behind the result store from the form of its address, and makes a single
 * Add a group of one passed to AddAll.
 */
#include "server/ResultStore.h"

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace pelloria::results {

bool IsPostgresAddress(const std::string& where) {
    return where.starts_with("postgresql://") || where.starts_with("postgres://");
}

bool ResultStore::Add(const ResultRow& row) { return AddAll({{row, {}}}).front().isNew; }

std::unique_ptr<ResultStore> OpenResultStore(const std::string& where) {
    if (IsPostgresAddress(where)) {
        return std::make_unique<PostgresStore>(where);
    }
    return std::make_unique<SqliteStore>(where);
}

} // namespace pelloria::results
