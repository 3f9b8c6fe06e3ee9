#pragma once

#include "field/FieldRash.h"
#include "field/ShotTrial.h"
#include "game/ColourSlots.h"
#include "game/VersusState.h"
#include "platform/GameRandom.h"

#include <cstdint>
#include <vector>

// One side of a Versus match: a board under Strategy's rules (misses bring
// rows, colours that leave the board leave play), the ball in the launcher
// and the waiting ball, and the balls the other side has sent and that have
// not yet arrived. No view and no clock: the match and the screen drive it.

namespace pelloria {

enum class SideState { kPlaying, kWon, kLost };

// What one shot did, for the match and the screen.
struct VersusShot {
    ShotTrial trial;
    int sent = 0;      // fallen balls beyond the first two go to the other side
    int rowsAdded = 0; // rows that came down after the shot
};

// The balls a shot sends to the other side: those that fell beyond the
// first two, which stay home.
int BallsSent(const ShotTrial& trial);

// The seeds both sides share, so that both start alike and get the same balls.
struct VersusSeeds {
    std::uint32_t balls = 1; // the launcher and waiting balls
    std::uint32_t rows = 1;  // new rows and the colours of arriving balls
};

// Where a ball coming straight up `column` of `cells` stops, -1 when the
// column is full to the bottom.
int StickCell(const std::vector<int>& cells, int column);

// A colour slot of the `colours` in play drawn from `random`; drawn (slot 0)
// also when none is in play, so that both sides stay on one sequence.
int DrawSlot(GameRandomState& random, int colours);

// Where the next ball sent to a board lands: a column, then a colour slot of
// the `colours` in play (0 when none is), both drawn from `random`, and the
// cell where the ball stops coming up that column (-1: full to the bottom).
struct Landing {
    int cell = -1;
    int slot = 0;
};
Landing NextLanding(GameRandomState& random, const std::vector<int>& cells, int colours);

class VersusSide {
public:
    // `startCells` is the whole board (272 cells); `level` the skill level
    // whose Strategy rules the board plays.
    VersusSide(const std::vector<int>& startCells, int level, VersusSeeds seeds);
    // A snapshot, for a player thinking on a thread of its own.
    VersusSide(const VersusSide& other);
    VersusSide& operator=(const VersusSide&) = delete;

    VersusSideState Save() const;
    // Takes a saved side back; false (and nothing changed) when it does not
    // fit: a board of another size, a colour out of range.
    bool Restore(const VersusSideState& state);

    // Plays the launcher ball at (x, y); only while playing.
    VersusShot Shoot(int x, int y);
    // Balls sent by the other side, to arrive before this side's next shot.
    void Receive(int balls) { pending_ += balls; }
    // Lets pending balls arrive (at most `count` of them; a replay takes as
    // many as the recorded game did), each in a random column, stuck where a
    // shot straight up that column would stop; answers where they went.
    std::vector<ArrivedBall> TakeArrivals(int count = kCells);

    SideState State() const { return state_; }
    const FieldRash& Board() const { return board_; }
    int Launcher() const { return launcher_; }
    int Waiting() const { return waiting_; }
    std::vector<int> ColoursInPlay() const { return colours_.InPlay(); }
    int Level() const { return level_; }
    int MissesLeft() const { return missesLeft_; }
    int MissesAllowed() const { return missesAllowed_; }
    int Shots() const { return shots_; }
    int BallsSent() const { return sent_; }
    int BallsReceived() const { return received_; }
    int Pending() const { return pending_; }

    // Where a ball coming straight up `column` stops, -1 when the column is
    // full to the bottom.
    int StickCell(int column) const { return pelloria::StickCell(board_.Cells(), column); }

private:
    int DrawBall();
    int RandomColourInPlay();
    void PruneColours();
    void CountMiss();
    void AddRows();
    void CheckEnd();

    FieldRash board_;
    int level_;
    GameRandomState ballRandom_;
    GameRandomState rowRandom_;
    ColourSlots colours_;
    int launcher_ = kEmpty;
    int waiting_ = kEmpty;
    int missesLeft_ = 0;
    int missesAllowed_ = 0;
    int shots_ = 0;
    int sent_ = 0;
    int received_ = 0;
    int pending_ = 0;
    SideState state_ = SideState::kPlaying;
};

// A starting board of nine full rows drawn from `seed`, with `colours` colours.
std::vector<int> VersusStartBoard(std::uint32_t seed, int colours);

} // namespace pelloria
