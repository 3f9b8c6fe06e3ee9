/*
 * Builds the player's reinstall message and loads sprite files the game needs; when a load fails,
 * the loader's reason goes to the log and the caller gets null.
 */
#include "engine/RequiredFiles.h"

#include "platform/Log.h"
#include "platform/Translate.h"

namespace pelloria {

std::string MissingFileMessage(const std::string& path) {
    return Format(Tr("Error: file %s not found. Please reinstall game."), path.c_str());
}

std::unique_ptr<OClip> LoadRequiredClip(const std::filesystem::path& path) {
    auto clip = std::make_unique<OClip>();
    std::string reason;
    if (!clip->Load(path, &reason)) {
        Log("resources", LogLevel::kError, path.string() + ": " + reason);
        return nullptr;
    }
    return clip;
}

} // namespace pelloria
