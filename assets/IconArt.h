#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pelloria::assets {

// The launcher icon at every size a desktop asks for, as
// `folder`/hicolor/NxN/apps/`name`.png (the application id, which a sandboxed
// install requires of the icons it exports). Returns the files written,
// relative to `folder`; an empty list on a failure, reported on `error`.
std::vector<std::string> WriteIcons(const std::filesystem::path& folder, const std::string& name,
                                    std::string* error);

} // namespace pelloria::assets
