#pragma once

#include "assets/AssetNames.h"
#include "engine/OKillWindowButton.h"
#include "game/AimControl.h"
#include "game/AimSprites.h"
#include "game/Game.h"
#include "game/GameEnd.h"
#include "game/GameHost.h"
#include "game/PlayerCard.h"
#include "game/ReplayRefusal.h"
#include "game/ScreenPictures.h"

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
// watching a demonstration or a replay.
class AMainWindow : public OKillWindowButton, public GameHost {
public:
    // The windows the screen opens over itself; the program around it fills
    // them in (the dialogs live in a layer above this one).
    struct Dialogs {
        std::function<void()> menu;
        std::function<void()> options;
        std::function<void()> help;
        std::function<void()> players;
        std::function<void()> top10;
        std::function<void()> askRestart; // answers through OnRestartAnswer
        std::function<void()> askExit;
        std::function<void(bool sniper)> results;
    };
    // Told whenever the game has saved its state into the options tree.
    std::function<void()> onGameSaved;
    // Told whenever a game object ends (replaced, next level, or the run closes).
    std::function<void(Game& game, GameEnd how)> onGameEnded;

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

    // How a new game object begins.
    enum class GameStart {
        kFresh,         // a new game, whatever was saved
        kResumeIfSaved, // the interrupted game when there is one, else a new one
        kResume,        // the interrupted game
    };
    void CreateGame(GameStart how);
    void StartDemo();
    void StopWatching();
    // The player's replay of the mode, or the recording `file`; why not
    // when there is none to play.
    ReplayRefusal StartReplay(const std::optional<std::filesystem::path>& file = std::nullopt);
    bool HasGameToLose() const;
    void OnRestartAnswer(int answer);
    // The frame interval the speed setting (or Arcade) calls for, now.
    void ApplyFrameInterval() { SetFrameInterval(GameFrameInterval()); }
    // The result window was confirmed or cancelled: a new game begins.
    void OnResultsClosed();
    // At the end of the run: the game that is still on is quit.
    void EndRun();

    // The player whose name and photo the screen shows.
    void SetPlayer(const std::string& name, const std::filesystem::path& photo);
    // Set when the player's options were loaded or a game state was saved:
    // the next game resumes.
    bool savedGame = false;
    // Set when a player was just created: the next game starts afresh.
    bool newPlayer = false;
    Dialogs dialogs;

    Game* CurrentGame() const { return game_.get(); }
    // The player's name and photo on the card, and the watching signs.
    const OClip* PlayerNameSprite() const { return card_.NameSprite(); }
    const OClip* PlayerPhotoSprite() const { return card_.PhotoSprite(); }
    const OClip* DemoSign() const { return demoSign_; }
    const OClip* ReplaySign() const { return replaySign_; }
    bool Replaying() const { return watching_ && replay_; }
    // A click on the field would shoot now.
    bool ReadyToShoot() const;
    OClipButton* Button(ButtonRole role) const { return buttons_[role]; }
    void ToggleFullScreen();
    void MinimiseMainWindow();
    void CloseProgram();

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

    // Keyboard and gamepad aim, and what the screen shows of it.
    AimControl& Aim() { return aim_; }
    const AimSprites& AimShown() const { return aimSprites_; }
    // Aims at `degrees` from straight up, as the keys would.
    void AimAt(double degrees);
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
    Options& Settings() override { return options_; }
    ConfigTree& SavedGames() override { return savedGames_; }
    std::filesystem::path GameFolder() const override { return gameFolder_; }
    std::string PlayerName() const override { return card_.Name(); }
    bool TakeNewPlayerFlag() override { return std::exchange(newPlayer, false); }
    void MarkGameSaved() override {
        savedGame = true;
        if (onGameSaved) {
            onGameSaved();
        }
    }
    bool Watching() const override { return watching_; }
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
    void BlinkSign(int elapsedMs);
    int GameFrameInterval() const;
    // The player's game runs on while nobody shoots (Arcade's rows, Versus's
    // computer): the pause key stops it, and so does the loss of focus.
    bool ClockRuns() const;
    void StopFieldView();
    void AskToExit();
    void ReturnToOwnGame();
    void SetAside();
    void KeepForReturn();
    void EndGame(GameEnd how);
    bool InGameField(int x, int y) const;
    void ClearParticles();
    // AMainWindowAim.cpp: the keys of the player's choosing, and the guide or arrow.
    bool OnActionKey(int action, int modifiers);
    void OnActionKeyUp(int action);
    void ShootAtAim();
    void RefreshAim();

    const GameResources& resources_;
    Options& options_;
    ScreenPictures pictures_{resources_, options_};
    ConfigTree& savedGames_;
    std::filesystem::path gameFolder_;
    std::unique_ptr<Game> game_;
    bool watching_ = false;
    bool replay_ = false;
    int replayMode_ = 0;
    std::optional<std::filesystem::path> replayFile_;
    int lastScore_ = 0;
    bool ignoreNextRelease_ = false;
    int signAlpha_ = 0;
    int signStep_ = 1;
    int signGathered_ = 0;
    int asideLevel_ = 0;
    int asideMode_ = 0;
    std::array<OClipButton*, kButtonCount> buttons_{};
    OClip* demoSign_ = nullptr;
    OClip* replaySign_ = nullptr;
    PlayerCard card_;
    std::optional<NextLevel> nextLevel_;
    AimControl aim_;
    AimSprites aimSprites_{*this};
    bool fineAim_ = false; // Shift is down
};

} // namespace pelloria
