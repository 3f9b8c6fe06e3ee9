#pragma once

#include "persist/Options.h"

#include <string>

// What a game asks of the screen that hosts it and of the process around
// it. The game screen provides it; tests use a stand-in.

namespace pelloria {

class ABall;
class OClip;

// Pictures the game shows besides balls.
enum class GamePicture {
    kScoreDigit, // frame = digit
    kPauseSign,
    kIndicatorSlot,
    kIndicatorBall, // sequence 0 grows from a speck to the ball
    kStrategyTitle,
    kSniperTitle,
    kMarathonTitle,
    kArcadeTitle,
};

class GameHost {
public:
    virtual ~GameHost() = default;

    // The screen's sprite list: added sprites belong to it, removed ones are deleted.
    virtual void AddSprite(OClip* sprite) = 0;
    virtual void RemoveSprite(OClip* sprite) = 0;
    virtual void SortByDepth() = 0;

    // Sprites made from the loaded pictures, not yet in the list.
    virtual OClip* NewPicture(GamePicture picture) = 0;
    // A line of text in a sprite font (0 the label font).
    virtual OClip* NewLabel(const std::string& text, int font) = 0;

    // Ball sprites are the board's own kind, so that a shot ball can join it.
    virtual OClip* NewBall(int colourId) = 0;
    virtual int BallColourId(const OClip& ball) const = 0;
    virtual void StartAppearing(OClip& ball, int sequenceDelayMs, int ballDelayMs) = 0;
    // Grown to its full size and resting.
    virtual bool BallInPlace(const OClip& ball) const = 0;
    virtual void ApplySkin(OClip& ball) = 0;
    virtual ABall* AsBoardBall(OClip* ball) = 0;

    virtual void Explode(int x, int y, int colourId, int mode, int transparency) = 0;
    virtual void ClearParticles() = 0;
    virtual void PlaySound(int number) = 0;
    virtual void PauseMusic(bool paused) = 0;
    virtual void SetFrameInterval(int milliseconds) = 0;

    // Shows the replay button when a replay of the mode can be watched.
    virtual void RefreshReplayButton() = 0;
    virtual void OpenResults(bool sniper) = 0;
    // Replaces the running game by the next Marathon level; the game must
    // not touch itself after this call.
    virtual void StartNextLevel(int score, int bonus, int levelNumber) = 0;

    virtual Options& Settings() = 0;
    // A demonstration or a replay is playing.
    virtual bool Watching() const = 0;
};

} // namespace pelloria
