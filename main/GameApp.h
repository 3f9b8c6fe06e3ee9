#pragma once

#include "engine/OMainWindow.h"
#include "field/SmallBalls.h"
#include "game/GameResources.h"
#include "game/GameScreen.h"
#include "game/ServerSeeds.h"
#include "main/CommandLine.h"
#include "main/GameDialogs.h"
#include "persist/ProfileStore.h"
#include "screens/AWndIntro.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelloria {

// The whole program: the main window, the loaded resources, the game screen
// and its dialogs, the players and options. It loads everything at the
// window's creation, hands over from the intro to the game and saves at
// the end.
class GameApp : public StoreHooks {
public:
    // `saveRoot` holds save/.
    GameApp(const RunOptions& run, std::filesystem::path saveRoot);
    ~GameApp() override;

    // Creates the window; false when it could not be made.
    bool Create();
    // The frame loop until the window closes; the exit code.
    int Run();

    OMainWindow& Window() { return window_; }
    GameScreen* Screen() const { return screen_.get(); }
    GameDialogs* Dialogs() const { return dialogs_.get(); }
    ProfileStore& Store() { return store_; }
    // Told once the game screen exists, before the first frame.
    std::function<void(GameScreen&)> onScreenReady;
    // A scripted run plays a fresh game and asks nothing at the first start.
    bool scripted = false;
    // A script that goes on with the player's kept game instead
    // (PELLORIA_SCRIPT_RESUMES): how interrupted games are checked.
    bool scriptResumes = false;
    // Told to the player once the window is there.
    std::vector<std::string> notices;

    // StoreHooks.
    bool GameScreenExists() override { return screen_ != nullptr; }
    void CreateGame(bool resume) override;
    void RefreshPhoto() override;
    void EnableSound(bool on) override;
    void SetSoundVolume(int volume) override;
    bool ActualFullScreen(bool) override { return window_.IsFullScreen(); }
    bool DesktopReducesMotion() override;
    void Notice(const std::string& text) override;

private:
    bool OnCreate();
    void OnDestroy();
    void ShowIntro();
    void CreateWindows();
    void AskServerForSeeds();
    void LoadPlayers();
    void ApplyRunOptions();
    void ApplyOptions();
    void StartGame();

    RunOptions run_;
    std::filesystem::path saveRoot_;
    OMainWindow window_;
    ProfileStore store_;
    GameResources resources_;
    SmallBalls particles_;
    std::unique_ptr<OClip> introLetters_;
    std::unique_ptr<AWndIntro> intro_;
    std::unique_ptr<GameScreen> screen_;
    std::unique_ptr<GameDialogs> dialogs_;
    std::unique_ptr<ServerSeeds> seeds_; // in a window, once the player has reached the server
    bool firstStart_ = false;
};

} // namespace pelloria
