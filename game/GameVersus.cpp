#include "game/GameVersus.h"

#include "engine/TextWatch.h"
#include "field/ABall.h"
#include "game/GameHost.h"
#include "game/ModePlay.h"
#include "game/PlayerCard.h"
#include "game/VersusContest.h"
#include "game/VersusResult.h"
#include "game/VersusSavedState.h"
#include "platform/Translate.h"

#include <algorithm>
#include <cstdio>

namespace pelloria {

namespace {

constexpr int kOutcomeMs = 60000; // the outcome stays until the celebration is clicked away
constexpr double kFlyerSpeed = 6;
constexpr int kFlyerDepth = -1000;
constexpr int kBoardCentreX = 289;
constexpr int kOutcomeLinesY = 300, kOutcomeLinePitch = 30, kOutcomeFont = 2;
constexpr int kVersusBannerY = 360;

} // namespace

GameVersus::GameVersus(GameHost& host) : GameOrig(host), panel_(host) {}

GameVersus::~GameVersus() {
    for (OClip* flyer : flyers_) {
        host_.RemoveSprite(flyer);
    }
}

void GameVersus::FlyIn(int cell, int colourId) {
    auto ball = std::make_unique<ABall>(BallPicture(colourId), colourId);
    ball->x = VersusPanel::kLeft + VersusPanel::kWidth / 2 - kBallSize / 2;
    ball->y = VersusPanel::kTop + VersusPanel::kHeight / 2 - kBallSize / 2;
    ball->z = kFlyerDepth;
    ball->screen = &host_.Screen();
    const CellPoint to = Board().CellPosition(cell);
    ball->path = {{static_cast<double>(to.x), static_cast<double>(to.y), 0, kFlyerSpeed}};
    ball->moving = true;
    flyers_.push_back(host_.AddSprite(std::move(ball)));
    host_.SortByDepth();
}

void GameVersus::Start(bool restoring, int score, int oldBonus, int levelNumber) {
    GameOrig::Start(restoring, score, oldBonus, levelNumber);
    restored_ = restoring;
    // The match's seed is drawn like any colour, so the recording keeps it.
    BeginMatch(static_cast<std::uint32_t>(RandomColour(kGameRandMax + 1)), nullptr);
}

void GameVersus::BeginMatch(std::uint32_t seed, const VersusSideState* computer) {
    const VersusSeeds seeds = MatchSeeds(seed);
    computer_ = std::make_unique<VersusSide>(Board().Cells(), Level(), seeds);
    if (computer) {
        computer_->Restore(*computer);
    }
    thinker_ = std::make_unique<ComputerThinker>(static_cast<Contestant>(Level()), seed);
    balls_.Seed(seeds.balls);
    arrivals_.Seed(seeds.rows ^ 0x5A5A5A5Au);
    computerClock_ = 0;
    pendingForPlayer_ = playerSent_ = playerReceived_ = outcome_ = computerOutcome_ = 0;
    ending_ = Ending::kNone;
    panel_.Show(computer_->Board().Cells(), false);
    panel_.Caption(OpponentName());
    bannerLabels_.AddCentred(kBoardCentreX, kVersusBannerY,
                             Format(Tr("vs %s"), OpponentName().c_str()), 0, 1500);
}

int GameVersus::DrawSlot(GameRandomState& random) {
    const int value = random.Next();
    const int colours = NumberOfColours();
    return colours > 0 ? value % colours : 0;
}

void GameVersus::LoadLauncher(int slot) {
    // The computer's side draws its balls from the same numbers.
    GameOrig::LoadLauncher(slot == -1 ? DrawSlot(balls_) : slot);
}

void GameVersus::LoadWaiting(int slot) {
    GameOrig::LoadWaiting(slot == -1 ? DrawSlot(balls_) : slot);
}

bool GameVersus::Playing() const {
    return outcome_ == 0 && computer_ &&
           (state_ == TurnState::kSettle || state_ == TurnState::kLoading ||
            state_ == TurnState::kReady || state_ == TurnState::kFlying);
}

void GameVersus::OnSpriteFinished(OClip* sprite) {
    if (auto it = std::find(flyers_.begin(), flyers_.end(), sprite); it != flyers_.end()) {
        sprite->lifetime = 0; // landed on its ball; the screen lets it go
        flyers_.erase(it);
        return;
    }
    if (sprite && sprite == LauncherBall() && computer_) {
        // The same shot on a copy tells how many balls will fall.
        FieldRash copy;
        copy.CopyCells(Board());
        const int sent = BallsSent(LandShot(copy, LauncherBall()->colour, Board().targetCell));
        computer_->Receive(sent);
        playerSent_ += sent;
    }
    GameOrig::OnSpriteFinished(sprite);
}

void GameVersus::OnFrame(int elapsedMs) {
    GameOrig::OnFrame(elapsedMs);
    if (!computer_ || outcome_ != 0) {
        return;
    }
    PlayRecorded();
    const bool ownEnd = state_ == TurnState::kWon || state_ == TurnState::kLost;
    // The computer's board ended the match: the player sees the shot under
    // way come to rest first, so that the match ends on a board at rest, at
    // the same point of the player's turn however the frames fall.
    if (computerOutcome_ != 0 && (ownEnd || state_ == TurnState::kReady)) {
        Decide(computerOutcome_,
               computerOutcome_ > 0 ? Ending::kComputerBuried : Ending::kComputerCleared);
        return;
    }
    if (ownEnd) {
        // The player's own board decided.
        const bool cleared = state_ == TurnState::kWon;
        Decide(cleared ? 1 : -1, cleared ? Ending::kPlayerCleared : Ending::kPlayerBuried);
        return;
    }
    if (Paused() || !Playing()) {
        return;
    }
    PlaySides(elapsedMs);
}

void GameVersus::PlaySides(int elapsedMs) {
    if (state_ == TurnState::kReady) {
        LetBallsArrive(pendingForPlayer_);
    }
    ComputerFrame(elapsedMs);
}

bool GameVersus::IsBusy() const { return GameOrig::IsBusy() || Playing(); }

void GameVersus::ComputerFrame(int elapsedMs) {
    if (computer_->State() != SideState::kPlaying) {
        return;
    }
    // The search starts as soon as the ball is ready and the shot comes when
    // the strength's time is up: the search is long done by then (it costs a
    // few milliseconds), and the shot's moment depends on game time only, so
    // that a match plays the same however fast the machine is.
    computerClock_ += elapsedMs;
    if (computerClock_ >= 0 && !thinker_->Thinking()) {
        ComputerTakes(computer_->Pending());
        if (computerOutcome_ != 0) {
            return;
        }
        thinker_->Think(*computer_);
    }
    if (thinker_->Thinking() && computerClock_ >= thinker_->Player().ThinkMs()) {
        computerClock_ = -SettleMs(ComputerShoots(thinker_->Wait()));
    }
    panel_.Show(computer_->Board().Cells(), thinker_->Thinking());
}

void GameVersus::ComputerTakes(int count) {
    if (count <= 0) {
        return;
    }
    recorder_.RecordVersusEvent({VersusEventKind::kComputerTakes, count, 0});
    computer_->TakeArrivals(count);
    if (computer_->State() == SideState::kLost) {
        computerOutcome_ = 1;
    }
}

VersusShot GameVersus::ComputerShoots(CellPoint aim) {
    recorder_.RecordVersusEvent({VersusEventKind::kComputerShoots, aim.x, aim.y});
    const VersusShot shot = computer_->Shoot(aim.x, aim.y);
    pendingForPlayer_ += shot.sent;
    if (computer_->State() != SideState::kPlaying) {
        computerOutcome_ = computer_->State() == SideState::kWon ? -1 : 1;
    }
    panel_.Show(computer_->Board().Cells(), false);
    return shot;
}

void GameVersus::LetBallsArrive(int count) {
    count = std::min(count, pendingForPlayer_);
    if (count <= 0) {
        return;
    }
    recorder_.RecordVersusEvent({VersusEventKind::kPlayerTakes, count, 0});
    std::vector<int>& cells = Board().Cells();
    for (; count > 0; --count) {
        --pendingForPlayer_;
        const int column = arrivals_.Next() % kColumns;
        const int slot = DrawSlot(arrivals_);
        const int cell = StickCell(cells, column);
        ++playerReceived_;
        if (cell < 0) {
            state_ = TurnState::kLost;
            break;
        }
        PlaceArrival(cell, slot);
    }
    bool won = false;
    if (state_ != TurnState::kLost && Board().EndTest(won) && !won) {
        state_ = TurnState::kLost;
    }
}

void GameVersus::PlaceArrival(int cell, int slot) {
    Board().Cells()[static_cast<std::size_t>(cell)] = SlotColourId(slot);
    Board().View().CreateSprite(cell, slot);
    FlyIn(cell, SlotColourId(slot));
}

void GameVersus::Decide(int outcome, Ending ending) {
    if (outcome_ != 0) {
        return;
    }
    outcome_ = outcome;
    ending_ = ending;
    // The match's outcome, also over the player's own board: a board cleared
    // after the computer had won still loses the match.
    state_ = outcome > 0 ? TurnState::kWon : TurnState::kLost;
    if (!host_.Watching()) {
        KeepRecord(outcome);
    }
    panel_.Show(computer_->Board().Cells(), false);
    ShowOutcome();
}

void GameVersus::KeepRecord(int outcome) {
    Options& options = host_.Settings();
    ++(outcome > 0 ? options.versusWins : options.versusLosses)[std::clamp(Level(), 0, 3)];
    SetNewGameNeeded();
    // The record and the end of the match reach the disk now, together.
    host_.MarkGameSaved();
}

std::string GameVersus::RecordText() const {
    const Options& options = host_.Settings();
    const int strength = std::clamp(Level(), 0, 3);
    return Format(Tr("Against %s: %d won, %d lost"), SkillLevelName(strength),
                  options.versusWins[strength], options.versusLosses[strength]);
}

std::string GameVersus::EndingText() const {
    switch (ending_) {
    case Ending::kPlayerCleared: return Tr("You cleared your board");
    case Ending::kPlayerBuried: return Tr("Your balls reached the bottom");
    case Ending::kComputerCleared: return Tr("The computer cleared its board");
    case Ending::kComputerBuried: return Tr("The computer's balls reached the bottom");
    case Ending::kNone: break;
    }
    return {};
}

// Under the won or lost banner and its hint, over the board: why the match
// ended, then how it went.
std::vector<std::string> GameVersus::HowItWent() const {
    return {Format(Tr("Shots %d : %d"), ShotsFired(), computer_->Shots()),
            Format(Tr("Balls sent %d : %d"), playerSent_, computer_->BallsSent())};
}

void GameVersus::ShowOutcome() {
    std::vector<std::string> lines = HowItWent();
    lines.insert(lines.begin(), EndingText());
    lines.push_back(RecordText());
    int y = kOutcomeLinesY;
    for (const std::string& line : lines) {
        if (OClip* label = bannerLabels_.Add(0, y, line, kOutcomeFont, kOutcomeMs)) {
            FitOverBoard(*label, line);
        }
        y += kOutcomeLinePitch;
    }
}

// A line wider than the board is written smaller, centred over it either way.
void GameVersus::FitOverBoard(OClip& label, const std::string& text) {
    constexpr int kWidest = kFieldRight - kFieldLeft - 16;
    if (label.width > kWidest) {
        const double x = label.x, y = label.y, z = label.z;
        label.CopyFrom(*FittedLabel(host_.NewLabel(text, kOutcomeFont), text, kWidest));
        label.x = x, label.y = y, label.z = z;
    }
    label.x = kBoardCentreX - label.width / 2;
    TellShownText(text, label.x >= kFieldLeft && label.x + label.width <= kFieldRight,
                  "the match's end over the board");
}

void GameVersus::OnGameFinished() {
    bannerLabels_.Clear();
    Recorder().FinishRecording();
    if (host_.Watching()) {
        Start(false, 0, 0, 0);
        return;
    }
    // The result window starts the next match when it closes.
    StopFieldView();
    host_.OpenResults(false);
}

void GameVersus::AtWaitingCheck(WaitingCheck check) {
    if (TakeWaitingLost()) {
        recorder_.RecordTimed(kPauseEventX, static_cast<std::int32_t>(check), missesLeft_,
                              missesAllowed_);
    }
}

VersusResult GameVersus::Result() const {
    VersusResult result;
    result.won = outcome_ > 0;
    result.why = EndingText();
    result.strength = std::clamp(Level(), 0, 3);
    result.shots = {ShotsFired(), computer_ ? computer_->Shots() : 0};
    result.sent = {playerSent_, computer_ ? computer_->BallsSent() : 0};
    const Options& options = host_.Settings();
    for (int level = 0; level < 4; ++level) {
        result.wins[level] = options.versusWins[level];
        result.losses[level] = options.versusLosses[level];
    }
    return result;
}

void GameVersus::SaveState() {
    GameOrig::SaveState();
    if (!computer_ || host_.Watching() || KeepsNewerGame()) {
        return;
    }
    VersusSavedState match;
    match.computer = computer_->Save();
    match.pendingForPlayer = pendingForPlayer_;
    match.playerSent = playerSent_;
    match.playerReceived = playerReceived_;
    match.computerClock = computerClock_;
    match.ballsRandom = balls_.State();
    match.arrivalsRandom = arrivals_.State();
    match.playerShots = ShotsFired(); // the match's result shows them
    WriteVersusSavedState(host_.SavedGames(), RecordName(), match);
}

void GameVersus::Resume() {
    GameOrig::Resume();
    if (!restored_) {
        // A new match began (the last one was decided, or the player's board
        // could not be read): the computer's side stored is the old match's.
        return;
    }
    const VersusSavedRead read = ReadVersusSavedState(host_.SavedGames(), RecordName());
    const VersusSavedState& match = read.state;
    if (read.outcome != VersusSavedOutcome::kRestore || !computer_ ||
        !computer_->Restore(match.computer)) {
        // No match stored beside the board, or a damaged one: the computer
        // starts again from the player's board, which its recording does not
        // hold: it plays no replay.
        BeginMatch(static_cast<std::uint32_t>(GameRand()), nullptr);
        recorder_.MarkPartial();
        return;
    }
    pendingForPlayer_ = match.pendingForPlayer;
    playerSent_ = match.playerSent;
    playerReceived_ = match.playerReceived;
    computerClock_ = match.computerClock;
    balls_.Seed(match.ballsRandom);
    arrivals_.Seed(match.arrivalsRandom);
    if (match.playerShots) {
        SetShotsFired(*match.playerShots);
    }
    if (computer_->State() != SideState::kPlaying) {
        // Saved between the computer's last shot and the player's turn.
        computerOutcome_ = computer_->State() == SideState::kWon ? -1 : 1;
    }
    panel_.Show(computer_->Board().Cells(), false);
}

} // namespace pelloria
