#pragma once

#include "engine/OKillWindowButton.h"
#include "game/GameEnd.h"
#include "game/GameReport.h"
#include "game/LevelPack.h"
#include "game/ReplayRefusal.h"
#include "game/VersusResult.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelloria {

class ConfigTree;
class OnlineVersusLink;
class Field;
class Options;
struct GameResources;

// The game screen as the program around it sees it: it starts, resumes and
// watches games, opens the windows the program lends it, and tells what the
// game on it stands at; the game's classes stay inside the game's folder.
class GameScreen : public OKillWindowButton {
public:
    using OKillWindowButton::OKillWindowButton;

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
        // The editor's level was played: cleared by `aims`, or not.
        std::function<void(bool cleared, const std::vector<CellPoint>& aims)> trialEnded;
    };
    Dialogs dialogs;
    // Told whenever the game has saved its state into the options tree.
    std::function<void()> onGameSaved;
    // Told whenever a game object ends (replaced, next level, or the run closes).
    std::function<void(const GameReport& game, GameEnd how)> onGameEnded;
    // Set when the player's options were loaded or a game state was saved:
    // the next game resumes.
    bool savedGame = false;
    // Set when a player was just created: the next game starts afresh.
    bool newPlayer = false;

    // How a new game object begins.
    enum class GameStart {
        kFresh,         // a new game, whatever was saved
        kResumeIfSaved, // the interrupted game when there is one, else a new one
        kResume,        // the interrupted game
    };
    virtual void CreateGame(GameStart how) = 0;
    // A new Puzzle game of `level` (from the editor) in place of the chosen one.
    virtual void PlayTrial(const Level& level) = 0;
    // An online Versus match through `link` takes the screen: it waits for the other player,
    // plays, and gives the screen back to the player's own game when it ends or is left.
    virtual void PlayOnline(std::shared_ptr<OnlineVersusLink> link) = 0;
    virtual void StartDemo() = 0;
    virtual void StopWatching() = 0;
    // The player's replay of the mode, or the recording `file`; why not
    // when there is none to play.
    virtual ReplayRefusal
    StartReplay(const std::optional<std::filesystem::path>& file = std::nullopt) = 0;
    virtual bool Watching() const = 0;
    virtual bool HasGameToLose() const = 0;
    virtual void OnRestartAnswer(int answer) = 0;
    // The result window was confirmed or cancelled: a new game begins.
    virtual void OnResultsClosed() = 0;
    // At the end of the run: the game that is still on is quit.
    virtual void EndRun() = 0;
    // The frame interval the speed setting (or Arcade) calls for, now.
    virtual void ApplyFrameInterval() = 0;
    // The skins chosen in the options, on the balls of the game on the screen.
    virtual void ApplySkins() = 0;
    // The player whose name and photo the screen shows.
    virtual void SetPlayer(const std::string& name, const std::filesystem::path& photo) = 0;
    virtual Options& Settings() = 0;
    virtual void CloseProgram() = 0;
    // The folder that holds save/, where the recordings to send are found.
    virtual std::filesystem::path GameFolder() const = 0;

    // The game on the screen; nothing between two games.
    virtual std::optional<GameReport> Report() const = 0;
    // The board of the game on the screen, for a player that chooses shots
    // from outside; null between two games.
    virtual const Field* Board() const = 0;
    // How the Versus match on the screen ended; nothing for any other game.
    virtual std::optional<VersusResult> VersusOutcome() const = 0;
    // A click on the field would shoot now.
    virtual bool ReadyToShoot() const = 0;
    // Aims at `degrees` from straight up, as the keys would.
    virtual void AimAt(double degrees) = 0;
};

// The game screen, with its game, its buttons and its watching.
std::unique_ptr<GameScreen> NewGameScreen(OMainWindow* mainWindow, const GameResources& resources,
                                          Options& options, ConfigTree& savedGames,
                                          std::filesystem::path gameFolder);

} // namespace pelloria
