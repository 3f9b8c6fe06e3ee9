#pragma once

#include <string>

// What both databases share: the statements' shape and the secret's making.

namespace pelloria::results {

// The same name and value twice in a category is one row.
inline constexpr const char* kCreateResults =
    "CREATE TABLE IF NOT EXISTS results ("
    " received BIGINT NOT NULL, category INTEGER NOT NULL, value BIGINT NOT NULL,"
    " name TEXT NOT NULL, sender TEXT NOT NULL, UNIQUE (category, name, value))";
inline constexpr const char* kCreateRankIndex =
    "CREATE INDEX IF NOT EXISTS results_by_value ON results (category, value, received)";
inline constexpr const char* kCreateSettings =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)";

// The records of online Versus matches, each a JSON text, by a random id.
inline constexpr const char* kCreateMatchRecords =
    "CREATE TABLE IF NOT EXISTS versus_records ("
    " id TEXT PRIMARY KEY, finished BIGINT NOT NULL, record TEXT NOT NULL)";

// The recordings of the checked games, each beside its row (same list, name and value): a
// table of their own, so that the rows' table keeps its shape. The body's type is the
// database's own word for bytes.
inline constexpr const char* kCreateGameRecordings =
    "CREATE TABLE IF NOT EXISTS game_recordings ("
    " category INTEGER NOT NULL, name TEXT NOT NULL, value BIGINT NOT NULL,"
    " body %s NOT NULL, PRIMARY KEY (category, name, value))";
std::string CreateGameRecordings(const char* bytesType);
// Whether a row read from "results" has its recording.
inline constexpr const char* kHasRecording =
    "EXISTS (SELECT 1 FROM game_recordings g WHERE g.category = results.category"
    " AND g.name = results.name AND g.value = results.value)";

// 32 random bytes as hexadecimal.
std::string NewSecret();

} // namespace pelloria::results
