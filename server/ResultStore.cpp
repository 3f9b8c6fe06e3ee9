#include "server/ResultStore.h"

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace pelloria::results {

bool ResultStore::Add(const ResultRow& row) { return AddAll({{row, {}}}).front(); }

std::unique_ptr<ResultStore> OpenResultStore(const std::string& where) {
    if (where.starts_with("postgresql://") || where.starts_with("postgres://")) {
        return std::make_unique<PostgresStore>(where);
    }
    return std::make_unique<SqliteStore>(where);
}

} // namespace pelloria::results
