#pragma once

#include "field/Field4.h"
#include "field/FieldGame.h"
#include "field/TurnEvents.h"
#include "game/ColourSlots.h"
#include "game/RecordingFormat.h"
#include "game/ScoreRule.h"

#include <functional>
#include <vector>

namespace pelloria {

// Where the model's turn stands.
enum class ModelState { kSettle, kLoading, kReady, kCheck, kWon, kLost };

// The rules of one board with no screen: the board, the ball in the launcher
// and the one waiting, the colours in play, the score and its bonus, the
// misses, and the turn from a shot to the next ready launcher. Each Step
// plays out one piece of the turn as the game's animation would end it;
// what changed on the board is kept as events.
class TurnModel : private FieldGame {
public:
    struct Hooks {
        // A colour draw: 0 when n is 0, else 0..n-1.
        std::function<int(int n)> randomColour;
        // Whether a pause took the waiting ball just before `check`.
        std::function<bool(WaitingCheck check)> waitingLost;
        // The slot of a new launcher or waiting ball; empty: randomColour.
        std::function<int()> drawSlot;
        // Whether TakeEvents answers what changed: a check of a whole game
        // wants only its outcome, not a list growing with every ball.
        bool keepEvents = true;
    };

    TurnModel(int mode, int level, Hooks hooks);
    TurnModel(const TurnModel&) = delete;
    TurnModel& operator=(const TurnModel&) = delete;

    // A new board with its starting rows (a Marathon level after the first
    // goes on with the score and bonus of the one before).
    void Start(int score, int oldBonus, int levelNumber);
    // Plays out one piece of what is under way; false when nothing is (the
    // model waits for a shot, or the board has ended).
    bool Step();
    // Steps until the model waits for a shot or the board has ended.
    void Settle();
    // Shoots the launcher ball at (x, y), as a click does: only when ready,
    // inside the field. The shot arrives at once; Step plays out the rest.
    bool Shoot(int x, int y);
    // Rows from Arcade's clock: pushed in, the end tested once they are shown.
    void PushTimedRows(int rows);
    // The board has ended the game as lost (Versus: a column filled up).
    void Lose() { state_ = ModelState::kLost; }
    // The Versus match's decision over this board.
    void Decide(bool won) { state_ = won ? ModelState::kWon : ModelState::kLost; }

    ModelState State() const { return state_; }
    bool Ended() const { return state_ == ModelState::kWon || state_ == ModelState::kLost; }
    bool Ready() const { return state_ == ModelState::kReady; }
    Field& Board() { return field_; }
    const Field& Board() const { return field_; }
    int Mode() const { return mode_; }
    int Level() const { return level_; }
    int LevelNumber() const override { return levelNumber_; }
    int Score() const override { return score_.Value(); }
    int Bonus() const;
    int Colours() const { return colours_.Count(); }
    int SlotColourId(int slot) const override { return colours_.ColourOf(slot); }
    int ColoursRemoved() override { return pelloria::ColoursRemoved(level_, colours_.Count()); }
    int Launcher() const { return launcher_; }
    int Waiting() const { return waiting_; }
    int MissesLeft() const { return missesLeft_; }
    int MissesAllowed() const { return missesAllowed_; }
    void SetMisses(int left, int allowed);
    int ShotsFired() const { return shotsFired_; }
    int BallsBurst() const { return ballsBurst_; }
    int BallsFallen() const { return ballsFallen_; }
    int RowsPushed() const { return rowsPushed_; }
    std::vector<TurnEvent> TakeEvents() { return view_->TakeEvents(); }

private:
    // FieldGame: what the board asks of its game.
    int RandomColour(int n) override { return hooks_.randomColour(n); }
    int NumberOfColours() const override { return colours_.Count(); }
    void SetNumberOfColours(int count) override { colours_.SetCount(count); }
    bool IsMarathon() const override { return mode_ == kMarathon; }
    void ResetChain() override { score_.ResetChain(); }
    void AfterShot(bool hit) override;
    std::string RecordName() const override { return std::string(RecordNameForMode(mode_)); }
    int LauncherColourId() const override { return launcher_; }
    void KeepAliveFrame(int) override {}
    void AddBurst() override { score_.AddBurst(); }
    void AddFall() override { score_.AddFall(); }
    void BallBurst() override { ++ballsBurst_; }
    void BallFell() override { ++ballsFallen_; }
    void AddDropBonus() override { blackBallBonus_ += 10; }

    bool WaitingLost(WaitingCheck check);
    void OnFieldSettled();
    void LoadLauncher(int slot);
    void LoadWaiting();
    int DrawSlot();
    void PruneColours();
    void PushRows(int rows);
    bool CountsMisses() const { return mode_ != kArcade; }

    int mode_;
    int level_;
    Hooks hooks_;
    InstantView* view_ = nullptr; // owned by the board
    Field4 field_;
    ColourSlots colours_;
    ScoreRule score_;
    ModelState state_ = ModelState::kSettle;
    int levelNumber_ = 0;
    int oldBonus_ = 0;
    int blackBallBonus_ = 0;
    int launcher_ = kEmpty;
    int waiting_ = kEmpty;
    int missesLeft_ = 0;
    int missesAllowed_ = 0;
    int shotsFired_ = 0;
    int ballsBurst_ = 0;
    int ballsFallen_ = 0;
    int rowsPushed_ = 0;
};

} // namespace pelloria
