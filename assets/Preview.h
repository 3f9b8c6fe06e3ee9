#pragma once

#include <filesystem>

namespace pelloria::assets {

// Composes the game screen from the pack's files, loaded as the game loads
// them, into a PNG: for looking at the pictures together.
bool WriteGameScreenPreview(const std::filesystem::path& pack, const std::filesystem::path& png);

} // namespace pelloria::assets
