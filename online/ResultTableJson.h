#pragma once

#include "online/VersusProtocol.h"

#include <nlohmann/json.hpp>

#include <vector>

// A match's result table as JSON, alike in the end message and the server's record.

namespace pelloria::online {

nlohmann::json TableJson(const std::vector<ResultRow>& table);
// Throws nlohmann::json's exceptions on rows that are not such a table.
std::vector<ResultRow> TableOf(const nlohmann::json& rows);

} // namespace pelloria::online
