#pragma once

#include "game/VersusResult.h"
#include "game/VersusState.h"

#include <cstdint>
#include <string>
#include <vector>

// An online Versus match as the game on the screen sees it: what the server
// said, in order, and the one thing the player may say, where the next shot
// aims. The connection itself lives with the program around the game.

namespace pelloria {

struct OnlineNews {
    enum class Kind {
        kCode,    // the match was made: `text` is its code to give a friend
        kStart,   // the match begins: `seed`, `side` (ours), `players`, `speed`
        kShot,    // a side shot at (x, y); `state` is the side after it, `ended` whether it is out
        kArrive,  // balls sent to a side arrived (`arrived`)
        kReady,   // a side's next ball is loaded
        kState,   // a side as it stands (after coming back)
        kAway,    // `side` lost its connection
        kBack,    // `side` came back
        kEnd,     // the match is over: `winner`, `text` (why), `shots`, `sent`, `table`
        kRefused, // a shot was refused, or the server says what went wrong (`text`)
        kGone,    // the connection is gone for good; `text` says why
        kAim,     // not the server's: a computer aiming for the player (tests) asks to shoot
    };
    Kind kind = Kind::kGone;
    int side = 0;
    int x = 0;
    int y = 0;
    std::vector<ArrivedBall> arrived;
    VersusSideState state;
    bool ended = false; // the side's board has ended, or its player left: it is out
    std::string text;
    std::uint32_t seed = 0;
    int speed = 1;
    std::vector<std::string> players; // by side, 2 to 5
    int winner = -1;
    std::vector<int> shots; // by side
    std::vector<int> sent;
    std::vector<VersusPlace> table; // matches of more than two: every player by place
};

class OnlineVersusLink {
public:
    virtual ~OnlineVersusLink() = default;
    // What the server said since the last call, oldest first; called every frame.
    virtual std::vector<OnlineNews> Take() = 0;
    // Asks for the player's next shot at (x, y).
    virtual void Shoot(int side, int x, int y) = 0;
    // Leaves the match (or stops waiting for one).
    virtual void Leave() = 0;
};

} // namespace pelloria
