#include "engine/RequiredFiles.h"

#include "platform/Log.h"

namespace pelloria {

std::string MissingFileMessage(const std::string& path) {
    return "Error: file " + path + " not found. Please reinstall game.";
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
