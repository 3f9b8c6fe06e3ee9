/*
 * Loads the game's assets: required sprites end the program when missing, music files are
 * registered under track numbers, and sound effects are loaded by number.
 */
#include "main/ResourceLoader.h"

#include "engine/OMusicPlayer.h"
#include "engine/OSoundPlayer.h"
#include "engine/RequiredFiles.h"
#include "platform/AudioDevice.h"
#include "platform/PlatformWindow.h"

#include <cstdlib>
#include <filesystem>

namespace pelloria {

namespace names = assetnames;

std::unique_ptr<OClip> RequireClip(const std::string& path) {
    std::unique_ptr<OClip> clip = LoadRequiredClip(path);
    if (!clip) {
        // FailMissingFile does not return, so the clip returned is never null.
        FailMissingFile(path);
    }
    return clip;
}

void FailMissingFile(const std::string& path) {
    PlatformWindow::MessageBox("", MissingFileMessage(path));
    // std::exit ends the program without unwinding the stack, so destructors of local objects do
    // not run.
    std::exit(255);
}

void StepEveryTick(OClip& clip) {
    clip.frameDelay = 0;
    for (const auto& sequence : clip.SubClips()) {
        sequence->frameDelay = 0;
    }
}

void RegisterMusic() {
    int track = 0;
    std::error_code error;
    AudioDevice::PreferSoundFont(std::filesystem::absolute(names::kInstrumentsFile, error));
    // With the error_code overloads, a missing folder throws nothing and the loop registers no
    // music.
    for (const auto& entry : std::filesystem::directory_iterator(names::kMusicFolder, error)) {
        // Only plain files: a folder named like a piece is no music.
        if (entry.path().extension() == names::kMusicExtension && entry.is_regular_file(error)) {
            // Tracks are numbered in directory order, which the filesystem does not define.
            OMusicPlayer::Instance().Register(track++,
                                              entry.path()); // a failure uses its number too
        }
    }
}

void LoadSounds() {
    for (int number = 0; number < names::kSoundEffects; ++number) {
        OSoundPlayer::Instance().Load(number, names::FileName(names::kSoundFile, number));
    }
}

} // namespace pelloria
