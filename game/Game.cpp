#include "game/Game.h"

#include "engine/EngineContext.h"
#include "engine/OClip.h"
#include "engine/ParticleEffects.h"
#include "engine/TextWatch.h"
#include "field/ABall.h"
#include "field/PlainBallPicture.h"
#include "game/GameHost.h"
#include "game/MissRule.h"
#include "game/ModePlay.h"
#include "game/SavedGameState.h"
#include "game/SeedSource.h"
#include "persist/ConfigTree.h"
#include "platform/GameRandom.h"
#include "platform/Translate.h"

#include <algorithm>
#include <cstdio>

namespace pelloria {

namespace {

constexpr int kLabelFont = 0;
constexpr int kBannerCentreX = 289, kBannerY = 420;
// Won or lost, said over the board while the celebration runs.
constexpr int kOutcomeY = 170, kHintGap = 12, kOutcomeDepth = -500, kHintFont = 2;
// The score stands in its tray at the bottom right.
constexpr int kScoreX = 590, kScoreY = 557;
constexpr int kCelebrationFrameMs = 10;
constexpr int kFinishDelayMs = 200;
constexpr int kLabelPatienceMs = 6000;
constexpr int kNextLevelDelayMs = 1500;
constexpr int kRemoveBallEveryMs = 250;
constexpr int kRocketEveryMs = 2000;
constexpr int kBurstEveryMs = 4000;
constexpr int kRocketDepth = -1000;
constexpr int kRocketSequence = 3;
constexpr double kRocketSpeed = 5.0;
constexpr int kSequenceDelayMs = 20;
constexpr int kSoundShot = 4;
constexpr int kSoundColourRemoved = 3;
constexpr int kSoundGameOver = 6;
constexpr int kSoundMiss = 8;

int InRange(int value, int low, int high, int fallback) {
    return value < low || value > high ? fallback : value;
}

} // namespace

Game::Game(GameHost& host)
    : GameAll(host), score_(Rules().score),
      scoreDisplay_(host, host.Watching() ? -100 : kScoreX, host.Watching() ? -100 : kScoreY, -1),
      field_(&link_,
             [&host](Field& field) {
                 return std::make_unique<ShownView>(
                     field, std::make_unique<FieldVisual>(field, host.Screen()));
             }),
      levelLabels_(host) {
    Reset();
}

Game::~Game() {
    RemoveSprite(launcher_);
    RemoveSprite(waiting_);
    RemoveSprites(rockets_);
    RemoveSprites(fallingBlackBalls_); // they would report to a game that is gone
    HideOutcome();
}

void Game::ShowOutcome(bool won) {
    HideOutcome();
    auto banner = host_.NewPicture(won ? GamePicture::kYouWinBanner : GamePicture::kGameOverBanner);
    banner->x = kBannerCentreX - banner->width / 2;
    banner->y = kOutcomeY;
    banner->z = kOutcomeDepth;
    const std::string hintText = Tr("click to continue");
    auto hint = host_.NewLabel(hintText, kHintFont);
    hint->x = kBannerCentreX - hint->width / 2;
    TellShownText(hintText, hint->x >= kFieldLeft && hint->x + hint->width <= kFieldRight,
                  "outcome over the board");
    hint->y = kOutcomeY + banner->height + kHintGap;
    hint->z = kOutcomeDepth;
    outcomeBanner_ = host_.AddSprite(std::move(banner));
    outcomeHint_ = host_.AddSprite(std::move(hint));
    host_.SortByDepth();
}

void Game::HideOutcome() {
    RemoveSprite(outcomeBanner_);
    RemoveSprite(outcomeHint_);
}

int Game::Mode() const {
    return keptMode_ >= 0 ? keptMode_ : InRange(host_.Settings().gameType, 0, kModeCount - 1, 0);
}

void Game::KeepMode(int mode) {
    keptMode_ = InRange(mode, 0, kModeCount - 1, 0);
    score_ = ScoreRule(Rules().score);
    NameRecordings();
}

int Game::Level() const { return InRange(host_.Settings().level, 0, kSkillLevels - 1, 0); }
OClip* Game::AddModeTitle(int z, GamePicture picture) {
    std::unique_ptr<OClip> title = host_.NewPicture(picture);
    title->x = 398;
    title->y = 537;
    title->z = z;
    OClip* added = host_.AddSprite(std::move(title));
    host_.SortByDepth();
    return added;
}

int Game::SpeedIndex() const { return std::clamp(host_.Settings().fastSpeed, 0, 8); }

int Game::SlotColourId(int slot) const { return colours_.ColourOf(slot); }

int Game::FieldLink::LauncherColourId() const {
    return game_.launcher_ ? game_.launcher_->colour : 0;
}

ViewSettings Game::FieldLink::Settings() const {
    const Options& options = game_.host_.Settings();
    // Calm motion keeps the board from shaking; the springs decide nothing of play.
    return {options.fastSpeed, options.vibrationOn && !options.reduceMotion,
            options.vibrationVolume, game_.Mode(), game_.host_.Watching()};
}

const OClip* Game::FieldLink::BallPicture(int slot) const {
    // Slot 7 is the sparkle ball, which no colour slot holds.
    const int colourId = slot == kColourSlots ? slot : game_.SlotColourId(slot);
    return &game_.BallPicture(colourId);
}

void Game::FieldLink::BlackBallFalls(ABall* ball) {
    game_.fallingBlackBalls_.push_back(ball);
    ++game_.ballsInMotion_;
}

const OClip& Game::BallPicture(int colourId) const {
    const OClip* picture = host_.BallPicture(colourId);
    if (picture && (picture->HasFrames() || !picture->SubClips().empty())) {
        return *picture;
    }
    return PlainBallPicture(colourId);
}

void Game::Reset() {
    startDelay_ = labelWait_ = nextLevelTimer_ = 0;
    celebrationGate_ = rocketTimer_ = burstTimer_ = 0;
    RemoveSprites(fallingBlackBalls_);
    ballsInMotion_ = 0;
    RemoveSprites(rockets_);
    blackBallBonus_ = 0;
    shotsFired_ = ballsBurst_ = ballsFallen_ = rowsPushed_ = 0;
    waitingLost_ = false;
    RemoveSprite(launcher_);
    RemoveSprite(waiting_);
    HideOutcome();

    colours_.Reset(ColoursAtStart());
    missesAllowed_ = StartingMisses(Level());
    missesLeft_ = missesAllowed_;
}

void Game::Start(bool restoring, int score, int oldBonus, int levelNumber) {
    if (EngineContext* context = host_.Screen().Context(); context && context->particles) {
        context->particles->ClearParticles();
    }
    host_.SetFrameInterval(FrameIntervalMs(SpeedIndex()));
    RemoveSprites(rockets_);
    levelNumber_ = levelNumber;
    guideUsed_ = false; // a level after the first takes its mark from the one before
    // Set, not added: a game started again on the same object must not
    // carry the bonus of the game that came before.
    oldBonus_ = oldBonus;
    host_.RefreshReplayButton();
    Reset();

    levelLabels_.Clear();
    if (IsMarathon()) {
        state_ = TurnState::kLabelWait;
        levelLabels_.Add(200, 360, Format(Tr("Level %d"), levelNumber_ + 1), kLabelFont, 1000);
    } else {
        state_ = TurnState::kSettle;
    }
    bannerLabels_.Clear();
    if (!host_.Watching()) {
        // Over the empty lower part of the board, clear of the panel beside it.
        bannerLabels_.AddCentred(kBannerCentreX, kBannerY, StartBanner(), kLabelFont, 500);
    }
    score_.Reset();
    score_.Add(score);
    scoreDisplay_.Reset();
    scoreDisplay_.Show(score_.Value());
    DealBoard(restoring);
}

int Game::ColoursAtStart() const { return StartColours(Level()); }

std::string Game::StartBanner() const { return SkillLevelName(Level()); }

std::string Game::LevelName() const { return SkillLevelName(Level()); }

bool Game::NewGameNeeded() {
    return InRange(host_.Settings().gameNumber, 0, 6, 0) == 0 && host_.Settings().newGameNeeded;
}

void Game::Resume() {
    // Both flags are read, so that a new player's flag never outlives this call.
    const bool newPlayer = host_.TakeNewPlayerFlag();
    if (newPlayer || NewGameNeeded()) {
        Start(false, 0, 0, 0);
        return;
    }
    // Whatever the tree holds, the game goes on: restored when the state
    // fits, else as a new board (with the score when only the board is
    // missing). A damaged state must not keep the player from playing.
    const SavedGameRead read = ReadSavedGameState(host_.SavedGames(), RecordName(), Level());
    const SavedGameState& saved = read.state;
    switch (read.outcome) {
    case SavedGameOutcome::kRestore: RestoreState(saved); break;
    case SavedGameOutcome::kScoreOnly: RestoreScoreOnly(saved); break;
    case SavedGameOutcome::kStartAfresh: Start(false, 0, 0, 0); break;
    case SavedGameOutcome::kNewer: PlayBesideNewerGame(); break;
    }
}

// The kept game stays for the version that wrote it: this game is played
// without being kept or recorded, until the player starts a new one.
void Game::PlayBesideNewerGame() {
    keepsNewerGame_ = true;
    recorder_.StopWriting();
    host_.Notice(Tr("Your kept game was saved by a newer version of Pelloria and cannot be "
                    "resumed here. It stays as it is for that version; the game you play now "
                    "is not kept. Starting a new game replaces it."));
    Start(false, 0, 0, 0);
}

void Game::GoOnFrom(Game& levelBefore) {
    if (levelBefore.GuideUsed()) {
        MarkGuideUsed();
    }
    if (levelBefore.Recorder().Partial()) {
        recorder_.MarkPartial();
    }
}

// The board is gone, so a new one is dealt under the kept score: the new
// recording starts from no score, so it never leads to this game and is
// never offered as a replay nor sent to be checked (nor on later levels).
void Game::RestoreScoreOnly(const SavedGameState& saved) {
    Start(false, saved.score, saved.oldBonus, saved.levelNumber);
    if (saved.score != 0 || saved.oldBonus != 0 || saved.levelNumber != 0) {
        recorder_.MarkPartial();
    }
}

void Game::RestoreState(const SavedGameState& saved) {
    Start(true, saved.score, saved.oldBonus, saved.levelNumber);
    recorder_.ContinueRecording(Level(), Mode(),
                                {saved.recordLength, saved.recordChecksum, saved.recordPartial});
    guideUsed_ = saved.guideUsed;
    if (saved.colourStream) {
        ColourSrand(*saved.colourStream);
    } else if (recorder_.Seed() != GameSeed{}) {
        // A seeded recording whose colours can no longer follow its seed.
        recorder_.MarkPartial();
    }
    colours_.SetCount(saved.colourCount);
    // Only the slots in play: those beyond keep their own colour, which
    // the next ball's choice by colour id relies on.
    const std::size_t listed =
        std::min<std::size_t>(saved.colourIds.size(), std::max(saved.colourCount, 0));
    for (std::size_t slot = 0; slot < listed; ++slot) {
        colours_.SetColour(static_cast<int>(slot), saved.colourIds[slot]);
    }
    missesAllowed_ = saved.maxLeft;
    missesLeft_ = saved.left;
    if (saved.launcherSlot && *saved.launcherSlot != kNoLauncherBall) {
        LoadLauncher(*saved.launcherSlot);
        if (saved.waitingSlot) {
            LoadWaiting(*saved.waitingSlot);
        }
    }
    if (!field_.LoadCells(host_.SavedGames())) {
        Start(false, 0, 0, 0); // no board was saved beside the state
        return;
    }
    if (launcher_) {
        state_ = waiting_ ? TurnState::kReady : TurnState::kLoading;
    }
    // Without balls the state was saved before the turn began: the game
    // goes on from there (the level label, then the first balls).
}

SavedGameState Game::StateToSave() const {
    SavedGameState state;
    state.maxLeft = missesAllowed_;
    state.left = missesLeft_;
    state.score = Score();
    state.oldBonus = oldBonus_;
    state.colourCount = colours_.Count();
    state.levelNumber = levelNumber_;
    state.colourIds = colours_.InPlay();
    if (launcher_) {
        state.launcherSlot = colours_.LowestSlotOf(launcher_->colour);
        if (waiting_) {
            state.waitingSlot = colours_.LowestSlotOf(waiting_->colour);
        }
    } else {
        state.launcherSlot = kNoLauncherBall;
    }
    const ReplayRecorder::Mark mark = recorder_.RecordedMark();
    state.recordLength = mark.length;
    state.recordChecksum = mark.checksum;
    state.recordPartial = mark.partial;
    state.guideUsed = guideUsed_;
    state.colourStream = ColourRandState();
    return state;
}

void Game::SaveState() {
    if (host_.Watching() || keepsNewerGame_) {
        return;
    }
    if (InRange(host_.Settings().gameNumber, 0, 6, 0) == 0) {
        host_.Settings().newGameNeeded = 0;
    }
    ConfigTree& tree = host_.SavedGames();
    WriteSavedGameState(tree, RecordName(), StateToSave());
    field_.SaveCells(tree);
    host_.MarkGameSaved();
    // The recording ends where the state was saved, so a resume goes on
    // from the same point.
    recorder_.Flush();
}

void Game::OnFrame(int elapsedMs) {
    levelLabels_.Advance(elapsedMs);
    bannerLabels_.Advance(elapsedMs);
    BlinkPauseSign(elapsedMs);
    if (!Paused()) {
        field_.Update(elapsedMs);
        if (!RunState(elapsedMs)) {
            return; // the next level has taken this game's place
        }
    }
    // A pause stops Arcade's clock, but not for free: where the mode says so
    // it runs the celebration and costs the waiting ball. Players know it so,
    // and the recordings of paused games note where it was lost.
    if (state_ == TurnState::kCelebration || (Paused() && PauseCostsWaitingBall())) {
        Celebrate(elapsedMs);
    }
}

bool Game::IsBusy() const {
    // A paused game stands still but for its timers.
    const bool playing = !Paused() && (state_ != TurnState::kReady || field_.View().IsBusy());
    return playing || levelLabels_.IsFading() || bannerLabels_.IsFading();
}

int Game::NextDeadlineMs() const {
    int deadline = std::min(levelLabels_.NextDeadlineMs(), bannerLabels_.NextDeadlineMs());
    if (Paused()) {
        deadline = std::min(deadline, BlinkDeadlineMs());
        if (PauseCostsWaitingBall()) {
            deadline = std::min(deadline, DeadlineAfter(celebrationGate_, kRemoveBallEveryMs));
        }
    }
    return deadline;
}

bool Game::RunState(int elapsedMs) {
    const bool viewIdle = field_.View().State() == ViewState::kIdle;
    switch (state_) {
    case TurnState::kFinished:
        startDelay_ += elapsedMs;
        if (startDelay_ > kFinishDelayMs) {
            OnGameFinished();
        }
        break;
    case TurnState::kSettle:
        if (viewIdle) {
            OnFieldSettled();
        }
        break;
    case TurnState::kLoading:
        AtWaitingCheck(WaitingCheck::kLoading);
        if (!waiting_ || waiting_->lifetime == 0) {
            LoadWaiting(-1);
        }
        if (launcher_ && waiting_ && InPlace(*launcher_) && InPlace(*waiting_)) {
            SaveState();
            recorder_.Flush(); // also when the mode saves nothing
            state_ = TurnState::kReady;
        }
        break;
    case TurnState::kReady: ReadyFrame(elapsedMs); break;
    case TurnState::kFlying: break;
    case TurnState::kWon:
    case TurnState::kLost: EndOfBoard(); break;
    case TurnState::kCheck:
        if (viewIdle) {
            bool won = false;
            if (field_.EndTest(won)) {
                SetNewGameNeeded();
                state_ = won ? TurnState::kWon : TurnState::kLost;
            } else {
                state_ = TurnState::kReady;
            }
        }
        break;
    case TurnState::kLabelWait:
        SaveState();
        if (!levelLabels_.IsEmpty()) {
            labelWait_ += elapsedMs;
            if (labelWait_ > kLabelPatienceMs) {
                levelLabels_.FinishAll();
            }
        } else {
            state_ = TurnState::kSettle;
        }
        break;
    case TurnState::kCelebration: break;
    case TurnState::kNextLevel:
        nextLevelTimer_ += elapsedMs;
        if (nextLevelTimer_ > kNextLevelDelayMs) {
            recorder_.Flush(); // the next level goes on with this recording
            host_.StartNextLevel(Score(), Bonus(), levelNumber_ + 1);
            return false;
        }
        break;
    }
    return true;
}

void Game::EndOfBoard() {
    if (ballsInMotion_ > 0) {
        return; // black balls still falling
    }
    if (Won() && IsMarathon()) {
        state_ = TurnState::kNextLevel;
        nextLevelTimer_ = 0;
        return;
    }
    if (field_.View().State() != ViewState::kIdle) {
        return;
    }
    host_.PlaySound(kSoundGameOver);
    ShowOutcome(Won());
    state_ = TurnState::kCelebration;
    host_.SetFrameInterval(kCelebrationFrameMs);
    celebrationGate_ = rocketTimer_ = burstTimer_ = 0;
}

void Game::MarkGuideUsed() {
    if (host_.Watching()) {
        return;
    }
    guideUsed_ = true;
    recorder_.MarkGuideUsed();
}

void Game::Shoot(int x, int y) {
    if (state_ == TurnState::kCelebration) {
        HideOutcome();
        state_ = TurnState::kFinished;
        return;
    }
    if (state_ == TurnState::kLabelWait || !levelLabels_.IsEmpty()) {
        levelLabels_.FinishAll();
        return;
    }
    if (state_ != TurnState::kReady || field_.View().State() != ViewState::kIdle ||
        !InField(x, y) || !launcher_) {
        return;
    }
    ShotPlan plan = field_.PlanLauncherShot(x, y);
    field_.targetCell = plan.cell;
    launcher_->path = std::move(plan.path);
    state_ = TurnState::kFlying;
    host_.PlaySound(kSoundShot);
    score_.AddShot();
    if (Rules().CountsShots()) {
        scoreDisplay_.Show(score_.Value());
    }
}

void Game::OnSpriteFinished(OClip* sprite) {
    if (!sprite) {
        return;
    }
    if (auto it = std::find(fallingBlackBalls_.begin(), fallingBlackBalls_.end(), sprite);
        it != fallingBlackBalls_.end()) {
        fallingBlackBalls_.erase(it);
        --ballsInMotion_;
    }
    if (auto it = std::find(rockets_.begin(), rockets_.end(), sprite); it != rockets_.end()) {
        Explode(**it, (*it)->colour);
        sprite->lifetime = 0; // its screen lets it go
        rockets_.erase(it);
    }
    if (sprite == launcher_) {
        const int cell = field_.targetCell;
        field_.Attach(cell, launcher_->colour, launcher_);
        launcher_ = nullptr; // the board owns it now
        if (!field_.BurstFrom(cell, 3)) {
            host_.PlaySound(kSoundMiss);
            AfterShot(false);
            field_.FillPushedRows();
        }
        state_ = TurnState::kSettle;
    }
}

void Game::OnFieldSettled() {
    bool won = false;
    if (BoardEnded(won)) {
        SetNewGameNeeded();
        state_ = won ? TurnState::kWon : TurnState::kLost;
        return;
    }
    state_ = TurnState::kLoading;
    AtWaitingCheck(WaitingCheck::kSettled);
    const int colour = waiting_ ? waiting_->colour : -1;
    RemoveSprite(waiting_);
    LoadLauncher(colour);
}

void Game::OnGameFinished() {
    // A game without a score has no row to offer: the next one starts at once.
    if (Score() != 0 && !host_.Watching()) {
        StopFieldView();
        host_.OpenResults(Rules().CountsShots());
    } else {
        Start(false, 0, 0, 0);
    }
}

void Game::SetNewGameNeeded() {
    // A watched game that ends is not the player's: theirs comes back after it.
    if (!host_.Watching() && !keepsNewerGame_ &&
        InRange(host_.Settings().gameNumber, 0, 6, 0) == 0) {
        host_.Settings().newGameNeeded = 1;
    }
}

int Game::Bonus() {
    if (IsMarathon()) {
        return blackBallBonus_ + oldBonus_;
    }
    return ColourBonus(ColoursRemoved()) + oldBonus_;
}

// Easy Ride starts with four colours: the two it never had are not removed ones.
int Game::ColoursRemoved() { return pelloria::ColoursRemoved(Level(), colours_.Count()); }

// The one draw a recording stores, from the colours' own stream: the seed in
// the recording's header decides every colour, whatever else draws numbers.
int Game::RandomColour(int n) { return n == 0 ? 0 : ColourRand() % n; }

void Game::StartSeededRecording() {
    // A watched game records nothing: it leaves the offered and issued seeds to the player's.
    const GameSeed seed = host_.Watching() ? OfflineGameSeed() : TakeGameSeed();
    ColourSrand(seed.seed);
    recorder_.StartRecording(Level(), Mode(), seed);
}

void Game::AfterShot(bool) { PruneColours(); }

void Game::PruneColours() {
    AtWaitingCheck(WaitingCheck::kPrune);
    std::vector<int> present;
    if (field_.ColoursPresent(present) >= colours_.Count() || !waiting_) {
        return;
    }
    if (colours_.Prune(present, waiting_->colour)) {
        // Twice on purpose: once as the colour goes and again as its rows
        // come down, which is how the game has always sounded.
        host_.PlaySound(kSoundColourRemoved);
        AddRows();
        host_.PlaySound(kSoundColourRemoved);
    }
}

void Game::AddRows() { PushRows(RowsForColours(Level(), colours_.Count())); }

void Game::PushRows(int rows) {
    rowsPushed_ += rows;
    field_.PushRowsDown(rows);
}

bool Game::InPlace(const ABall& ball) {
    return ball.state == ABall::kResting && ball.currentFrame == ABall::kFullFrame;
}

ABall* Game::NewBall(int slot, double x, double y, int ballDelayMs) {
    const int colourId = SlotColourId(slot);
    auto ball = std::make_unique<ABall>(BallPicture(colourId), colourId);
    ball->x = x;
    ball->y = y;
    ball->z = kBallDepth;
    ball->screen = &host_.Screen();
    if (ballDelayMs > 0) {
        ball->StartAppearing(kSequenceDelayMs);
        ball->frameDelay = ballDelayMs;
    }
    ball->visible = !Paused();
    ABall* added = host_.AddSprite(std::move(ball));
    host_.SortByDepth();
    return added;
}

void Game::TakeBoard(const std::vector<int>& cells, int missesLeft, int missesAllowed) {
    if (cells.size() != static_cast<std::size_t>(kCells)) {
        return;
    }
    missesLeft_ = missesLeft;
    missesAllowed_ = missesAllowed;
    if (cells == field_.Cells()) {
        return;
    }
    field_.View().ResetView(true);
    field_.Cells() = cells;
    for (int cell = 0; cell < kCells; ++cell) {
        const int colour = cells[static_cast<std::size_t>(cell)];
        if (colour != kEmpty) {
            field_.View().CreateSprite(cell, colours_.LowestSlotOf(colour));
        }
    }
}

void Game::LoadLauncher(int slot) {
    // Counted per ball loaded, not per ball fired: the statistics lines count so.
    ++shotsFired_;
    RemoveSprite(launcher_);
    const int chosen = slot == -1 ? RandomColour(colours_.Count()) : slot;
    launcher_ = NewBall(chosen, kLauncherX, kLauncherY, 50 / (SpeedIndex() + 1));
}

void Game::LoadWaiting(int slot) {
    RemoveSprite(waiting_);
    const int chosen = slot == -1 ? RandomColour(colours_.Count()) : slot;
    waiting_ = NewBall(chosen, kWaitingX, kWaitingY, kSequenceDelayMs);
}

int Game::Decoration() const {
    EngineContext* context = host_.Screen().Context();
    return context ? context->DecorationRandom() : 0;
}

void Game::Explode(int x, int y, int colourId) {
    EngineContext* context = host_.Screen().Context();
    if (context && context->particles) {
        context->particles->Explode(&host_.Screen(), x, y, colourId, kFireworkParticles,
                                    kExplosionTransparency, 0, 0);
    }
}

void Game::Explode(const OClip& ball, int colourId) {
    Explode(static_cast<int>(ball.x), static_cast<int>(ball.y), colourId);
}

void Game::Celebrate(int elapsedMs) {
    celebrationGate_ += elapsedMs;
    rocketTimer_ += elapsedMs;
    burstTimer_ += elapsedMs;
    // A watched game keeps its ball through a pause: it loses it where the
    // recording says the recorded game did.
    if (state_ == TurnState::kCelebration || !host_.Watching()) {
        LoseWaitingBall();
    }
    if (celebrationGate_ <= kRemoveBallEveryMs) {
        return;
    }
    celebrationGate_ = 0;
    if (!Paused() && field_.RemoveRandomBall()) {
        return;
    }
    if (rocketTimer_ > kRocketEveryMs) {
        rocketTimer_ = 0;
        LaunchRocket();
    }
    if (burstTimer_ > kBurstEveryMs) {
        burstTimer_ = 0;
        const int colour = Decoration() % 6;
        const CellPoint at = field_.CellPosition(Decoration() % kCells);
        Explode(at.x, at.y, colour);
    }
}

void Game::LoseWaitingBall() {
    if (waiting_) {
        Explode(*waiting_, waiting_->colour);
        RemoveSprite(waiting_);
        waitingLost_ = state_ != TurnState::kCelebration;
    }
}

void Game::LaunchRocket() {
    ABall* rocket = NewBall(Decoration() % 6, kLauncherX, kLauncherY, 0);
    if (!rocket) {
        return;
    }
    rocket->z = kRocketDepth;
    rocket->visible = !host_.Settings().reduceMotion; // it flies all the same, unseen
    rocket->SetFrame(0, kRocketSequence);
    const CellPoint to = field_.CellPosition(Decoration() % kCells);
    rocket->path = {{static_cast<double>(to.x), static_cast<double>(to.y), 0, kRocketSpeed}};
    rocket->moving = true;
    rockets_.push_back(rocket);
    host_.SortByDepth();
}

void Game::ApplySkins() {
    for (ABall* ball : {launcher_, waiting_}) {
        if (ball) {
            ball->TakePicture(BallPicture(ball->colour));
        }
    }
    field_.View().RefreshSkins();
}

void Game::SetPaused(bool on) {
    if (on == Paused()) {
        return;
    }
    field_.View().SetSpritesVisible(on);
    for (ABall* ball : {launcher_, waiting_}) {
        if (ball) {
            ball->visible = !on;
        }
    }
    GameAll::SetPaused(on);
}

void Game::StopFieldView() {
    field_.View().StopSprites();
    scoreDisplay_.Land();
}

template <typename Sprite> void Game::RemoveSprite(Sprite*& sprite) {
    if (sprite) {
        host_.RemoveSprite(sprite);
        sprite = nullptr;
    }
}

void Game::RemoveSprites(std::vector<ABall*>& sprites) {
    for (ABall* sprite : sprites) {
        host_.RemoveSprite(sprite);
    }
    sprites.clear();
}

} // namespace pelloria
