#pragma once

#include "game/VersusState.h"

#include <cstdint>
#include <memory>
#include <vector>

// A Versus match as a referee holds it, for a program that keeps the rules
// for others (the result server): both boards, the shots the players ask
// for and what each did, in plain numbers, with the boards themselves kept
// out of sight.

namespace pelloria {

class VersusMatch;

// What a shot did.
struct RefereeShot {
    int cell = 0;     // where the ball came to rest
    int burst = 0;    // balls that burst, the shot ball included
    int fallen = 0;   // balls that fell after the burst
    int sent = 0;     // balls sent to the other side
    int rows = 0;     // rows that came down after the shot
    int settleMs = 0; // how long the shot takes to show before the next ball is loaded
};

class VersusReferee {
public:
    // Both sides start on the board of `seed` with its balls.
    explicit VersusReferee(std::uint32_t seed);
    ~VersusReferee();
    VersusReferee(const VersusReferee&) = delete;
    VersusReferee& operator=(const VersusReferee&) = delete;

    // Plays the launcher ball of `side` at (x, y), after letting the balls sent to it arrive.
    RefereeShot Shoot(int side, int x, int y);
    // Lets the balls sent to `side` arrive.
    std::vector<ArrivedBall> Arrive(int side);
    int Pending(int side) const;
    VersusSideState State(int side) const;
    // The side's board has ended, cleared or buried.
    bool Ended(int side) const;
    bool Cleared(int side) const;
    bool Over() const;
    // 0 or 1 once the match is over, else -1.
    int Winner() const;
    int Shots(int side) const;
    int Sent(int side) const;

private:
    std::unique_ptr<VersusMatch> match_;
};

} // namespace pelloria
