#pragma once

#include "game/AimControl.h"
#include "game/AimSprites.h"
#include "game/Game.h"
#include "game/GameEnd.h"
#include "game/GameHost.h"
#include "game/GameScreen.h"
#include "game/PlayerCard.h"
#include "game/ReplayRefusal.h"
#include "game/ScreenPictures.h"
#include "game/WatchSwitch.h"
#include "packnames/AssetNames.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace pelloria {

struct GameResources;
class OClipButton;

// The game screen: it owns the running game, creates it with the class the
// mode and the watching state call for, forwards every frame, click and key
// to it, carries the screen's buttons and switches between playing and
// watching a demonstration or a replay. The program around it sees only
// GameScreen.
class AMainWindow : public GameScreen, public GameHost {
public:
    enum ButtonRole {
        kNewGame,
        kMenu,
        kOptions,
        kTop10,
        kPlayers,
        kDemo,
        kReplay,
        kHelp,
        kFullScreen,
        kMinimise,
        kExit,
        kButtonCount
    };

    // `savedGames` is the current player's options tree, which keeps the
    // interrupted game.
    AMainWindow(OMainWindow* mainWindow, const GameResources& resources, Options& options,
                ConfigTree& savedGames, std::filesystem::path gameFolder);
    ~AMainWindow() override;

    void CreateGame(GameStart how) override;
    void PlayTrial(const Level& level) override;
    void StartDemo() override;
    void StopWatching() override;
    ReplayRefusal
    StartReplay(const std::optional<std::filesystem::path>& file = std::nullopt) override;
    bool HasGameToLose() const override;
    void OnRestartAnswer(int answer) override;
    void ApplyFrameInterval() override {
        SetFrameInterval(GameFrameInterval());
        ApplySwitch();
    }
    void OnResultsClosed() override;
    void EndRun() override;
    void SetPlayer(const std::string& name, const std::filesystem::path& photo) override;
    // AMainWindowReport.cpp: the game on the screen, told to the program around it.
    std::optional<GameReport> Report() const override;
    const Field* Board() const override;
    std::optional<VersusResult> VersusOutcome() const override;
    void ApplySkins() override;

    Game* CurrentGame() const { return game_.get(); }
    // The player's name and photo on the card, and the watching signs.
    const OClip* PlayerNameSprite() const { return card_.NameSprite(); }
    const OClip* PlayerPhotoSprite() const { return card_.PhotoSprite(); }
    const OClip* SkillLevelSprite() const { return skillLabel_; }
    const OClip* DemoSign() const { return demoSign_; }
    const OClip* ReplaySign() const { return replaySign_; }
    bool Replaying() const { return watch_.Replay(); }
    bool ReadyToShoot() const override;
    OClipButton* Button(ButtonRole role) const { return buttons_[role]; }
    void ToggleFullScreen();
    void MinimiseMainWindow();
    void CloseProgram() override;

    // The window object.
    void Open(OEngine** activeSlot) override;
    // Score digits caught on their way down would hang beside the buttons.
    bool OnCovered() override;
    void Tick(int elapsedMs) override;
    bool IsBusy() const override;
    int NextDeadlineMs() const override;
    OClipControl* OnMouseMove(int x, int y) override;
    OClipControl* OnLButtonDown(int x, int y) override;
    OClipControl* OnLButtonUp(int x, int y) override;
    bool OnRButtonUp(int x, int y) override;
    void OnKeyDown(int key, int modifiers) override;
    bool OnKeyUp(int key, int modifiers) override;
    // The arrows aim here: only Tab (the gamepad's X and Y) goes through the
    // buttons, and Enter or A presses the one in focus.
    bool OnNavigationKey(int key, int modifiers) override;
    bool TakesPadCodes() const override { return true; }
    // One switch: the aim sweeps and a press shoots; a hold goes through the
    // screen's buttons, and past the last one back to the board.
    void OnSwitchPress() override;
    void OnSwitchHold() override;
    void OnSwitchFrame(int elapsedMs, const OneSwitch& oneSwitch) override;
    // With one switch, a window closed gives back the board, not the button.
    void OnChildClosed(OEngine* child, int result) override;

    // Keyboard and gamepad aim, and what the screen shows of it.
    AimControl& Aim() { return aim_; }
    const AimSprites& AimShown() const { return aimSprites_; }
    void AimAt(double degrees) override;
    void OnButtonCommand(OClipControl* control) override;
    void OnSpriteArrived(OClip* sprite) override;

    // The game's host.
    using OEngine::AddSprite;
    using OEngine::RemoveSprite;
    using OEngine::SortByDepth;
    OEngine& Screen() override { return *this; }
    std::unique_ptr<OClip> NewPicture(GamePicture picture) override;
    std::unique_ptr<OClip> NewLabel(const std::string& text, int font) override;
    const OClip* BallPicture(int colourId) const override;
    void PlaySound(int number) override;
    void PauseMusic(bool paused) override;
    void SetFrameInterval(int milliseconds) override;
    void RefreshReplayButton() override;
    void OpenResults(bool sniper) override;
    void StartNextLevel(int score, int bonus, int levelNumber) override;
    void LeaveOnlineMatch() override { leaveOnline_ = true; }
    void PlayOnline(std::shared_ptr<OnlineVersusLink> link) override;
    Options& Settings() override { return options_; }
    ConfigTree& SavedGames() override { return savedGames_; }
    std::filesystem::path GameFolder() const override { return gameFolder_; }
    std::string PlayerName() const override { return card_.Name(); }
    std::optional<Level> TakeTrialLevel() override { return std::exchange(trial_, std::nullopt); }
    void TrialEnded(bool cleared, const std::vector<CellPoint>& aims) override {
        if (dialogs.trialEnded) {
            dialogs.trialEnded(cleared, aims);
        }
    }
    bool TakeNewPlayerFlag() override { return std::exchange(newPlayer, false); }
    void MarkGameSaved() override {
        savedGame = true;
        if (onGameSaved) {
            onGameSaved();
        }
    }
    bool Watching() const override { return watch_.Watching(); }
    void Notice(const std::string& text) override;

private:
    // The game the mode and the watching state call for; a replayed Marathon
    // level reads on from `levelBefore`.
    std::unique_ptr<Game> BuildGame(Game* levelBefore);
    // Playing a mode whose clock runs: it pauses, and it may not run unseen.
    // What a Marathon level hands to the next (nothing to a first level).
    struct NextLevel {
        int score = 0, bonus = 0, levelNumber = 0;
    };
    void CreateGameAfter(Game* levelBefore, GameStart how, const NextLevel& carried);

    void AddButtons();
    void AddSigns();
    void ShowSigns(bool demo, bool replay);
    void ShowSkillLevel();
    void BlinkSign(int elapsedMs);
    int GameFrameInterval() const;
    // The player's game runs on while nobody shoots (Arcade's rows, Versus's
    // computer): the pause key stops it, and so does the loss of focus.
    bool ClockRuns() const;
    void StopFieldView();
    void AskToExit();
    void ReturnToOwnGame();
    void KeepForReturn();
    void EndGame(GameEnd how);
    bool InGameField(int x, int y) const;
    void ClearParticles();
    // AMainWindowAim.cpp: the keys of the player's choosing, and the guide or arrow.
    bool OnActionKey(int action, int modifiers);
    void OnActionKeyUp(int action);
    void ShootAtAim();
    void RefreshAim();
    // The main window's switch as the player's options have it.
    void ApplySwitch();

    const GameResources& resources_;
    Options& options_;
    ScreenPictures pictures_{resources_, options_};
    ConfigTree& savedGames_;
    std::filesystem::path gameFolder_;
    std::unique_ptr<Game> game_;
    WatchSwitch watch_{options_};
    int lastScore_ = 0;
    bool ignoreNextRelease_ = false;
    int signAlpha_ = 0;
    int signStep_ = 1;
    int signGathered_ = 0;
    std::array<OClipButton*, kButtonCount> buttons_{};
    OClip* demoSign_ = nullptr;
    OClip* replaySign_ = nullptr;
    PlayerCard card_;
    OClip* skillLabel_ = nullptr;
    std::optional<NextLevel> nextLevel_;
    std::optional<Level> trial_;                      // for the next game made
    std::shared_ptr<OnlineVersusLink> pendingOnline_; // the next game built is this match
    bool leaveOnline_ = false;
    AimControl aim_;
    AimSprites aimSprites_{*this};
    bool fineAim_ = false; // Shift is down
    int sweep_ = 1;        // the one switch's sweep: 1 to the right, -1 to the left
};

} // namespace pelloria
