#pragma once

#include "engine/OClip.h"

#include <filesystem>
#include <memory>
#include <string>

// The files the game cannot do without. The players see one message whether
// such a file is missing or damaged; the log says which file and what was
// wrong with it.

namespace pelloria {

// "Error: file PATH not found. Please reinstall game."
std::string MissingFileMessage(const std::string& path);

// The sprite file at `path`, or null after logging why it could not be read.
std::unique_ptr<OClip> LoadRequiredClip(const std::filesystem::path& path);

} // namespace pelloria
