#pragma once

#include "field/Field.h"

#include <memory>

namespace pelloria {

class Game;
class GameHost;
class ReplayRecorder;

// Which class plays a game: the mode and whether it is watched decide.
enum class GameKind { kOrig, kTime, kSaved, kSavedTime, kDemo, kVersus };

GameKind ChooseGameKind(int mode, bool watching, bool replay, int replayMode);

// The one place that builds a game of a kind. The replays play `replay`, whose files are named.
std::unique_ptr<Game> MakeGame(GameKind kind, GameHost& host,
                               std::unique_ptr<ReplayRecorder> replay = nullptr);

} // namespace pelloria
