/*
 * Replaces the program's clock with a counter that only Pass moves, so a headless game runs frame
 * by frame with no real waiting; the destructor hands the clock back. Shoot waits on that clock
 * until the game can shoot, then clicks. ScratchSaves makes an empty folder with a save subfolder
 * and removes it again.
 */
#include "main/VirtualRun.h"

#include "platform/Clock.h"

namespace pelloria {

VirtualRun::VirtualRun(GameApp& app) : app_(app) {
    SetClockForTesting([this] { return now_; });
}

VirtualRun::~VirtualRun() { SetClockForTesting({}); }

void VirtualRun::Pass(int milliseconds) {
    const std::uint32_t until = now_ + static_cast<std::uint32_t>(milliseconds);
    OMainWindow& window = app_.Window();
    while (now_ < until) {
        // The clock moves on by one frame interval only when the window's last frame carries the
        // current time, so the window gets another step at an unchanged time otherwise.
        if (window.lastFrameTime == now_) {
            now_ += static_cast<std::uint32_t>(window.frameInterval);
        }
        window.Step();
    }
}

void VirtualRun::Shoot(int x, int y) {
    GameScreen& screen = *app_.Screen();
    constexpr int kPatienceMs = 20000;
    // Game time is waited for in 10 ms steps for at most 20 s; after that the click is made
    // anyway.
    for (int waited = 0; waited < kPatienceMs && !screen.ReadyToShoot(); waited += 10) {
        Pass(10);
    }
    OMainWindow& window = app_.Window();
    window.OnMouseMove(x, y);
    window.OnLButtonDown(x, y);
    window.OnLButtonUp(x, y);
}

bool VirtualRun::Take(const std::filesystem::path& png) const {
    return app_.Window().Screen().WritePng(png);
}

ScratchSaves::ScratchSaves(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code error;
    // Errors are ignored; removing first means the folder always starts empty.
    std::filesystem::remove_all(folder_, error);
    std::filesystem::create_directories(folder_ / "save", error);
}

ScratchSaves::~ScratchSaves() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

} // namespace pelloria
