#pragma once

#include "game/ComputerThinker.h"
#include "game/GameOrig.h"
#include "game/ModePlay.h"
#include "game/VersusPanel.h"
#include "game/VersusSide.h"

#include <memory>
#include <string>
#include <vector>

namespace pelloria {

struct VersusResult;

// Versus: the player's board under Strategy's rules against a computer
// player's board, shown small in the right-hand panel. Both start alike and
// draw the same balls; balls falling beyond the first two of a shot are sent
// to the other side. The skill level is the computer's strength.
class GameVersus : public GameOrig {
public:
    explicit GameVersus(GameHost& host);
    ~GameVersus() override;

    void Start(bool restoring, int score, int oldBonus, int levelNumber) override;
    void Resume() override;
    void SaveState() override;
    void OnFrame(int elapsedMs) override;
    bool IsBusy() const override;
    void OnSpriteFinished(OClip* sprite) override;
    void LoadLauncher(int slot) override;
    void LoadWaiting(int slot) override;
    void OnGameFinished() override;
    // A pause costs the waiting ball, as in Arcade: the recording notes where.
    void AtWaitingCheck(WaitingCheck check) override;

    const VersusSide* Computer() const { return computer_.get(); }
    // Balls the computer has sent that have not yet reached the player's board.
    int PendingForPlayer() const { return pendingForPlayer_; }
    int PlayerSent() const { return playerSent_; }
    int PlayerReceived() const { return playerReceived_; }
    // 1 the player won, -1 the computer won, 0 still playing.
    int Outcome() const { return outcome_; }
    // What the result window shows of the match.
    virtual VersusResult Result() const;

protected:
    // Both sides' play in a frame of the match: here the balls sent to the
    // player arrive and the computer thinks and shoots; a replay plays what
    // the recording says instead. Each step is recorded where it happens.
    virtual void PlaySides(int elapsedMs);
    // Before the match is judged in a frame: a replay plays the recorded
    // steps that are due.
    virtual void PlayRecorded() {}
    // The computer takes `count` of the balls the player has sent it.
    void ComputerTakes(int count);
    VersusShot ComputerShoots(CellPoint aim);
    // `count` of the balls the computer has sent reach the player's board.
    void LetBallsArrive(int count);
    VersusSide& ComputerSide() { return *computer_; }
    VersusPanel& Panel() { return panel_; }
    void BeginMatch(std::uint32_t seed, const VersusSideState* computer);
    // A ball of colour slot `slot` lands on `cell` of the player's board, flying in from the
    // other side.
    void PlaceArrival(int cell, int slot);
    // Which board ended the match, and how.
    enum class Ending { kNone, kPlayerCleared, kPlayerBuried, kComputerCleared, kComputerBuried };
    void Decide(int outcome, Ending ending);
    virtual std::string EndingText() const;
    // Who plays the other board.
    virtual std::string OpponentName() const { return SkillLevelName(Level()); }
    // The player's record after the match, kept and said.
    virtual void KeepRecord(int outcome);
    virtual std::string RecordText() const;
    // How the match went, said under why it ended: the shots and the balls sent each way.
    virtual std::vector<std::string> HowItWent() const;
    // Centres a line over the board, written smaller when it is wider than the board.
    void FitOverBoard(OClip& label, const std::string& text);

private:
    void ComputerFrame(int elapsedMs);
    void ShowOutcome();
    int DrawSlot(GameRandomState& random);
    bool Playing() const;
    void FlyIn(int cell, int colourId);

    std::unique_ptr<VersusSide> computer_;
    std::unique_ptr<ComputerThinker> thinker_;
    VersusPanel panel_;
    GameRandomState balls_;
    GameRandomState arrivals_;
    int computerClock_ = 0;
    int pendingForPlayer_ = 0;
    int playerSent_ = 0;
    int playerReceived_ = 0;
    int outcome_ = 0;
    Ending ending_ = Ending::kNone;
    // The computer's board has ended the match (as Outcome), to be decided
    // when the player's shot under way has come to rest.
    int computerOutcome_ = 0;
    bool restored_ = false;      // the last Start went on with a saved game
    std::vector<OClip*> flyers_; // attacking balls on their way in, for show
};

} // namespace pelloria
