#pragma once

#include "engine/OMainWindow.h"
#include "game/AMainWindow.h"
#include "game/AWndResult.h"
#include "game/AWndTop10.h"
#include "game/AWndVersusResult.h"
#include "persist/ProfileStore.h"
#include "screens/ANewPlayerWnd.h"
#include "screens/APickPlayerWnd.h"
#include "screens/AWndClear.h"
#include "screens/AWndExit.h"
#include "screens/AWndHelp.h"
#include "screens/AWndMenu.h"
#include "screens/AWndOptions.h"
#include "screens/AWndRest.h"

#include <functional>
#include <string>

namespace pelloria {

// Every dialog over the game screen, made once at start in the game's order
// and connected to the screen's buttons and to each other.
class GameDialogs {
public:
    struct Hooks {
        std::function<void()> startGame;        // the help opened at the first start closed
        std::function<void()> setNewPlayerFlag; // the next player starts a new game
    };

    GameDialogs(OMainWindow& window, AMainWindow& screen, ProfileStore& store, Hooks hooks);
    GameDialogs(const GameDialogs&) = delete;
    GameDialogs& operator=(const GameDialogs&) = delete;

    // The first sprite file that a dialog could not load, or empty.
    std::string MissingFile() const;

    void OpenHelp();
    // The result window of the game that just ended, opened over the screen.
    void OpenResults(bool sniper);
    AWndResult& ResultWindow(bool sniper) { return sniper ? result2_ : result_; }
    AWndVersusResult& VersusResultWindow() { return versusResult_; }

private:
    // Passes the question window's answer on to whoever asked.
    class Asker : public AQuestionAsker {
    public:
        explicit Asker(std::function<void(int question, int answer)> answer)
            : answer_(std::move(answer)) {}
        void OnAnswer(AWndRest&, int question, int answer) override { answer_(question, answer); }

    private:
        std::function<void(int, int)> answer_;
    };

    OEngine** Slot() { return &window_.Context().activeWindow; }
    void Open(OEngine& dialog) { dialog.Open(Slot()); }
    GameLink MakeGameLink();
    PlayerLinks MakePlayerLinks(Asker& asker);
    ResultLinks MakeResultLinks();
    void ConnectScreen();
    void LeaveWatching();

    OMainWindow& window_;
    AMainWindow& screen_;
    ProfileStore& store_;
    Hooks hooks_;
    bool openingResults_ = false;
    GameLink gameLink_;
    Asker screenAsker_;
    Asker pickAsker_;
    Asker newPlayerAsker_;
    // In the order the game makes them; the menu keeps the question window
    // (made after it) by reference only.
    AWndMenu menu_;
    ANewPlayerWnd newPlayer_;
    APickPlayerWnd pick_;
    AWndOptions options_;
    AWndHelp help_;
    AWndRest question_;
    AWndResult result_;
    AWndResult2 result2_;
    AWndVersusResult versusResult_;
    AWndTop10 top10_;
    AWndClear clear_;
    AWndExit exit_;
};

} // namespace pelloria
