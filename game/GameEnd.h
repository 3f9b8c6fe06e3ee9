#pragma once

namespace pelloria {

// How a game object ended.
enum class GameEnd {
    kWon,
    kLost,
    kLevel, // a Marathon level won: the next one takes over
    kQuit,  // left before its end: a new game, a watched one, or the program's end
};

// Its word in the statistics lines; those are compared with kept files, so
// the words stay.
constexpr const char* GameEndName(GameEnd end) {
    switch (end) {
    case GameEnd::kWon: return "won";
    case GameEnd::kLost: return "lost";
    case GameEnd::kLevel: return "level";
    case GameEnd::kQuit: return "quit";
    }
    return "quit";
}

} // namespace pelloria
