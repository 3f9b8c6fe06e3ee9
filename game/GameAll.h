#pragma once

#include "field/FieldGeometry.h"
#include "game/FloatingLabels.h"
#include "game/ReplayRecorder.h"

#include <memory>
#include <string>

namespace pelloria {

class GameHost;
class OClip;

// The root of every game: what a game needs besides its rules (its host,
// the recorder, the skill-level banner and the pause with its blinking sign).
class GameAll {
public:
    explicit GameAll(GameHost& host);
    virtual ~GameAll();
    GameAll(const GameAll&) = delete;
    GameAll& operator=(const GameAll&) = delete;

    virtual void Start(bool restoring, int score, int oldBonus, int levelNumber) = 0;
    virtual void Restart() = 0;
    virtual void OnKey(int /*key*/, int /*modifiers*/) {}
    virtual void OnClick(int x, int y) = 0;
    virtual void OnFrame(int elapsedMs) = 0;
    virtual void Reset() = 0;
    virtual void Resume() = 0;
    virtual void SaveState() = 0;
    virtual std::string RecordName() const = 0;
    virtual void OnSpriteFinished(OClip* sprite) = 0;
    virtual int Score() const = 0;
    virtual int Bonus() = 0;
    virtual bool NoColoursLeft() const = 0;
    virtual bool InField(int x, int y) const;
    virtual void ApplySkins() = 0;
    virtual void SetPaused(bool on);
    // The middle of the board, where the pause sign stands.
    virtual CellPoint PauseSignCentre() const {
        return {(kFieldLeft + kFieldRight) / 2, (kFieldTop + kFieldBottom) / 2};
    }
    virtual CellPoint ScorePos() const { return {200, 25}; }
    virtual void StopFieldView() = 0;

    bool Paused() const { return paused_; }
    int BlinkAlpha() const { return blinkAlpha_; }
    ReplayRecorder& Recorder() { return recorder_; }

protected:
    void BlinkPauseSign(int elapsedMs);
    // While paused: when the sign's transparency next changes.
    int BlinkDeadlineMs() const;
    // Names the recorder's files after RecordName and the current player;
    // every mode's constructor calls it.
    void NameRecordings();

    GameHost& host_;
    ReplayRecorder recorder_;
    FloatingLabels bannerLabels_;

private:
    void ShowPauseSign();
    void HidePauseSign();

    OClip* pauseSign_ = nullptr;
    OClip* resumeHint_ = nullptr; // how to play on, under the sign
    bool paused_ = false;
    int blinkAlpha_ = 0;
    int blinkStep_ = 1;
    int blinkGathered_ = 0;
};

} // namespace pelloria
