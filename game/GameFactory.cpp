/*
 * Turns a mode and whether the game is watched into a game kind, then builds the one class for
 * that kind; both saved kinds go to CreatePlayback with the recording.
 */
#include "game/GameFactory.h"

#include "game/GameDemo.h"
#include "game/GameOrig.h"
#include "game/GameTime.h"
#include "game/GameVersus.h"
#include "game/PlaybackGames.h"
#include "game/ReplayRecorder.h"

namespace pelloria {

// For example, kArcade not watched gives kTime, any watched mode without a replay gives kDemo, and
// a watched Arcade replay gives kSavedTime.
GameKind ChooseGameKind(int mode, bool watching, bool replay, int replayMode) {
    if (!watching) {
        return mode == kArcade ? GameKind::kTime
                               : (mode == kVersus ? GameKind::kVersus : GameKind::kOrig);
    }
    if (!replay) {
        return GameKind::kDemo;
    }
    return replayMode == kArcade ? GameKind::kSavedTime : GameKind::kSaved;
}

std::unique_ptr<Game> MakeGame(GameKind kind, GameHost& host,
                               std::unique_ptr<ReplayRecorder> replay) {
    switch (kind) {
    case GameKind::kTime: return std::make_unique<GameTime>(host);
    case GameKind::kSaved:
    case GameKind::kSavedTime: return CreatePlayback(host, std::move(replay));
    case GameKind::kDemo: return std::make_unique<GameDemo>(host);
    case GameKind::kOrig: return std::make_unique<GameOrig>(host);
    case GameKind::kVersus: return std::make_unique<GameVersus>(host);
    }
    return nullptr;
}

} // namespace pelloria
