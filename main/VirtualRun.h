#pragma once

#include "main/GameApp.h"

#include <cstdint>
#include <filesystem>

namespace pelloria {

// Drives a headless GameApp on a virtual clock, as the headless runner does,
// for programs that show the game's windows without playing a script: the
// screenshot maker and the translation checks.
class VirtualRun {
public:
    explicit VirtualRun(GameApp& app);
    ~VirtualRun();
    VirtualRun(const VirtualRun&) = delete;
    VirtualRun& operator=(const VirtualRun&) = delete;

    // Lets `milliseconds` of game time pass, frame by frame.
    void Pass(int milliseconds);
    // Clicks at (x, y) once the game can shoot.
    void Shoot(int x, int y);
    // The window object in front: the game screen or a dialog.
    OEngine* Front() const { return app_.Window().Context().activeWindow; }
    // Writes the shown picture; false when it could not be written.
    bool Take(const std::filesystem::path& png) const;

private:
    GameApp& app_;
    std::uint32_t now_ = 1;
};

// A folder for saved files that is removed with the object.
class ScratchSaves {
public:
    explicit ScratchSaves(std::filesystem::path folder);
    ~ScratchSaves();
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

} // namespace pelloria
