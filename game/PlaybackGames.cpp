/*
 * Builds the game that watches a replay. A recorder whose header can be read gets its recorded
 * mode's replay game, with the settings first switched to the recorded level and mode. Otherwise,
 * including when no recorder was passed, a GameSaved is made with whatever recorder was given.
 */
#include "game/PlaybackGames.h"

#include "game/GameHost.h"
#include "game/GameSaved.h"
#include "game/ModePlay.h"

namespace pelloria {

std::unique_ptr<Game> CreatePlayback(GameHost& host, std::unique_ptr<ReplayRecorder> replay) {
    const auto header = replay ? replay->ReplayInfo() : std::nullopt;
    if (!header) {
        return std::make_unique<GameSaved>(host, std::move(replay));
    }
    host.Settings().level = header->level;
    host.Settings().gameType = header->mode;
    return PlayOf(header->mode).replay(host, std::move(replay));
}

std::unique_ptr<Game> CreateNextLevelPlayback(GameHost& host, Game& levelBefore) {
    // Only a GameSaved holds a replay to pass on; it gives up its recorder to the next level's
    // GameSaved.
    auto* saved = dynamic_cast<GameSaved*>(&levelBefore);
    if (!saved) {
        return nullptr;
    }
    return std::make_unique<GameSaved>(host, saved->HandOverReplay());
}

} // namespace pelloria
