#pragma once

#include <string>

// What the field needs of its game. The game implements it; tests and the
// board driver use small stand-ins.

namespace pelloria {

class FieldGame {
public:
    virtual ~FieldGame() = default;

    // 0 when n is 0, else a number 0..n-1; recorded so replays repeat it.
    virtual int RandomColour(int n) = 0;
    virtual int NumberOfColours() const = 0; // colours in play
    virtual void SetNumberOfColours(int count) = 0;
    // The colour id (0..6) of the ball picture in colour slot `slot` (0..6).
    virtual int SlotColourId(int slot) const = 0;
    virtual int ColoursRemoved() = 0;
    virtual int LevelNumber() const = 0; // Marathon level, 0-based
    virtual bool IsMarathon() const = 0;
    virtual void ResetChain() = 0; // the score display's chain of bursts
    virtual void AfterShot(bool hit) = 0;
    virtual std::string RecordName() const = 0;
    virtual void Start(bool restoring, int score, int oldBonus, int levelNumber) = 0;
    // The colour id of the ball in the launcher, for trying shots.
    virtual int LauncherColourId() const = 0;
    // Runs the game's own frame and its screen's tick while a search thinks.
    virtual void KeepAliveFrame(int elapsedMs) = 0;
};

} // namespace pelloria
