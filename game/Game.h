#pragma once

#include "field/Field4.h"
#include "field/FieldGame.h"
#include "field/FieldVisual.h"
#include "field/ShownView.h"
#include "game/ColourSlots.h"
#include "game/GameAll.h"
#include "game/GameHost.h"
#include "game/ScoreCounter.h"
#include "game/ScoreRule.h"
#include "persist/ModeTable.h"

#include <array>
#include <utility>
#include <vector>

namespace pelloria {

class ABall;
struct SavedGameState;

enum class TurnState {
    kFinished = 0, // the celebration was clicked away
    kSettle = 1,   // waiting for the board to come to rest
    kLoading = 2,  // the next balls appear
    kReady = 3,    // a click shoots
    kFlying = 4,   // the shot ball is on its way
    kWon = 5,
    kLost = 6,
    kCheck = 7,     // end test once the board rests (rows added by the clock)
    kLabelWait = 8, // the Marathon level label shows
    kCelebration = 9,
    kNextLevel = 10, // a won Marathon level hands over to the next
};

// The rules of one game: its board, the ball in the launcher and the one
// waiting beside it, the score, and the turn state machine that the game
// screen advances every frame.
class Game : public GameAll {
public:
    static constexpr int kColourSlots = 7;
    static constexpr int kWaitingX = 15;
    static constexpr int kWaitingY = 561;
    static constexpr int kBallDepth = -15;
    static constexpr int kShotY = 543; // launcher centre

    // The board's view is a FieldVisual on the host's screen.
    explicit Game(GameHost& host);
    ~Game() override;

    void Start(bool restoring, int score, int oldBonus, int levelNumber) override;
    // "YOU WIN!" or "GAME OVER" over the board while the celebration runs,
    // with how to go on.
    void ShowOutcome(bool won);
    void HideOutcome();
    void Restart() override { Start(false, 0, 0, 0); }
    void OnFrame(int elapsedMs) override;
    // True while every frame could change the game: any turn but waiting
    // for the shot (unless paused), the board moving, labels fading.
    virtual bool IsBusy() const;
    // Otherwise, when a timer next changes it: a label's time up, the pause
    // sign's next blink, the paused celebration's next gate.
    virtual int NextDeadlineMs() const;
    void Reset() override;
    void Resume() override;
    void SaveState() override;
    void OnSpriteFinished(OClip* sprite) override;
    int Score() const override { return score_.Value(); }
    int Bonus() override;
    bool NoColoursLeft() const override { return colours_.Count() == 0; }
    void ApplySkins() override;
    void SetPaused(bool on) override;
    void StopFieldView() override;

    virtual void AfterShot(bool hit);
    virtual int RandomColour(int n);
    virtual int ColoursRemoved();
    virtual void OnGameFinished();
    virtual void OnFieldSettled();
    virtual void LoadLauncher(int slot);
    virtual void LoadWaiting(int slot);
    // Whether the settled board ends the game, and then whether it was won.
    virtual bool BoardEnded(bool& won) { return field_.EndTest(won); }

    // The aim guide is on at a shot: the game cannot enter the top 10.
    void MarkGuideUsed();
    bool GuideUsed() const { return guideUsed_; }
    const GameSeed& Seed() const { return recorder_.Seed(); }
    // This level goes on with the game of the level before: one game, and one
    // recording, across its levels.
    void GoOnFrom(Game& levelBefore);
    // Where every playing mode's click ends, and replays shoot.
    void Shoot(int x, int y);

    ScoreCounter& ScoreDisplay() { return scoreDisplay_; }

    TurnState State() const { return state_; }
    Field& Board() { return field_; }
    const Field& Board() const { return field_; }
    FieldVisual& BoardView() { return static_cast<ShownView&>(field_.View()).Visual(); }
    ABall* LauncherBall() const { return launcher_; }
    ABall* WaitingBall() const { return waiting_; }
    int NumberOfColours() const { return colours_.Count(); }
    int SlotColourId(int slot) const;
    int LevelNumber() const { return levelNumber_; }
    int MissesLeft() const { return missesLeft_; }
    int MissesAllowed() const { return missesAllowed_; }
    int ShotsFired() const { return shotsFired_; }
    // Balls burst, balls fallen and rows pushed in since the game started.
    int BallsBurst() const { return ballsBurst_; }
    int BallsFallen() const { return ballsFallen_; }
    int RowsPushed() const { return rowsPushed_; }
    int BallsInMotion() const { return ballsInMotion_; }
    int OldBonus() const { return oldBonus_; }
    int BlackBallBonus() const { return blackBallBonus_; }
    bool LevelLabelsShowing() const { return !levelLabels_.IsEmpty(); }

    // The mode whose rules the game plays: the settings', unless the game keeps one of its own.
    int Mode() const;
    // The skill level whose rules the board plays (an online match has its own).
    virtual int Level() const;
    // What the screen's panel says beside the mode's title: the skill level, or who plays the
    // other board.
    virtual std::string LevelName() const;
    // The record of the mode played.
    const ModeRecord& Rules() const { return ModeOf(Mode()); }
    // Levels one after another, with black balls.
    bool IsMarathon() const { return Rules().levels; }
    bool PauseCostsWaitingBall() const { return Rules().pause == PauseRule::kCostsWaitingBall; }
    // The mode's stored name; a demonstration has its own.
    std::string RecordName() const override { return std::string(Rules().recordName); }

protected:
    // Plays `mode`'s rules whatever mode the settings hold (an online match is Versus).
    void KeepMode(int mode);
    // The mode's title picture (or another title) on the panel under the board, at depth z.
    OClip* AddModeTitle(int z, GamePicture picture = GamePicture::kModeTitle);
    // A new board: the mode's starting rows, or none when a saved one follows.
    virtual void DealBoard(bool restoring) { field_.NewBoard(restoring); }
    // The colours in play when a board starts.
    virtual int ColoursAtStart() const;
    // Said over the board as a game starts: the skill level.
    virtual std::string StartBanner() const;
    // Adds rows at the top: 7 - colours in play, 5 - colours on "Easy Ride".
    void AddRows();
    void PushRows(int rows);
    int SpeedIndex() const;
    // A frame of the ready state (the clock of timed modes).
    virtual void ReadyFrame(int /*elapsedMs*/) {}
    // The rules are about to look at the waiting ball: a recorded game notes
    // a ball its pause took, a replay takes its ball where the recording did.
    virtual void AtWaitingCheck(WaitingCheck /*check*/) {}
    // The pause's fireworks explode the waiting ball; the next shot then
    // loads a random launcher ball.
    void LoseWaitingBall();
    // Whether the pause took the waiting ball since the last call.
    bool TakeWaitingLost() { return std::exchange(waitingLost_, false); }
    // A fresh game's recording: the colours' stream is seeded and the seed
    // goes into the header.
    void StartSeededRecording();
    void RestoreScoreOnly(const SavedGameState& saved);
    // The game state as SaveState writes it, and the resumed game's own.
    SavedGameState StateToSave() const;
    void RestoreState(const SavedGameState& saved);
    bool NewGameNeeded();
    // The game has ended: the next start begins a new one.
    void SetNewGameNeeded();
    // The kept game is a later version's: nothing of this one is saved over it.
    bool KeepsNewerGame() const { return keepsNewerGame_; }
    // A mode that keeps the count across a resume (Versus shows it) sets it back.
    void SetShotsFired(int shots) { shotsFired_ = shots; }
    // Grown to its full size and resting.
    static bool InPlace(const ABall& ball);
    // The picture of colour id `colourId` (0..7), the plain ball without one.
    const OClip& BallPicture(int colourId) const;
    int SlotOfColour(int colourId) const { return colours_.LowestSlotOf(colourId); }
    // The board and the misses as another's model of the game says they are, shown at once.
    void TakeBoard(const std::vector<int>& cells, int missesLeft, int missesAllowed);

    TurnState state_ = TurnState::kSettle;
    int missesLeft_ = 0;
    int missesAllowed_ = 0;

private:
    // The board asks its game through this.
    class FieldLink : public FieldGame {
    public:
        explicit FieldLink(Game& game) : game_(game) {}
        int RandomColour(int n) override { return game_.RandomColour(n); }
        int NumberOfColours() const override { return game_.colours_.Count(); }
        void SetNumberOfColours(int count) override { game_.colours_.SetCount(count); }
        int SlotColourId(int slot) const override { return game_.SlotColourId(slot); }
        int ColoursRemoved() override { return game_.ColoursRemoved(); }
        int LevelNumber() const override { return game_.levelNumber_; }
        bool IsMarathon() const override { return game_.IsMarathon(); }
        void ResetChain() override { game_.score_.ResetChain(); }
        void AfterShot(bool hit) override { game_.AfterShot(hit); }
        std::string RecordName() const override { return game_.RecordName(); }
        int LauncherColourId() const override;
        void KeepAliveFrame(int) override {}
        ViewSettings Settings() const override;
        const OClip* BallPicture(int slot) const override;
        ABall* LauncherBall() const override { return game_.launcher_; }
        bool ShotFlying() const override { return game_.state_ == TurnState::kFlying; }
        void AddBurst() override { game_.score_.AddBurst(); }
        void AddFall() override { game_.score_.AddFall(); }
        void AddDropBonus() override { game_.blackBallBonus_ += 10; }
        int Score() const override { return game_.score_.Value(); }
        void ShowScore(int score) override { game_.scoreDisplay_.Show(score); }
        void BallBurst() override { ++game_.ballsBurst_; }
        void BallFell() override { ++game_.ballsFallen_; }
        void BlackBallFalls(ABall* ball) override;

    private:
        Game& game_;
    };

    // Runs the state's row of the turn; false once the game was replaced.
    bool RunState(int elapsedMs);
    void EndOfBoard();
    void Celebrate(int elapsedMs);
    void LaunchRocket();
    // The decoration's generator (0 without one): the celebration's rockets and
    // bursts only show, so they leave the game's sequence alone.
    int Decoration() const;
    void Explode(int x, int y, int colourId);
    void Explode(const OClip& ball, int colourId);
    // A ball of colour slot `slot` at (x, y), growing in, on the screen.
    ABall* NewBall(int slot, double x, double y, int ballDelayMs);
    template <typename Sprite> void RemoveSprite(Sprite*& sprite);
    void RemoveSprites(std::vector<ABall*>& sprites);
    void PruneColours();
    void PlayBesideNewerGame();
    bool Won() const { return state_ == TurnState::kWon; }

    ColourSlots colours_;
    FieldLink link_{*this};
    int keptMode_ = -1; // none: the settings' mode
    ScoreRule score_;
    ScoreCounter scoreDisplay_; // follows the balls the board shows scoring
    ABall* launcher_ = nullptr;
    OClip* outcomeBanner_ = nullptr;
    OClip* outcomeHint_ = nullptr;
    Field4 field_;
    int levelNumber_ = 0;
    int blackBallBonus_ = 0;
    int ballsInMotion_ = 0;
    std::vector<ABall*> fallingBlackBalls_;
    ABall* waiting_ = nullptr;
    int shotsFired_ = 0;
    bool waitingLost_ = false;
    int ballsBurst_ = 0;
    int ballsFallen_ = 0;
    int rowsPushed_ = 0;
    int oldBonus_ = 0;
    int startDelay_ = 0;
    int labelWait_ = 0;
    int celebrationGate_ = 0;
    int rocketTimer_ = 0;
    int burstTimer_ = 0;
    int nextLevelTimer_ = 0;
    FloatingLabels levelLabels_;
    std::vector<ABall*> rockets_;
    bool guideUsed_ = false;
    bool keepsNewerGame_ = false; // a later version's kept game must stay as it is
};

} // namespace pelloria
