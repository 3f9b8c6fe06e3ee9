#include "main/GameApp.h"

#include "game/SeedSource.h"
#include "persist/PuzzleChoice.h"
#include "platform/DesktopMotion.h"
#include "submission/ResultSubmission.h"

#include "engine/OMusicPlayer.h"
#include "engine/OSoundPlayer.h"
#include "main/ResourceLoader.h"
#include "platform/ExitSignals.h"
#include "platform/Translate.h"

#include <cstdio>
#include <cstdlib>

namespace pelloria {

namespace names = assetnames;

namespace {
constexpr int kLoadingFrameMs = 10;
constexpr const char* kLocaleFolder = "locale"; // in the pack
// The general pictures only dialogs show: their pixels are kept only while
// a dialog shows them.
constexpr std::array kDialogPanels{
    names::kMenuBackground,     names::kOptionsBackground,     names::kHelpBackground,
    names::kQuestionBackground, names::kResultBackground,      names::kSniperResultBackground,
    names::kTop10Background,    names::kPickPlayerBackground,  names::kNewPlayerBackground,
    names::kLevelsBackground,   names::kPuzzleResultBackground};

// The help keeps a picture of the screen under it: the demonstration's
// balls must have come onto the board by then, or the help stands over an
// empty one.
void SettleDemonstration(GameScreen& screen) {
    constexpr int kFrameMs = 10, kLongestMs = 5000;
    for (int ms = 0; ms < kLongestMs; ms += kFrameMs) {
        const std::optional<GameReport> game = screen.Report();
        if (!game || (!game->settling && game->viewIdle)) {
            return;
        }
        screen.Tick(kFrameMs);
    }
}

} // namespace

GameApp::GameApp(const RunOptions& run, std::filesystem::path saveRoot)
    : run_(run), saveRoot_(std::move(saveRoot)), store_(saveRoot_) {
    window_.onCreate = [this] { return OnCreate(); };
    window_.onDestroy = [this] { OnDestroy(); };
    window_.onActivate = [this] {
        if (store_.options.musicOn && !window_.headless) {
            OMusicPlayer::Instance().Resume();
        }
    };
}

GameApp::~GameApp() {
    SetGameSeedSupply(nullptr);
    // The screen's sprites may hold particles: the screen goes first.
    dialogs_.reset();
    screen_.reset();
    intro_.reset();
}

// A game played in the window starts from a seed the result server issued,
// once the player has sent a game there: nobody is sent anything unasked.
void GameApp::AskServerForSeeds() {
    if (run_.headless) {
        return;
    }
    seeds_ = std::make_unique<ServerSeeds>(ResultServerAddress());
    SetGameSeedSupply([this]() -> std::optional<GameSeed> {
        if (!store_.options.onlineSeeds) {
            return std::nullopt;
        }
        return seeds_->Take();
    });
    if (store_.options.onlineSeeds) {
        seeds_->Ask();
    }
}

bool GameApp::Create() {
    window_.headless = run_.headless;
    CatchExitSignals();
    return window_.Create("Pelloria", 800, 600);
}

int GameApp::Run() { return window_.Run(); }

// A headless run plays alike on every machine, whatever its desktop says.
bool GameApp::DesktopReducesMotion() { return !run_.headless && pelloria::DesktopReducesMotion(); }

bool GameApp::OnCreate() {
    // The player's language gives the words of every picture and window: it comes first.
    firstStart_ = !store_.LoadAtStart();
    SetLanguage(kLocaleFolder, store_.options.language);
    OSoundPlayer::Instance().SetDirectSound(true); // until the options say otherwise
    window_.Context().particles = &particles_;
    LoadTable(resources_.fonts, names::kFontFile);
    ShowIntro();
    RegisterMusic();
    LoadTable(resources_.particleBalls, names::kParticleFile);
    SmallBalls::Pictures pictures{};
    for (int id = 0; id < names::kBallColours; ++id) {
        pictures[id] = resources_.particleBalls[id].get();
    }
    particles_.SetPictures(pictures);
    LoadTable(resources_.balls, names::kBallFile);
    window_.SetCaption("Pelloria");
    LoadTable(resources_.skins, names::kSkinFile, true);
    LoadTable(resources_.skinShadows, names::kSkinShadowFile, true);
    resources_.backdrop = RequireClip(names::kBackdropFile);
    StepEveryTick(*resources_.backdrop);
    LoadTable(resources_.general, names::kGeneralFile, true, kDialogPanels);
    LoadTable(resources_.buttons, names::kButtonFile);
    LoadSounds();
    CreateWindows();
    LoadPlayers();
    store_.SetHooks(this); // from here on a change of player loads and saves that player's files
    ApplyRunOptions();
    ApplyOptions();
    AskServerForSeeds();
    for (const std::string& notice : notices) {
        Notice(notice);
    }
    intro_->SetLoaded();
    return true;
}

void GameApp::ShowIntro() {
    introLetters_ = RequireClip(names::FileName(names::kGeneralFile, names::kLargeLetters));
    intro_ =
        std::make_unique<AWndIntro>(&window_, RequireClip(names::kIntroFile), introLetters_.get());
    intro_->onEnd = [this] { StartGame(); };
    window_.SetFrameInterval(kLoadingFrameMs);
    intro_->Open(&window_.Context().activeWindow);
    window_.CentreOnScreen(AWndIntro::kSize, AWndIntro::kSize);
    window_.Invalidate();
}

void GameApp::CreateWindows() {
    screen_ = NewGameScreen(&window_, resources_, store_.options, store_.optionsTree, saveRoot_);
    // Every turn reaches the disk: a kill or a power cut loses at most the shot under way.
    screen_->onGameSaved = [this] { store_.SaveTurn(); };
    GameDialogs::Hooks hooks;
    hooks.startGame = [this] { StartGame(); };
    hooks.setNewPlayerFlag = [this] { screen_->newPlayer = true; };
    dialogs_ = std::make_unique<GameDialogs>(window_, *screen_, store_, std::move(hooks));
    if (const std::string missing = dialogs_->MissingFile(); !missing.empty()) {
        FailMissingFile(missing);
    }
    if (onScreenReady) {
        onScreenReady(*screen_);
    }
}

void GameApp::LoadPlayers() {
    // Only "keep game" brings the unfinished game of the last run back.
    screen_->savedGame = !firstStart_ && store_.options.autoSave;
}

void GameApp::ApplyRunOptions() {
    if (run_.player && *run_.player != store_.current.name) {
        bool known = false;
        for (const PlayerRecord& player : store_.players) {
            known = known || player.name == *run_.player;
        }
        if (!known) {
            store_.players.push_back(PlayerRecord{*run_.player, "", 0});
        }
        // The player's own options and game, not the previous player's; the
        // game itself begins after the intro.
        store_.SelectPlayer(*run_.player, true, true);
        // As at start: only options read with "keep game" on bring the game back.
        const bool read = store_.ReadOptions();
        firstStart_ = false;
        screen_->savedGame = read && store_.options.autoSave;
    }
    if (run_.mode) {
        store_.options.gameType = *run_.mode;
    }
    if (run_.level) {
        store_.options.level = *run_.level;
    }
    if (run_.puzzleLevel) {
        WritePuzzleChoice(store_.optionsTree, {kShippedPackFile, *run_.puzzleLevel - 1});
    }
    if (run_.speed) {
        store_.options.fastSpeed = *run_.speed;
    }
    if (scripted) {
        firstStart_ = false;
        screen_->savedGame = scriptResumes && screen_->savedGame;
    }
}

void GameApp::ApplyOptions() {
    const Options& options = store_.options;
    OSoundPlayer::Instance().SetDirectSound(options.directSound);
    OSoundPlayer::Instance().Enable(options.soundOn);
    if (options.soundVolume >= 0) {
        OSoundPlayer::Instance().SetVolume(VolumeToPlayerScale(options.soundVolume));
    }
    OMusicPlayer::Instance().SetVolume(VolumeToPlayerScale(options.musicVolume));
    RefreshPhoto();
}

void GameApp::RefreshPhoto() {
    if (!screen_) {
        return;
    }
    const std::string& photo = store_.current.photo;
    screen_->SetPlayer(store_.current.name,
                       photo.empty() ? std::filesystem::path()
                                     : std::filesystem::path(names::kPhotoFolder) / photo);
}

void GameApp::StartGame() {
    Options& options = store_.options;
    window_.SetFrameInterval(FrameIntervalMs(options.fastSpeed));
    if (options.musicOn && !window_.headless) {
        OMusicPlayer::Instance().SetVolume(VolumeToPlayerScale(options.musicVolume));
        OMusicPlayer::Instance().Play(OMusicPlayer::kRandomTrack);
    }
    if (intro_ && window_.Context().activeWindow == intro_.get()) {
        intro_->Close(0);
        intro_->DropPanels();                     // it never opens again
        window_.Context().activeWindow = nullptr; // nothing lies under the game screen
        window_.CentreOnScreen(800, 600);
        if (options.fullScreen && !window_.headless) {
            window_.EnterFullScreen();
        }
    }
    options.gameNumber = 0;
    if (window_.Context().activeWindow != screen_.get()) {
        screen_->Open(&window_.Context().activeWindow);
    }
    if (firstStart_ && window_.headless) {
        // Nobody reads the help headless, and the demonstration under it never ends.
        firstStart_ = false;
        std::fputs(Tr("pelloria: a first start without a script: a new game is set up and the "
                      "run ends; --clicks FILE plays it\n"),
                   stderr);
    }
    if (firstStart_) {
        // The rules first, over a game that plays itself.
        firstStart_ = false;
        screen_->StartDemo();
        SettleDemonstration(*screen_);
        dialogs_->OpenHelp(true);
        return;
    }
    // A scripted game starts afresh (its clicks were written for a new board),
    // unless it is to go on with the kept game.
    screen_->CreateGame(scripted && !scriptResumes ? GameScreen::GameStart::kFresh
                                                   : GameScreen::GameStart::kResumeIfSaved);
    if (run_.online && !window_.headless) {
        // Started for one online match: it takes the screen from the player's game at once.
        dialogs_->PlayOnline(*run_.online, *run_.match,
                             run_.statdump.value_or(std::filesystem::path{}));
    }
}

void GameApp::CreateGame(bool resume) {
    if (screen_) {
        screen_->CreateGame(resume ? GameScreen::GameStart::kResume
                                   : GameScreen::GameStart::kFresh);
    }
}

void GameApp::Notice(const std::string& text) { window_.Notice("Pelloria", text); }

void GameApp::EnableSound(bool on) { OSoundPlayer::Instance().Enable(on); }

void GameApp::SetSoundVolume(int volume) { OSoundPlayer::Instance().SetVolume(volume); }

void GameApp::OnDestroy() {
    if (screen_) {
        screen_->EndRun();
    }
    store_.SaveAtEnd();
}

} // namespace pelloria
