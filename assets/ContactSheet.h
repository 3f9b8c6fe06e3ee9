#pragma once

#include "engine/ClpFile.h"

#include <filesystem>

namespace pelloria::assets {

// A PNG showing every sequence of a sprite file as a row of its frames over
// a checkerboard (so masks show), or every image when it has no sequences.
bool WriteContactSheet(const ClpFile& file, const std::filesystem::path& png);

} // namespace pelloria::assets
