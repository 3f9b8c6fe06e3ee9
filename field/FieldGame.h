#pragma once

#include <string>

// What the field needs of its game. The game implements it; tests and the
// board driver use small stand-ins.

namespace pelloria {

class ABall;
class OClip;

// The settings the board's view follows, asked for afresh every frame.
struct ViewSettings {
    int fastSpeed = 4;        // "Game.Options.FastSpeed", 0..8
    bool vibrationOn = false; // "Game.Options.VibrationOn"
    int vibrationVolume = 2;  // "Game.Options.VibrationVolume", 0..8
    int gameMode = 0;         // 0 Strategy, 1 Arcade, 2 Sniper, 3 Marathon
    bool watching = false;    // a demonstration or a replay plays
};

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
    // The colour id of the ball in the launcher, for trying shots.
    virtual int LauncherColourId() const = 0;
    // Runs the game's own frame and its screen's tick while a search thinks.
    virtual void KeepAliveFrame(int elapsedMs) = 0;

    // What the board's view asks; the defaults suit a game without a screen.
    virtual ViewSettings Settings() const { return {}; }
    // The ball picture of colour slot `slot` (0..7), skin applied; null
    // lets the view draw plain balls.
    virtual const OClip* BallPicture(int /*slot*/) const { return nullptr; }
    // The ball in the launcher or in flight, and whether it flies.
    virtual ABall* LauncherBall() const { return nullptr; }
    virtual bool ShotFlying() const { return false; }
    // The score of a burst ball and of a falling ball that scores (the game's
    // mode decides what they are worth).
    virtual void AddBurst() {}
    virtual void AddFall() {}
    // Every ball that bursts or starts to fall, scored or not (for counting).
    virtual void BallBurst() {}
    virtual void BallFell() {}
    // A ball that drops to the floor (a black ball falling, or any ball when
    // only black ones are left on top) is worth a bonus.
    virtual void AddDropBonus() {}
    // The score as it stands, and the score once a ball the board shows
    // bursting or falling has counted: the display follows the balls.
    virtual int Score() const { return 0; }
    virtual void ShowScore(int /*score*/) {}
    // The view shows a ball dropping to the floor: the game waits for it.
    virtual void BlackBallFalls(ABall* /*ball*/) {}
};

} // namespace pelloria
