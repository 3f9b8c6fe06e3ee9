#pragma once

#include "field/FieldGeometry.h"
#include "game/GameCounters.h"
#include "game/RecordingFormat.h"
#include "game/VersusSide.h"
#include "platform/GameRandom.h"

#include <cstdint>
#include <memory>
#include <vector>

// A Versus match seen from the player's board, with the rules of the balls
// that go each way written once: how many a shot of the player's sends, where
// the balls sent to the player land, the other side's shots and arrivals, and
// when the match is decided. The game on the screen plays it, and so does
// the check of a recording on the model alone, each lending its own board.

namespace pelloria {

class Field;
struct VersusSavedState;

// What the match needs of the player's board, whoever keeps it.
class VersusHome {
public:
    virtual Field& HomeBoard() = 0;
    virtual int HomeColours() const = 0; // colours in play
    virtual int HomeColourId(int slot) const = 0;
    // The player's turn waits for a shot: every shot before it has landed.
    virtual bool HomeReady() const = 0;
    // The balls that came filled the player's board to the bottom.
    virtual void HomeBuried() = 0;
    // A ball sent by the other side has come to rest on `cell` (already on
    // the board), in the colour of `slot`.
    virtual void BallLanded(int /*cell*/, int /*slot*/) {}
    // A step of the other side's play, before it happens, for the recording.
    virtual void Noted(const VersusEvent& /*event*/) {}
    // The other side has shot.
    virtual void OtherBoardChanged() {}

protected:
    ~VersusHome() = default;
};

// Who decided a match after a frame of the player's board.
struct VersusVerdict {
    int outcome = 0;         // > 0 the player won, < 0 the other side, 0 undecided
    bool otherBoard = false; // the other side's board ended it
};

class VersusDuel {
public:
    // A new match: the other side starts on the player's `cells` with the balls of `seed`.
    void Begin(std::uint32_t seed, const std::vector<int>& cells, int level);
    // The counters and generators of a saved match, the other side already
    // restored into Computer().
    void Restore(const VersusSavedState& match);
    void Save(VersusSavedState& match) const;

    // The colour slot of the player's next ball: both sides draw from one sequence.
    int DrawBallSlot(int colours) { return DrawSlot(balls_, colours); }
    // The player's ball of `colour` lands on `cell` of `board` (the board
    // before the shot): the balls it sends go to the other side.
    int PlayerShotLands(const Field& board, int colour, int cell);
    // The other side takes `count` of the balls the player has sent it.
    void ComputerTakes(VersusHome& home, int count);
    // The other side shoots at `aim`; what it sends waits for the player.
    VersusShot ComputerShoots(VersusHome& home, CellPoint aim);
    // `count` of the balls the other side has sent reach the player's board.
    void LetBallsArrive(VersusHome& home, int count);
    // Plays a recorded step of the other side; false when it must wait for
    // the player's board to reach the point where it happened.
    bool PlayRecorded(VersusHome& home, const VersusEvent& event);
    // Whether the match is decided after a frame of the player's board.
    VersusVerdict Verdict(bool ownEnd, bool ownWon, bool ready) const;

    VersusSide* Computer() { return computer_.get(); }
    const VersusSide* Computer() const { return computer_.get(); }
    int PendingForPlayer() const { return pendingForPlayer_; }
    int PlayerSent() const { return playerSent_; }
    int PlayerReceived() const { return playerReceived_; }
    // What went each way, and the other side's shots and board, with the
    // match's `outcome` as its owner decided it.
    VersusCounters Counters(int outcome) const;

private:
    std::unique_ptr<VersusSide> computer_;
    GameRandomState balls_;
    GameRandomState arrivals_;
    int pendingForPlayer_ = 0;
    int playerSent_ = 0;
    int playerReceived_ = 0;
    // The other side's board has ended the match (as an outcome), to be
    // decided when the player's shot under way has come to rest.
    int computerOutcome_ = 0;
};

} // namespace pelloria
