/*
 * Builds every dialog over the game screen and wires them together with callbacks. The screen
 * reaches the dialogs through the table in screen_.dialogs that ConnectScreen fills. The dialogs
 * reach the screen and the store through the GameLink, PlayerLinks and ResultLinks tables made
 * here. Answers from the shared question window travel back through one Asker per asker: the
 * screen, the player picker or the new-player window. Every dialog opens through Open, which
 * passes the main window's active-window slot. ConnectScreen must run before any code that wraps
 * screen_.dialogs.results and keeps the earlier value, or the wrapper would hold an empty
 * function.
 */
#include "main/GameDialogs.h"

#include "game/DailyGames.h"
#include "platform/Translate.h"
#include "submission/ResultSubmission.h"
#ifdef PELLORIA_ONLINE
#include "main/WindowOnline.h"
#endif

#include <ctime>

namespace pelloria {

// This relies on the header's declaration order. The references, hooks_, gameLink_ and the three
// Askers are set before any dialog, so each dialog receives a finished link table. The Askers are
// captured by reference in the player links, and they live as long as the dialogs because both are
// members.
GameDialogs::GameDialogs(OMainWindow& window, GameScreen& screen, ProfileStore& store, Hooks hooks)
    : window_(window), screen_(screen), store_(store), hooks_(std::move(hooks)),
      gameLink_(MakeGameLink()),
      screenAsker_([this](int, int answer) { screen_.OnRestartAnswer(answer); }),
      pickAsker_([this](int question, int answer) { pick_.OnAnswer(question, answer); }),
      newPlayerAsker_([this](int question, int answer) { newPlayer_.OnAnswer(question, answer); }),
      menu_(&window, store.options, gameLink_, question_),
      newPlayer_(&window, MakePlayerLinks(newPlayerAsker_)),
      pick_(&window, MakePlayerLinks(pickAsker_)), options_(&window, store.options, gameLink_),
      help_(&window), question_(&window), result_(&window, MakeResultLinks()),
      result2_(&window, MakeResultLinks()),
      puzzleResult_(&window, MakeResultLinks(), assetnames::kPuzzleResultBackground),
      versusResult_(&window, [this] { screen_.OnResultsClosed(); }),
      top10_(&window, MakeResultLinks()), clear_(&window, store), exit_(&window),
      levels_(&window, store.options, store.optionsTree, screen.GameFolder() / "levels", gameLink_),
      editor_(&window, store.optionsTree, screen.GameFolder() / "levels", gameLink_),
      archive_(&window, store.options) {
    menu_.openArchive = [this] { Open(archive_); };
    levels_.openEditor = [this] { Open(editor_); };
    // Closing the editor always returns to the level select, which is where openEditor started it.
    editor_.onClosed = [this] { Open(levels_); };
    editor_.testPlay = [this](const Level& level) { screen_.PlayTrial(level); };
    archive_.onChoose = [this](const DayDate& day) { menu_.ChooseDailyDay(day); };
    help_.onClosedAlone = [this] { GameLink::Run(hooks_.startGame); };
    pick_.SetNewPlayerWindow(&newPlayer_);
    // The top-10 window shows its table anew as the question closes, and
    // keeps the mode and level it showed: it is not opened again.
    clear_.onCleared = [] {};
    // Cancelling the new-player window goes back to the picker in the same active-window slot.
    newPlayer_.onCancel = [this](OEngine** slot) { pick_.Open(slot); };
    exit_.quit = [this] { screen_.CloseProgram(); };
    // The program's own messages are English, so "en" is put first, ahead of the languages found
    // under locale.
    std::vector<std::string> languages = AvailableLanguages("locale"); // the pack's catalogues
    languages.insert(languages.begin(), "en");
    options_.SetLanguages(std::move(languages));
    // This runs last, so the screen's buttons can only open dialogs that already exist.
    ConnectScreen();
}

// The dialogs are checked in the order they are made, so the earliest failing dialog's file is
// reported. The result is empty only when every dialog loaded its sprites.
std::string GameDialogs::MissingFile() const {
    for (const std::string* missing :
         {&menu_.MissingFile(), &newPlayer_.MissingFile(), &pick_.MissingFile(),
          &options_.MissingFile(), &help_.MissingFile(), &question_.MissingFile(),
          &result_.MissingFile(), &result2_.MissingFile(), &puzzleResult_.MissingFile(),
          &versusResult_.MissingFile(), &top10_.MissingFile(), &clear_.MissingFile(),
          &exit_.MissingFile(), &levels_.MissingFile(), &editor_.MissingFile(),
          &archive_.MissingFile()}) {
        if (!missing->empty()) {
            return *missing;
        }
    }
    return {};
}

GameLink GameDialogs::MakeGameLink() {
    GameLink link;
    link.gameUnderWay = [this] { return screen_.HasGameToLose(); };
    link.gameHasScore = [this] {
        const std::optional<GameReport> game = screen_.Report();
        // This is false while a demonstration is watched, when there is no game, or when the score
        // is still 0.
        return game && !screen_.Watching() && game->score != 0;
    };
    link.leaveDemonstration = [this] { screen_.StopWatching(); };
    // A new game and a restart do the same thing: both start a fresh game.
    link.newGame = [this] { screen_.CreateGame(GameScreen::GameStart::kFresh); };
    link.restartGame = [this] { screen_.CreateGame(GameScreen::GameStart::kFresh); };
    link.applySkins = [this] { screen_.ApplySkins(); };
    link.applySpeed = [this] { screen_.ApplyFrameInterval(); };
    link.quit = [this] { screen_.CloseProgram(); };
    link.levelSelect = [this] { Open(levels_); };
    // Options.versusWay chooses the match. Joining uses the typed code, creating asks for "new"
    // with the chosen player count, and any other way asks for "quick". Only creating passes
    // `players`; for example, creating with players 4 calls PlayOnline({}, "new", {}, 4), while a
    // quick match always passes 2.
    link.playOnline = [this](const std::string& code, int players) {
        const int way = store_.options.versusWay;
        PlayOnline({}, way == kVersusJoin ? code : (way == kVersusCreate ? "new" : "quick"), {},
                   way == kVersusCreate ? players : 2);
    };
    return link;
}

void GameDialogs::PlayOnline(const std::string& url, const std::string& match,
                             const std::filesystem::path& statdump, int players) {
    const Options& options = store_.options;
    // The server is the given url, else the player's own server, else the result server's address.
    const std::string server = !url.empty()                    ? url
                               : !options.versusServer.empty() ? options.versusServer
                                                               : ResultServerAddress();
    std::string problem;
#ifdef PELLORIA_ONLINE
    // On success the screen takes over the connection and no dialog is reopened.
    if (auto link = ConnectOnline(server, match, store_.current.name, statdump, problem, players,
                                  store_.PlayersPath().parent_path())) {
        screen_.PlayOnline(std::move(link));
        return;
    }
#else
    (void)statdump;
    (void)players;
    problem = Tr("This build of Pelloria has no online Versus.");
#endif
    // Every failed start shows the problem and then brings the menu back.
    window_.Notice("Pelloria", problem);
    Open(menu_);
}

// Back to the player's own game before the player changes, so that the
// level and mode set aside come back.
void GameDialogs::LeaveWatching() {
    // Outside a demonstration this does nothing, so the player's game is left as it is.
    if (screen_.Watching()) {
        screen_.StopWatching();
        screen_.CreateGame(GameScreen::GameStart::kResume);
    }
}

// Each player dialog gets its own asker, so the question window's answer goes back to the dialog
// that asked. The asker is captured by reference and must outlive the links.
PlayerLinks GameDialogs::MakePlayerLinks(Asker& asker) {
    PlayerLinks links;
    links.store = &store_;
    links.gameUnderWay = [this] { return screen_.HasGameToLose(); };
    links.leaveWatching = [this] { LeaveWatching(); };
    links.setNewPlayerFlag = [this] { GameLink::Run(hooks_.setNewPlayerFlag); };
    links.ask = [this, &asker](int question, const std::string& first, const std::string& second) {
        question_.Ask(&asker, question, first, second);
    };
    return links;
}

// Each result window gets its own copy. gameFolder is copied here, once, when the dialogs are
// made.
ResultLinks GameDialogs::MakeResultLinks() {
    ResultLinks links;
    links.store = &store_;
    links.startNewGame = [this] { screen_.OnResultsClosed(); };
    links.openClearDialog = [this](bool onlyMine, int category) {
        // The scope is set before opening, so the clear dialog shows which rows it will remove.
        clear_.SetScope(onlyMine, category);
        Open(clear_);
    };
    links.gameFolder = screen_.GameFolder();
    return links;
}

void GameDialogs::ConnectScreen() {
    GameScreen::Dialogs& dialogs = screen_.dialogs;
    dialogs.menu = [this] { Open(menu_); };
    dialogs.options = [this] { Open(options_); };
    dialogs.help = [this] { OpenHelp(); };
    dialogs.players = [this] { Open(pick_); };
    dialogs.top10 = [this] { Open(top10_); };
    // The restart question answers through screenAsker_, which passes the answer to
    // screen_.OnRestartAnswer.
    dialogs.askRestart = [this] { question_.Ask(&screenAsker_, AWndRest::kNewGame); };
    dialogs.askExit = [this] {
        // The note is worked out anew on each exit question, because the game's state changes
        // between questions.
        exit_.SetNote(ExitNote());
        Open(exit_);
    };
    dialogs.results = [this](bool sniper) { OpenResults(sniper); };
    dialogs.trialEnded = [this](bool cleared, const std::vector<CellPoint>& aims) {
        editor_.TrialEnded(cleared, aims);
        Open(editor_);
    };
}

// With auto-save on, the game always waits for the next start. Otherwise the game is lost only
// when a demonstration is playing or the game has had at least one shot. For example, no
// auto-save, 0 shots and no demonstration gives an empty note.
std::string GameDialogs::ExitNote() const {
    if (store_.options.autoSave) {
        return Tr("Your game waits for you at the next start.");
    }
    const std::optional<GameReport> game = screen_.Report();
    const bool underWay = screen_.Watching() || (game && game->shots > 0);
    return underWay ? Tr("The game in play will be lost.") : std::string();
}

void GameDialogs::OpenHelp(bool gamePlaysOn) {
    help_.CenterInMainWindow();
    help_.underPlays = gamePlaysOn;
    Open(help_);
}

void GameDialogs::OpenResults(bool sniper) {
    const std::optional<GameReport> game = screen_.Report();
    // With no game to report, the screen goes straight on as if the results were closed.
    if (!game) {
        screen_.OnResultsClosed();
        return;
    }
    // Opening ticks the screen once more, and its finished game asks again.
    if (openingResults_) {
        return;
    }
    openingResults_ = true;
    // A Versus match opens its own window and skips the daily bookkeeping.
    if (const std::optional<VersusResult> match = screen_.VersusOutcome()) {
        versusResult_.Open(Slot(), *match); // a match has no row in the top 10
        openingResults_ = false;
        return;
    }
    const FinishedGame finished{game->score, game->bonus, game->colours, game->guideUsed};
    // A value comes back only when the game counts as a daily game; only then is the turn saved.
    const auto daily = KeepDailyGame(store_.options.daily, game->seed, game->mode, game->score,
                                     std::time(nullptr));
    if (daily) {
        store_.SaveTurn();
    }
    // An empty note is set when the game is not daily, so the note of an earlier daily game does
    // not stay.
    ResultWindow(sniper).SetDailyNote(daily.value_or(std::string()));
    // In puzzle mode a sniper result uses the puzzle window, and otherwise sniper uses result2_.
    // Both calls pick the same window because nothing between them changes the game type.
    ResultWindow(sniper).Open(Slot(), finished);
    openingResults_ = false;
}

} // namespace pelloria
