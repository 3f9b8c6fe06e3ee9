#pragma once

#include "game/VersusState.h"

#include <cstdint>
#include <memory>
#include <vector>

// A Versus match as a referee holds it, for a program that keeps the rules
// for others (the result server): every board, the shots the players ask
// for and what each did, in plain numbers, with the boards themselves kept
// out of sight. Two players race as offline; with more, each shot's attack
// goes to the opponent with the most room, a buried board is out, and the
// last one in play wins (as does the first to clear its board).

namespace pelloria {

class VersusSide;

// The most players one match takes.
inline constexpr int kMostVersusPlayers = 5;

// What a shot did.
struct RefereeShot {
    int cell = 0;     // where the ball came to rest
    int burst = 0;    // balls that burst, the shot ball included
    int fallen = 0;   // balls that fell after the burst
    int sent = 0;     // balls sent to another side
    int rows = 0;     // rows that came down after the shot
    int settleMs = 0; // how long the shot takes to show before the next ball is loaded
    int to = -1;      // the side the balls were sent to, -1 when none were
};

// The side that balls sent by `shooter` go to: of the others still in play,
// the one with the fewest balls on its board, the lowest seat on a tie; -1
// when no other is in play.
int RoomiestOpponent(const std::vector<int>& ballsOnBoard, const std::vector<bool>& inPlay,
                     int shooter);

class VersusReferee {
public:
    // `players` sides (2 to kMostVersusPlayers) start on the board of `seed` with its balls.
    explicit VersusReferee(std::uint32_t seed, int players = 2);
    ~VersusReferee();
    VersusReferee(const VersusReferee&) = delete;
    VersusReferee& operator=(const VersusReferee&) = delete;

    int Players() const { return static_cast<int>(sides_.size()); }
    // Plays the launcher ball of `side` at (x, y), after letting the balls sent to it arrive.
    RefereeShot Shoot(int side, int x, int y);
    // Lets the balls sent to `side` arrive.
    std::vector<ArrivedBall> Arrive(int side);
    // `side` has left the match for good: it is out, its board as it stands.
    void Leave(int side);
    int Pending(int side) const;
    VersusSideState State(int side) const;
    // The side's board has ended, cleared or buried, or its player has left.
    bool Ended(int side) const;
    bool Cleared(int side) const;
    bool Over() const { return winner_ >= 0; }
    // The winning side once the match is over, else -1.
    int Winner() const { return winner_; }
    // How the match ended: "cleared", "buried" or "left" (empty while it goes on).
    const char* Why() const { return why_; }
    int Shots(int side) const;
    int Sent(int side) const;
    int Received(int side) const;
    // Each side's place once the match is over: 1 for the winner; those still in play
    // behind it by the room on their boards; then those out, the last out first.
    std::vector<int> Places() const;

private:
    bool InPlay(int side) const;
    std::vector<int> BallsOnBoards() const;
    void Judge(int side);
    void PutOut(int side, const char* why);

    std::vector<std::unique_ptr<VersusSide>> sides_;
    std::vector<bool> left_;
    std::vector<int> out_; // sides in the order they went out
    int winner_ = -1;
    const char* why_ = "";
};

} // namespace pelloria
