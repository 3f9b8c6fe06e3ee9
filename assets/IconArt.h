#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pelloria::assets {

// The launcher icon at every size a desktop asks for, as
// `folder`/hicolor/NxN/apps/pelloria.png. Returns the files written,
// relative to `folder`; an empty list on a failure, reported on `error`.
std::vector<std::string> WriteIcons(const std::filesystem::path& folder, std::string* error);

} // namespace pelloria::assets
