#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pelloria::assets {

// Writes every file of the pack below `folder` (clp/, wav/, music/, PHOTO/,
// bs.wav), and a contact sheet per sprite file below `contactFolder` when it
// is not empty. Returns the files written, relative to `folder`; an empty
// list on a failure, reported on `error`.
std::vector<std::string> WriteAssetPack(const std::filesystem::path& folder,
                                        const std::filesystem::path& contactFolder,
                                        std::string* error);

} // namespace pelloria::assets
