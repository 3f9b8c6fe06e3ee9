#include "game/WatchSwitch.h"

#include "persist/Options.h"

namespace pelloria {

// Only the first watched game sets aside: the next one would keep the
// watched game's mode and level as the player's.
void WatchSwitch::SetAside() {
    if (!watching_) {
        asideLevel_ = options_.level;
        asideMode_ = options_.gameType;
    }
}

void WatchSwitch::StartDemo() {
    SetAside();
    watching_ = true;
    replay_ = false;
}

void WatchSwitch::StartReplay(int mode, int level, std::optional<std::filesystem::path> file) {
    SetAside();
    watching_ = true;
    replay_ = true;
    replayFile_ = std::move(file);
    replayMode_ = mode;
    options_.level = level;
    options_.gameType = mode;
}

bool WatchSwitch::Stop() {
    if (!watching_) {
        return false;
    }
    watching_ = false;
    replay_ = false;
    options_.level = asideLevel_;
    options_.gameType = asideMode_;
    return true;
}

} // namespace pelloria
