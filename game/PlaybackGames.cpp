#include "game/PlaybackGames.h"

#include "game/GameHost.h"
#include "game/GameSaved.h"
#include "game/GameSavedTime.h"
#include "game/GameVersusSaved.h"

namespace pelloria {

std::unique_ptr<Game> CreatePlayback(GameHost& host, std::unique_ptr<ReplayRecorder> replay) {
    const auto header = replay ? replay->ReplayInfo() : std::nullopt;
    if (header) {
        host.Settings().level = header->level;
        host.Settings().gameType = header->mode;
    }
    if (header && header->mode == kVersus) {
        return std::make_unique<GameVersusSaved>(host, std::move(replay));
    }
    if (header && header->mode == kArcade) {
        return std::make_unique<GameSavedTime>(host, std::move(replay));
    }
    return std::make_unique<GameSaved>(host, std::move(replay));
}

std::unique_ptr<Game> CreateNextLevelPlayback(GameHost& host, Game& levelBefore) {
    auto* saved = dynamic_cast<GameSaved*>(&levelBefore);
    if (!saved) {
        return nullptr;
    }
    return std::make_unique<GameSaved>(host, saved->HandOverReplay());
}

} // namespace pelloria
