#pragma once

#include "game/GameSummary.h"

#include <filesystem>
#include <string>

namespace pelloria {

// One JSON object on one line, keys in a fixed order.
std::string StatLine(const GameSummary& summary);

// Appends the line to the file; false when it cannot be written.
bool AppendStatLine(const std::filesystem::path& path, const GameSummary& summary);

} // namespace pelloria
