#pragma once

#include "engine/ParticleEffects.h"
#include "field/FieldGame.h"
#include "field/FieldView.h"
#include "field/TurnEvents.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace pelloria {

class Field;
class OClip;
class OEngine;

// The springs' strength at each "Game.Options.VibrationVolume".
struct Vibration {
    double k;  // stiffness
    double c1; // damping base
    double k2; // stiffness while rows slide or appear
    double c2; // damping base then
    double j;  // kick of a burst
    double r;  // dodge radius, in balls
    double q;  // dodge strength
};
const Vibration& VibrationRow(int volume);

// The view of one field: one ball sprite per occupied cell in the host
// screen's sprite list. It plays back the pieces of a turn that the rules
// hand it (balls growing in, bursting one by one, falling, sliding down a
// row), flies the shot ball in fixed 0.01 s steps and lets the resting balls
// wobble on springs; it decides nothing of the game. Tools and tests give it
// a host that is never shown.
class FieldVisual {
public:
    static constexpr double kStep = 0.01; // simulated seconds per step
    static constexpr double kBallDepth = -15.0;
    static constexpr int kAppearReload = 5;
    static constexpr int kBurstReload = 10;
    static constexpr int kMoveReload = 2;
    static constexpr int kFallReload = 5;

    // What the view shows, one event per ball, for tools and tests.
    enum class Shown { kAppear, kBurst, kFall, kDrop, kCreate, kExplode, kMove };
    using Observer = std::function<void(Shown, int cell)>;

    FieldVisual(const Field& field, OEngine& host);
    virtual ~FieldVisual();
    FieldVisual(const FieldVisual&) = delete;
    FieldVisual& operator=(const FieldVisual&) = delete;

    // A new board: no ball shown, nothing played.
    void ResetView();
    void RemoveAllSprites();
    // Plays one piece of a turn: `piece` says which (kBursting, kFalling,
    // kMoving, kNewRowsAppearing or kBoardAppearing), `events` its balls in
    // the order the rules gave them.
    void Play(ViewState piece, const std::vector<TurnEvent>& events);
    // The fixed steps of the shot's flight and the springs; then one step
    // of the piece being played.
    void Simulate(int elapsedMs);
    void Animate();
    void Update(int elapsedMs) {
        Simulate(elapsedMs);
        Animate();
    }
    void RefreshSkins();
    void AttachSprite(int cell, ABall* ball);
    void DropSprite(int cell);
    void CreateSprite(int cell, int slot);
    void ExplodeSprite(int cell);

    // The piece being played, kIdle when none is.
    ViewState State() const { return state_; }
    bool Playing() const { return state_ != ViewState::kIdle; }
    // Also until the springs have brought every ball to rest.
    bool IsBusy() const;

    // The game hides the board while paused.
    void SetSpritesVisible(bool paused);
    // Every ball back at its home, at rest.
    void StopSprites();

    // The sprite of `cell`, or null.
    ABall* Sprite(int cell) const;
    double TimeAccount() const { return timeAccount_; }
    void SetObserver(Observer observer) { observer_ = std::move(observer); }

protected:
    // Every sound of the view goes through here.
    virtual void PlaySound(int number);

private:
    // The spring constants of one Update.
    struct Springs {
        double home;      // stiffness towards the ball's home
        double neighbour; // stiffness towards each neighbour
        double push;      // how hard the launcher ball pushes
        double damping;
        const Vibration* row;
    };
    FieldGame* Game() const;
    ViewSettings Settings() const;
    int SpeedIndex(const ViewSettings& settings) const;
    bool Fast() const;
    Springs SpringsFor(const ViewSettings& settings, int speedIndex) const;
    void SimulationStep(const ViewSettings& settings, int speedIndex, const Springs& springs);
    void FlyShot(ABall& ball, int speedIndex);
    void SpringStep(const Springs& springs, const ABall* launcher);
    void MoveBallOnSprings(int cell, ABall& ball, const Springs& springs, const ABall* launcher);
    void Kick(int cell, double fromX, double fromY, double strength);
    // A number in [0, 1) from the decoration's generator (the middle without
    // one): what only shows never draws from the game's.
    double Decoration() const;
    void AppearStep();
    void BurstStep(const ViewSettings& settings);
    void MoveStep(const ViewSettings& settings);
    void FallStep(const ViewSettings& settings);
    void StartDrop(int cell, ABall& ball, int drop);
    // The particles of a ball that bursts at its cell, and its shards.
    void Explode(int cell, const ABall& ball, ParticleMode mode);
    void Tumble(ABall& ball);
    void RemoveSprite(int cell);
    const OClip& Picture(int slot) const;
    void ShowScore(int score) {
        if (FieldGame* game = Game()) {
            game->ShowScore(score);
        }
    }
    void Show(Shown what, int cell) {
        if (observer_) {
            observer_(what, cell);
        }
    }

    ViewState state_ = ViewState::kIdle;
    ViewSettings settings_;                 // as the last Simulate found them
    std::deque<std::pair<int, int>> group_; // cell and the score once it has burst
    std::deque<int> moves_;
    std::vector<ABall*> sprites_;
    const Field& field_;
    OEngine& host_; // owns every ball sprite
    int appearTimer_ = 0, burstTimer_ = 0, fallTimer_ = 0, moveTimer_ = 0;
    std::deque<std::pair<int, int>> appear_; // cell and colour
    std::deque<std::pair<int, int>> falls_;  // cell and the score once it has fallen
    int previousBurst_ = -1;
    // Simulated seconds not yet stepped. Each view keeps its own, so that a
    // game plays the same whatever ran before it.
    double timeAccount_ = 0;
    bool springsMoving_ = false; // a ball was off its rest at the last step
    Observer observer_;
};

} // namespace pelloria
