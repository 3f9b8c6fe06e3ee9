#pragma once

#include "engine/OMainWindow.h"
#include "game/GameScreen.h"
#include "persist/ProfileStore.h"
#include "screens/ANewPlayerWnd.h"
#include "screens/APickPlayerWnd.h"
#include "screens/AWndClear.h"
#include "screens/AWndDaily.h"
#include "screens/AWndEditor.h"
#include "screens/AWndExit.h"
#include "screens/AWndHelp.h"
#include "screens/AWndLevels.h"
#include "screens/AWndMenu.h"
#include "screens/AWndOptions.h"
#include "screens/AWndRest.h"
#include "screens/AWndResult.h"
#include "screens/AWndTop10.h"
#include "screens/AWndVersusResult.h"

#include <utility>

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

    GameDialogs(OMainWindow& window, GameScreen& screen, ProfileStore& store, Hooks hooks);
    GameDialogs(const GameDialogs&) = delete;
    GameDialogs& operator=(const GameDialogs&) = delete;

    // The first sprite file that a dialog could not load, or empty.
    std::string MissingFile() const;

    // Over a game that goes on playing (the first start's demonstration) or stopped.
    void OpenHelp(bool gamePlaysOn = false);
    AWndExit& ExitQuestion() { return exit_; }
    // The result window of the game that just ended, opened over the screen.
    void OpenResults(bool sniper);
    AWndResult& ResultWindow(bool sniper) {
        if (sniper && store_.options.gameType == kPuzzle) {
            return puzzleResult_;
        }
        return sniper ? static_cast<AWndResult&>(result2_) : result_;
    }
    AWndVersusResult& VersusResultWindow() { return versusResult_; }
    AWndLevels& LevelSelect() { return levels_; }
    AWndEditor& LevelEditor() { return editor_; }
    // An online Versus match through the server at `url` (empty: the player's own server, or
    // the result server's): `match` is "new" (a match of `players`), "quick" or a code. The menu
    // comes back, with why, when the address is none. The match's line goes to `statdump` too,
    // when not empty.
    void PlayOnline(const std::string& url, const std::string& match,
                    const std::filesystem::path& statdump = {}, int players = 2);

private:
    // What the exit question says becomes of the game in play.
    std::string ExitNote() const;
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
    GameScreen& screen_;
    ProfileStore& store_;
    Hooks hooks_;
    bool openingResults_ = false;
    GameLink gameLink_;
    Asker screenAsker_;
    Asker pickAsker_;
    Asker newPlayerAsker_;
    // A dialog that lets its panels go as soon as it is made (it loads them
    // when it opens): otherwise every dialog's panels would lie in memory
    // together until the last dialog is made.
    template <typename Dialog> struct Closed : Dialog {
        template <typename... Args>
        explicit Closed(Args&&... args) : Dialog(std::forward<Args>(args)...) {
            this->DropPanels();
        }
    };

    // In the order the game makes them; the menu keeps the question window
    // (made after it) by reference only.
    Closed<AWndMenu> menu_;
    Closed<ANewPlayerWnd> newPlayer_;
    Closed<APickPlayerWnd> pick_;
    Closed<AWndOptions> options_;
    Closed<AWndHelp> help_;
    Closed<AWndRest> question_;
    Closed<AWndResult> result_;
    Closed<AWndResult2> result2_;
    Closed<AWndResult2> puzzleResult_; // a cleared level: its shots
    Closed<AWndVersusResult> versusResult_;
    Closed<AWndTop10> top10_;
    Closed<AWndClear> clear_;
    Closed<AWndExit> exit_;
    Closed<AWndLevels> levels_;
    Closed<AWndEditor> editor_;
    Closed<AWndDaily> archive_;
};

} // namespace pelloria
