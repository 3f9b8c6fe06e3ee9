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
    duel_.Begin(seed, Board().Cells(), Level());
    if (computer) {
        duel_.Computer()->Restore(*computer);
    }
    thinker_ = std::make_unique<ComputerThinker>(static_cast<Contestant>(Level()), seed);
    computerClock_ = 0;
    outcome_ = 0;
    ending_ = Ending::kNone;
    panel_.Show(duel_.Computer()->Board().Cells(), false);
    panel_.Caption(OpponentName());
    bannerLabels_.AddCentred(kBoardCentreX, kVersusBannerY,
                             Format(Tr("vs %s"), OpponentName().c_str()), 0, 1500);
}

void GameVersus::LoadLauncher(int slot) {
    // The computer's side draws its balls from the same numbers.
    GameOrig::LoadLauncher(slot == -1 ? duel_.DrawBallSlot(NumberOfColours()) : slot);
}

void GameVersus::LoadWaiting(int slot) {
    GameOrig::LoadWaiting(slot == -1 ? duel_.DrawBallSlot(NumberOfColours()) : slot);
}

bool GameVersus::Playing() const {
    return outcome_ == 0 && duel_.Computer() &&
           (state_ == TurnState::kSettle || state_ == TurnState::kLoading ||
            state_ == TurnState::kReady || state_ == TurnState::kFlying);
}

void GameVersus::OnSpriteFinished(OClip* sprite) {
    if (auto it = std::find(flyers_.begin(), flyers_.end(), sprite); it != flyers_.end()) {
        sprite->lifetime = 0; // landed on its ball; the screen lets it go
        flyers_.erase(it);
        return;
    }
    if (sprite && sprite == LauncherBall() && duel_.Computer()) {
        duel_.PlayerShotLands(Board(), LauncherBall()->colour, Board().targetCell);
    }
    GameOrig::OnSpriteFinished(sprite);
}

void GameVersus::OnFrame(int elapsedMs) {
    GameOrig::OnFrame(elapsedMs);
    if (!duel_.Computer() || outcome_ != 0) {
        return;
    }
    PlayRecorded();
    const bool ownEnd = state_ == TurnState::kWon || state_ == TurnState::kLost;
    const VersusVerdict verdict =
        duel_.Verdict(ownEnd, state_ == TurnState::kWon, state_ == TurnState::kReady);
    if (verdict.outcome != 0) {
        const bool won = verdict.outcome > 0;
        Decide(verdict.outcome, verdict.otherBoard
                                    ? (won ? Ending::kComputerBuried : Ending::kComputerCleared)
                                    : (won ? Ending::kPlayerCleared : Ending::kPlayerBuried));
        return;
    }
    if (Paused() || !Playing()) {
        return;
    }
    PlaySides(elapsedMs);
}

void GameVersus::PlaySides(int elapsedMs) {
    if (state_ == TurnState::kReady) {
        LetBallsArrive(duel_.PendingForPlayer());
    }
    ComputerFrame(elapsedMs);
}

bool GameVersus::IsBusy() const { return GameOrig::IsBusy() || Playing(); }

void GameVersus::ComputerFrame(int elapsedMs) {
    VersusSide& computer = *duel_.Computer();
    if (computer.State() != SideState::kPlaying) {
        return;
    }
    // The search starts as soon as the ball is ready and the shot comes when
    // the strength's time is up: the search is long done by then (it costs a
    // few milliseconds), and the shot's moment depends on game time only, so
    // that a match plays the same however fast the machine is.
    computerClock_ += elapsedMs;
    if (computerClock_ >= 0 && !thinker_->Thinking()) {
        ComputerTakes(computer.Pending());
        if (computer.State() == SideState::kLost) {
            return;
        }
        thinker_->Think(computer);
    }
    if (thinker_->Thinking() && computerClock_ >= thinker_->Player().ThinkMs()) {
        computerClock_ = -SettleMs(ComputerShoots(thinker_->Wait()));
    }
    panel_.Show(computer.Board().Cells(), thinker_->Thinking());
}

void GameVersus::ComputerTakes(int count) { duel_.ComputerTakes(home_, count); }

VersusShot GameVersus::ComputerShoots(CellPoint aim) { return duel_.ComputerShoots(home_, aim); }

void GameVersus::LetBallsArrive(int count) { duel_.LetBallsArrive(home_, count); }

bool GameVersus::PlayVersusEvent(const VersusEvent& event) {
    return duel_.PlayRecorded(home_, event);
}

void GameVersus::Home::OtherBoardChanged() {
    game_.panel_.Show(game_.duel_.Computer()->Board().Cells(), false);
}

void GameVersus::PlaceArrival(int cell, int slot) {
    Board().Cells()[static_cast<std::size_t>(cell)] = SlotColourId(slot);
    ShowArrival(cell, slot);
}

void GameVersus::ShowArrival(int cell, int slot) {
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
    panel_.Show(duel_.Computer()->Board().Cells(), false);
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
    const VersusSide& computer = *duel_.Computer();
    return {Format(Tr("Shots %d : %d"), ShotsFired(), computer.Shots()),
            Format(Tr("Balls sent %d : %d"), duel_.PlayerSent(), computer.BallsSent())};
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
    const VersusSide* computer = duel_.Computer();
    result.shots = {ShotsFired(), computer ? computer->Shots() : 0};
    result.sent = {duel_.PlayerSent(), computer ? computer->BallsSent() : 0};
    const Options& options = host_.Settings();
    for (int level = 0; level < 4; ++level) {
        result.wins[level] = options.versusWins[level];
        result.losses[level] = options.versusLosses[level];
    }
    return result;
}

void GameVersus::SaveState() {
    GameOrig::SaveState();
    if (!duel_.Computer() || host_.Watching() || KeepsNewerGame()) {
        return;
    }
    VersusSavedState match;
    duel_.Save(match);
    match.computerClock = computerClock_;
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
    if (read.outcome != VersusSavedOutcome::kRestore || !duel_.Computer() ||
        !duel_.Computer()->Restore(match.computer)) {
        // No match stored beside the board, or a damaged one: the computer
        // starts again from the player's board, which its recording does not
        // hold: it plays no replay.
        BeginMatch(static_cast<std::uint32_t>(GameRand()), nullptr);
        recorder_.MarkPartial();
        return;
    }
    duel_.Restore(match);
    computerClock_ = match.computerClock;
    if (match.playerShots) {
        SetShotsFired(*match.playerShots);
    }
    panel_.Show(duel_.Computer()->Board().Cells(), false);
}

} // namespace pelloria
