#include "game/GameFactory.h"

#include "game/GameOrig.h"

namespace pelloria {

GameKind ChooseGameKind(int mode, bool watching, bool replay, int replayMode) {
    if (!watching) {
        return mode == kArcade ? GameKind::kTime : GameKind::kOrig;
    }
    if (!replay) {
        return GameKind::kDemo;
    }
    return replayMode == kArcade ? GameKind::kSavedTime : GameKind::kSaved;
}

std::unique_ptr<Game> MakeGame(GameKind kind, GameHost& host, const Field::ViewFactory& makeView) {
    switch (kind) {
    // The timed game, the replays and the demonstration are still to come:
    // until then the shot-counting game plays in their place.
    case GameKind::kTime:
    case GameKind::kSaved:
    case GameKind::kSavedTime:
    case GameKind::kDemo:
    case GameKind::kOrig: return std::make_unique<GameOrig>(host, makeView);
    }
    return nullptr;
}

} // namespace pelloria
