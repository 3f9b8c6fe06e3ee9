/*
 * Runs the game screen. The constructor places the backdrop, the buttons from kButtons and the
 * hidden watching signs. Every game is made through CreateGameAfter: it ends the game before,
 * picks the class in BuildGame, then resumes or starts the new game and refreshes the skill label
 * and the replay button. Clicks, keys and frames reach game_ only after the screen has taken its
 * own: the minimise button, pausing and resuming, and the step back from watching. A won level and
 * a left online match only set nextLevel_ or leaveOnline_, and Tick acts on them after the game's
 * frame.
 */
#include "game/AMainWindow.h"

#include "engine/EngineContext.h"
#include "engine/OMainWindow.h"
#include "engine/OMusicPlayer.h"
#include "engine/OSoundPlayer.h"
#include "engine/ParticleEffects.h"
#include "engine/TextWatch.h"
#include "field/ABall.h"
#include "field/FieldVisual.h"
#include "game/ClipTransparency.h"
#include "game/GameDemo.h"
#include "game/GameResources.h"
#include "game/GameVersusOnline.h"
#include "game/ModePlay.h"
#include "game/PlaybackGames.h"
#include "game/RecordingFormat.h"
#include "game/ReplayRecorder.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace pelloria {

namespace names = assetnames;

namespace {

// One depth shared by the player's card, both watching signs and the skill label, so SortByDepth
// keeps them together.
constexpr int kSignDepth = -10;
// The watching sign stands above the player's card, under the buttons.
constexpr int kCardCentreX = PlayerCard::kCentreX;
// The signs sit below the skill label, whose top is at kSkillY.
constexpr int kSignY = 338;
constexpr int kSkillY = 306; // under the buttons, over the watching sign
constexpr int kSkillFont = 2;
// Widest the skill label may be before FittedLabel falls back to plain text; TellShownText is told
// whether the label kept within it.
constexpr int kPanelWidth = 200;
constexpr int kBackdropDepth = 1000;

// One button's look and place: `file` indexes resources_.buttons, `burstId` becomes the button's
// id, and `shown` is its first visibility (Replay starts hidden until RefreshReplayButton finds a
// recording).
struct ButtonPlace {
    int file, x, y, burstId;
    bool shown;
};

// Indexed by AMainWindow::ButtonRole.
constexpr std::array<ButtonPlace, AMainWindow::kButtonCount> kButtons{{
    {names::kButtonNewGame, 577, 51, 13, true},
    {names::kButtonMenu, 649, 51, 17, true},
    {names::kButtonOptions, 706, 90, 15, true},
    {names::kButtonTop10, 705, 175, 13, true},
    {names::kButtonPlayers, 652, 236, 15, true},
    {names::kButtonDemo, 624, 166, 14, true},
    {names::kButtonReplay, 573, 136, 17, false},
    {names::kButtonHelp, 694, 24, 25, true},
    {names::kButtonFullScreen, 661, -1, 25, true},
    {names::kButtonMinimise, 727, 10, 25, true},
    {names::kButtonExit, 760, -1, 25, true},
}};

} // namespace

// resources_, options_ and savedGames_ are kept as references, so the objects passed in must
// outlive the screen.
AMainWindow::AMainWindow(OMainWindow* mainWindow, const GameResources& resources, Options& options,
                         ConfigTree& savedGames, std::filesystem::path gameFolder)
    : GameScreen(mainWindow, 0, 0, 800, 600), resources_(resources), options_(options),
      savedGames_(savedGames), gameFolder_(std::move(gameFolder)),
      card_(*this, pictures_, kSignDepth) {
    // The error_code overload reports a failure to make the save folder into `error`, which is
    // then ignored, so construction goes on.
    std::error_code error;
    std::filesystem::create_directories(gameFolder_ / "save", error);
    ambientBalls = false;
    backgroundColour = 0x55CFFD;
    drawMode = kDirtyRectangles;
    // With no backdrop in the resources, the background colour alone shows.
    if (resources_.backdrop) {
        auto backdrop = std::make_unique<OClip>(*resources_.backdrop);
        backdrop->z = kBackdropDepth;
        OEngine::AddSprite(std::move(backdrop));
    }
    AddButtons();
    AddSigns();
}

// The game is destroyed first, while card_, aim_, aimSprites_ and the other members declared after
// game_ still exist; left to member order, game_ would go after them.
AMainWindow::~AMainWindow() { game_.reset(); }

// A button whose picture is missing still gets its place, id and visibility. Its pointer is stored
// at its role so that OnButtonCommand and Button() can find it.
void AMainWindow::AddButtons() {
    for (int role = 0; role < kButtonCount; ++role) {
        const ButtonPlace& place = kButtons[role];
        auto button = std::make_unique<OClipButton>();
        if (const auto& source = resources_.buttons[place.file]) {
            button->CopyFrom(*source);
        }
        button->x = place.x;
        button->y = place.y;
        button->id = place.burstId;
        button->visible = place.shown;
        buttons_[role] = AddControl(std::move(button));
    }
}

// Each sign is centred on the card: a sign 120 wide gets x = kCardCentreX - 60. Both stay hidden
// until ShowSigns.
void AMainWindow::AddSigns() {
    for (auto [sprite, index] :
         {std::pair{&demoSign_, names::kDemoSign}, std::pair{&replaySign_, names::kReplaySign}}) {
        auto sign = pictures_.Picture(index);
        sign->x = kCardCentreX - sign->width / 2;
        sign->y = kSignY;
        sign->z = kSignDepth;
        sign->visible = false;
        *sprite = OEngine::AddSprite(std::move(sign));
    }
}

void AMainWindow::ShowSigns(bool demo, bool replay) {
    if (demoSign_) {
        SetVisible(demoSign_, demo);
    }
    if (replaySign_) {
        SetVisible(replaySign_, replay);
    }
}

// A watched game runs at the player's fastSpeed as it is; a played one goes through its mode's
// SpeedFor.
int AMainWindow::GameFrameInterval() const {
    const int speed = options_.fastSpeed;
    return FrameIntervalMs(watch_.Watching() ? speed : ModeOf(options_.gameType).SpeedFor(speed));
}

// Chosen in order: a pending online match, then the player's own mode when not watching, then a
// demonstration. For a replay, the next level reads on from levelBefore if CreateNextLevelPlayback
// gives one; otherwise a fresh recorder is opened on the replay mode's record and the player's
// name.
std::unique_ptr<Game> AMainWindow::BuildGame(Game* levelBefore) {
    if (pendingOnline_) {
        // exchange empties pendingOnline_, so only the next game built is the match.
        return std::make_unique<GameVersusOnline>(*this, std::exchange(pendingOnline_, nullptr));
    }
    if (!watch_.Watching()) {
        return PlayOf(options_.gameType).play(*this);
    }
    if (watch_.Demo()) {
        auto demo = std::make_unique<GameDemo>(*this);
        // While the demonstration thinks, the screen keeps moving.
        demo->SetScreenTick([this](int elapsedMs) { OKillWindowButton::Tick(elapsedMs); });
        return demo;
    }
    if (levelBefore) {
        if (auto next = CreateNextLevelPlayback(*this, *levelBefore)) {
            return next;
        }
    }
    auto replay = std::make_unique<ReplayRecorder>(gameFolder_);
    replay->SetFiles(std::string(ModeOf(watch_.ReplayMode()).recordName), card_.Name());
    if (watch_.ReplayFile()) {
        replay->PlayFile(*watch_.ReplayFile());
    }
    return CreatePlayback(*this, std::move(replay));
}

// No level before and zero score, bonus and level number.
void AMainWindow::CreateGame(GameStart how) { CreateGameAfter(nullptr, how, NextLevel{}); }

void AMainWindow::PlayTrial(const Level& level) {
    StopWatching();
    options_.gameType = kPuzzle;
    // Set only for this CreateGame, while the game is built and can take it through
    // TakeTrialLevel.
    trial_ = level;
    CreateGame(GameStart::kFresh);
    trial_.reset(); // a game of another mode leaves it
}

void AMainWindow::PlayOnline(std::shared_ptr<OnlineVersusLink> link) {
    // Run before StopWatching, because KeepForReturn saves only a game that is not watched;
    // afterwards a watched game in its settle state would be saved as the player's.
    KeepForReturn();
    StopWatching();
    pendingOnline_ = std::move(link);
    CreateGame(GameStart::kFresh);
}

void AMainWindow::CreateGameAfter(Game* levelBefore, GameStart how, const NextLevel& carried) {
    SetFrameInterval(GameFrameInterval());
    ApplySwitch(); // a new player's options may have brought it
    // lastScore_ keeps the replaced game's score for HasGameToLose while watching. The game is
    // reported through EndGame before it goes.
    if (game_) {
        lastScore_ = game_->Score();
        EndGame(GameEnd::kQuit);
    }
    // Any level waiting in nextLevel_ is dropped, so Tick cannot put it over the game built here.
    nextLevel_.reset();
    if (watch_.Demo()) {
        GameDemo::PrepareSettings(options_);
    }
    game_ = BuildGame(levelBefore);
    ShowSigns(watch_.Demo(), watch_.Replay());
    // kResumeIfSaved resumes only once MarkGameSaved has set savedGame; otherwise the game starts
    // afresh with the carried score, bonus and level number.
    const bool resume =
        how == GameStart::kResume || (how == GameStart::kResumeIfSaved && savedGame);
    if (resume) {
        game_->Resume();
    } else {
        game_->Start(false, carried.score, carried.bonus, carried.levelNumber);
    }
    game_->ApplySkins();
    ShowSkillLevel();
    RefreshReplayButton();
    Draw();
}

// The skill level of the game on the board (a replay's own, or the
// computer's strength in Versus; online, that the match is) stays on the
// panel: the banner goes.
void AMainWindow::ShowSkillLevel() {
    // The old label is removed first, so a game change never leaves two labels on the panel.
    if (skillLabel_) {
        RemoveSprite(skillLabel_);
        skillLabel_ = nullptr;
    }
    if (!game_) {
        return;
    }
    const std::string name = game_->LevelName();
    // A long name in the spaced letters gives way to plain text that fits.
    std::unique_ptr<OClip> label = FittedLabel(NewLabel(name, kSkillFont), name, kPanelWidth);
    TellShownText(name, label->width <= kPanelWidth, "skill level");
    label->x = kCardCentreX - label->width / 2;
    label->y = kSkillY;
    label->z = kSignDepth;
    skillLabel_ = OEngine::AddSprite(std::move(label));
}

void AMainWindow::Notice(const std::string& text) {
    Log("game", LogLevel::kWarning, text);
    MainWindow()->Notice("Pelloria", text);
}

void AMainWindow::EndGame(GameEnd how) {
    if (game_ && onGameEnded) {
        onGameEnded(*Report(), how);
    }
    game_.reset();
}

void AMainWindow::EndRun() {
    EndGame(GameEnd::kQuit);
    // The player's own mode and level are what is saved, not the watched game's.
    StopWatching();
}

// A game dealt but not yet saved (its first balls still loading) is kept
// before a demonstration or replay takes its place, or the player would come
// back to another board. One in play was saved as its turn began; a finished
// one must not be kept, or it would be decided again; nor a watched one.
void AMainWindow::KeepForReturn() {
    // Only the player's own game, and only in kSettle: a game in any other state is not saved
    // here.
    if (game_ && !watch_.Watching() && game_->State() == TurnState::kSettle) {
        game_->SaveState();
    }
}

void AMainWindow::StartDemo() {
    KeepForReturn();
    watch_.StartDemo();
    CreateGame(GameStart::kResumeIfSaved);
}

// The recorder looks for the current game's record, or Strategy's when there is no game. With no
// replay header, the refusal is returned and neither the game nor the watching state changes.
ReplayRefusal AMainWindow::StartReplay(const std::optional<std::filesystem::path>& file) {
    ReplayRecorder recorder(gameFolder_);
    recorder.SetFiles(std::string(game_ ? game_->RecordName() : ModeOf(kStrategy).recordName),
                      card_.Name());
    if (file) {
        recorder.PlayFile(*file);
    }
    const auto header = recorder.ReplayInfo();
    if (!header) {
        return recorder.WhyNoReplay();
    }
    KeepForReturn();
    watch_.StartReplay(header->mode, header->level, file);
    CreateGame(GameStart::kResumeIfSaved);
    return ReplayRefusal::kNone;
}

void AMainWindow::StopWatching() { watch_.Stop(); }

void AMainWindow::ReturnToOwnGame() {
    StopWatching();
    CreateGame(GameStart::kResume);
}

bool AMainWindow::HasGameToLose() const {
    if (watch_.Watching()) {
        // While watching, the player's game is off the board, so the score kept from the game last
        // replaced stands for it.
        return lastScore_ != 0;
    }
    return game_ && game_->Score() != 0;
}

void AMainWindow::OnRestartAnswer(int answer) {
    // Only answer 0 restarts; any other answer leaves the game as it is.
    if (answer != 0) {
        return;
    }
    StopWatching();
    CreateGame(GameStart::kFresh);
}

void AMainWindow::OnResultsClosed() {
    // After an online match, the player's own saved game comes back; any other game object is
    // restarted from a zero score.
    if (dynamic_cast<const GameVersusOnline*>(game_.get())) {
        CreateGame(GameStart::kResumeIfSaved); // the player's own game again
        return;
    }
    if (game_) {
        game_->Start(false, 0, 0, 0);
    }
}

bool AMainWindow::ReadyToShoot() const {
    return game_ && !game_->Paused() && game_->State() == TurnState::kReady &&
           game_->Board().View().State() == ViewState::kIdle;
}

void AMainWindow::StopFieldView() {
    if (game_) {
        game_->StopFieldView();
    }
}

void AMainWindow::ToggleFullScreen() {
    if (MainWindow()->IsFullScreen()) {
        MainWindow()->LeaveFullScreen();
        options_.fullScreen = false;
    } else {
        // The option records what EnterFullScreen returned, so a refused switch is not stored as
        // full screen.
        options_.fullScreen = MainWindow()->EnterFullScreen();
    }
}

void AMainWindow::MinimiseMainWindow() { MainWindow()->Show(false); }

void AMainWindow::CloseProgram() {
    MainWindow()->closing = true;
    MainWindow()->Close();
}

void AMainWindow::AskToExit() {
    // Asked with "keep game" ticked too: the question says what becomes of the game.
    if (game_ && dialogs.askExit) {
        StopFieldView();
        dialogs.askExit();
    } else {
        CloseProgram();
    }
}

void AMainWindow::OnButtonCommand(OClipControl* control) {
    // A control that is not among the buttons gives kButtonCount and falls to the default case.
    const auto role = std::find(buttons_.begin(), buttons_.end(), control) - buttons_.begin();
    auto open = [this](const std::function<void()>& dialog) {
        StopFieldView();
        if (dialog) {
            dialog();
        }
    };
    switch (role) {
    case kNewGame:
        // The restart question is asked only when a score would be lost and the dialog exists;
        // otherwise the new game starts at once.
        if (HasGameToLose() && dialogs.askRestart) {
            open(dialogs.askRestart);
        } else {
            StopWatching();
            CreateGame(GameStart::kFresh);
        }
        break;
    case kMenu:
        // The menu is opened over the player's own game, never over a watched one.
        if (watch_.Watching()) {
            ReturnToOwnGame();
        }
        ClearParticles();
        open(dialogs.menu);
        break;
    case kOptions: open(dialogs.options); break;
    case kTop10: open(dialogs.top10); break;
    case kPlayers: open(dialogs.players); break;
    case kHelp:
        ClearParticles();
        open(dialogs.help);
        break;
    case kDemo: StartDemo(); break;
    case kReplay:
        ShowSigns(false, true);
        StartReplay();
        break;
    case kFullScreen: ToggleFullScreen(); break;
    case kMinimise: MinimiseMainWindow(); break;
    case kExit: AskToExit(); break;
    default: break;
    }
}

void AMainWindow::OnKeyDown(int key, int modifiers) {
    if (key == kKeyShift) {
        // fineAim_ is handed to aim_.Tick on every frame.
        fineAim_ = true;
        return;
    }
    // A key bound to an action ends here if OnActionKey takes it; otherwise it falls through to
    // the game.
    const int action = options_.keys.ActionFor(key);
    if (action >= 0 && OnActionKey(action, modifiers)) {
        return;
    }
    if (IsPadCode(key)) {
        return; // an unbound button does nothing
    }
    if (game_) {
        // The game sees the key before F3 and F5 act.
        game_->OnKey(key, modifiers);
    }
    // The quick hide, on a key no player presses by chance (Enter presses
    // the button in focus, and is pressed without one too).
    if (key == kKeyF3) {
        MinimiseMainWindow();
        return;
    }
    if (key == kKeyF5) {
        ToggleFullScreen();
        return;
    }
    if (MainWindow()->closing) {
        return; // the program is on its way out
    }
    // Any key that gets this far resumes a paused own game, or ends watching and brings the
    // player's game back.
    if (!watch_.Watching()) {
        if (game_) {
            game_->SetPaused(false);
        }
    } else {
        ReturnToOwnGame();
    }
}

bool AMainWindow::InGameField(int x, int y) const { return game_ && game_->InField(x, y); }

OClipControl* AMainWindow::OnLButtonDown(int x, int y) {
    OClipButton* minimise = buttons_[kMinimise];
    // The minimise button is tested with coordinates relative to the screen, and before any pause
    // handling, so it works even on a paused board.
    if (minimise && minimise->visible && minimise->Inside(x - this->x, y - this->y)) {
        MinimiseMainWindow();
        return minimise;
    }
    // A click on the paused board only resumes: a shot the player never
    // aimed at the hidden board must not fly. Its release is swallowed too.
    if (game_ && game_->Paused()) {
        game_->SetPaused(false);
        if (InGameField(x, y)) {
            ignoreNextRelease_ = true;
            return nullptr;
        }
    }
    return OKillWindowButton::OnLButtonDown(x, y);
}

OClipControl* AMainWindow::OnLButtonUp(int x, int y) {
    // The swallowed release also clears mouseDown, so the base class does not treat the button as
    // still held.
    if (ignoreNextRelease_) {
        ignoreNextRelease_ = false;
        mouseDown = false;
        return nullptr;
    }
    // A release in this area opens the players dialog and then goes on to the buttons as usual.
    if (x > 620 && x < 750 && y > 400 && y < 540) {
        StopFieldView();
        if (dialogs.players) {
            dialogs.players();
        }
    }
    // The game gets the click only when no control took it.
    OClipControl* taken = OKillWindowButton::OnLButtonUp(x, y);
    if (taken || !game_) {
        return taken;
    }
    // The release that ends watching or a pause only shoots when it falls outside the field.
    if (watch_.Watching()) {
        ReturnToOwnGame();
        if (InGameField(x, y)) {
            return nullptr;
        }
    } else if (game_->Paused()) {
        game_->SetPaused(false);
        if (InGameField(x, y)) {
            return nullptr;
        }
    }
    // The guide is marked as used only when a shot can go and the click is inside the field.
    if (options_.aimGuide && ReadyToShoot() && InGameField(x, y)) {
        game_->MarkGuideUsed();
    }
    game_->OnClick(x, y);
    RefreshAim();
    return nullptr;
}

bool AMainWindow::ClockRuns() const {
    return game_ && !watch_.Watching() && ModeOf(options_.gameType).movesAlone;
}

// Only Arcade's rows and Versus's computer have a clock to stop; the other
// modes wait for the player anyway.
bool AMainWindow::OnRButtonUp(int, int) {
    // Returns true only when the right button toggled the pause; in modes without a running clock
    // the release is left to others.
    if (ClockRuns()) {
        game_->SetPaused(!game_->Paused());
        return true;
    }
    return false;
}

void AMainWindow::OnSpriteArrived(OClip* sprite) {
    if (game_) {
        game_->OnSpriteFinished(sprite);
    }
}

void AMainWindow::BlinkSign(int elapsedMs) {
    OClip* sign = watch_.Replay() ? replaySign_ : demoSign_;
    signGathered_ += elapsedMs;
    // The alpha moves every 25 ms or more, 10 steps a time. From 250 going up it reaches 260, is
    // clamped to 255 and turns down, so it sweeps between 0 and 255.
    if (!sign || signGathered_ <= 25) {
        return;
    }
    signGathered_ = 0;
    signAlpha_ += 10 * signStep_;
    if (signAlpha_ >= 255 || signAlpha_ <= 0) {
        signAlpha_ = std::clamp(signAlpha_, 0, 255);
        signStep_ = -signStep_;
    }
    SetClipTransparency(*sign, options_.reduceMotion ? 0 : signAlpha_); // steady when calm
}

void AMainWindow::Tick(int elapsedMs) {
    // A clock that runs while the player looks elsewhere would cost rows or
    // the match unseen; a watched game would play on to nobody.
    if (game_ && !MainWindow()->IsForeground() && (ClockRuns() || watch_.Watching())) {
        game_->SetPaused(true);
    }
    if (watch_.Watching()) {
        BlinkSign(elapsedMs);
    }
    if (ParticleEffects* particles = Context() ? Context()->particles : nullptr) {
        particles->calm = options_.reduceMotion;
    }
    SortByDepth();
    if (game_) {
        game_->OnFrame(elapsedMs);
    }
    aim_.Tick(elapsedMs, fineAim_);
    RefreshAim();
    OKillWindowButton::Tick(elapsedMs);
    // The next level replaces the game after its frame, never inside it.
    if (nextLevel_) {
        // The level is copied and cleared before CreateGameAfter, which needs the game_ moved out
        // so that it calls no EndGame; the level's end was reported just above as kLevel.
        const NextLevel next = *nextLevel_;
        nextLevel_.reset();
        if (game_ && onGameEnded) {
            onGameEnded(*Report(), GameEnd::kLevel);
        }
        // The level won stays until the next one is built: a replay reads on from it.
        std::unique_ptr<Game> levelBefore = std::move(game_);
        CreateGameAfter(levelBefore.get(), GameStart::kFresh, next);
        // levelBefore lives until GoOnFrom has read from it, and is destroyed at the end of this
        // block.
        if (game_ && levelBefore) {
            game_->GoOnFrom(*levelBefore);
        }
    }
    // exchange clears the flag, so the match is left only once.
    if (std::exchange(leaveOnline_, false)) {
        CreateGame(GameStart::kResumeIfSaved);
        if (dialogs.menu) {
            StopFieldView();
            dialogs.menu();
        }
    }
}

bool AMainWindow::IsBusy() const {
    // Watching blinks its sign; a level won waits to be replaced.
    return watch_.Watching() || nextLevel_ || aim_.Turning() || (game_ && game_->IsBusy()) ||
           OKillWindowButton::IsBusy();
}

int AMainWindow::NextDeadlineMs() const {
    // The earlier of the game's deadline and the screen's own.
    const int own = game_ ? game_->NextDeadlineMs() : kNoDeadline;
    return std::min(own, OKillWindowButton::NextDeadlineMs());
}

void AMainWindow::Open(OEngine** activeSlot) {
    card_.Show(card_.Name(), card_.Photo());
    // The frame interval and the switch are set again whenever the screen opens, since options may
    // have changed while it was closed.
    SetFrameInterval(GameFrameInterval());
    ApplySwitch();
    OKillWindowButton::Open(activeSlot);
}

// True only while a game's score digits are still landing.
bool AMainWindow::OnCovered() { return game_ && game_->ScoreDisplay().Land(); }

void AMainWindow::SetPlayer(const std::string& name, const std::filesystem::path& photo) {
    card_.Show(name, photo);
}

// --- The game's host -------------------------------------------------------

std::unique_ptr<OClip> AMainWindow::NewPicture(GamePicture picture) {
    return pictures_.NewPicture(picture);
}

std::unique_ptr<OClip> AMainWindow::NewLabel(const std::string& text, int font) {
    return pictures_.NewLabel(text, font);
}

const OClip* AMainWindow::BallPicture(int colourId) const {
    return pictures_.BallPicture(colourId);
}

void AMainWindow::ClearParticles() {
    if (ParticleEffects* particles = Context() ? Context()->particles : nullptr) {
        particles->ClearParticles();
    }
}

void AMainWindow::PlaySound(int number) { OSoundPlayer::Instance().Play(number, true); }

void AMainWindow::PauseMusic(bool paused) {
    // Unpausing resumes the music only when music is switched on.
    if (paused) {
        OMusicPlayer::Instance().Pause();
    } else if (options_.musicOn) {
        OMusicPlayer::Instance().Resume();
    }
}

void AMainWindow::SetFrameInterval(int milliseconds) {
    MainWindow()->SetFrameInterval(milliseconds);
}

void AMainWindow::RefreshReplayButton() {
    OClipButton* button = buttons_[kReplay];
    if (!button || !game_) {
        return;
    }
    ReplayRecorder recorder(gameFolder_);
    recorder.SetFiles(game_->RecordName(), card_.Name());
    // The Replay button shows only when a recording exists for this game's record name and the
    // current player.
    SetVisible(button, recorder.ReplayInfo().has_value());
}

void AMainWindow::OpenResults(bool sniper) {
    // With no results dialog, the results count as closed at once.
    if (dialogs.results) {
        dialogs.results(sniper);
    } else {
        OnResultsClosed();
    }
}

void AMainWindow::StartNextLevel(int score, int bonus, int levelNumber) {
    // Only recorded here; Tick replaces the game after the current frame.
    nextLevel_ = NextLevel{score, bonus, levelNumber};
}

} // namespace pelloria
