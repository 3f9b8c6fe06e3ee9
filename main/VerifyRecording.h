#pragma once

#include <filesystem>
#include <optional>

namespace pelloria {

// `--headless --verify FILE`: the recording played on the rules alone, its
// statistics lines appended to `statdump` (or printed). The exit status: 0,
// 1 when the lines cannot be written, 2 when the file is refused.
int VerifyRecording(const std::filesystem::path& file,
                    const std::optional<std::filesystem::path>& statdump);

} // namespace pelloria
