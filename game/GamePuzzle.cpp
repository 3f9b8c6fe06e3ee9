/*
 * Plays one Puzzle level at a time, taken from the editor's trial, the player's saved choice among
 * the packs, or a subclass's ChooseLevel. A PuzzleDeal built from the level's balls feeds the
 * launcher and the waiting slot. BoardEnded decides between a clear and a loss; a clear keeps the
 * result and moves the choice on, and OnGameFinished then reports a trial, opens the results or
 * restarts.
 */
#include "game/GamePuzzle.h"

#include "engine/OClip.h"
#include "field/ABall.h"
#include "game/GameHost.h"
#include "game/PuzzleModel.h"
#include "platform/Translate.h"

#include <utility>

namespace pelloria {

namespace {

constexpr int kShotsFont = 2;
constexpr int kShotsY = 510;

} // namespace

GamePuzzle::GamePuzzle(GameHost& host) : Game(host) {
    title_ = AddModeTitle(-100);
    NameRecordings();
    // The trial is taken once, at construction, and is replayed at every restart of this object; a
    // watched game takes none.
    if (!host_.Watching()) {
        trial_ = host_.TakeTrialLevel();
    }
}

GamePuzzle::~GamePuzzle() {
    recorder_.CloseRecording();
    host_.RemoveSprite(title_);
    host_.RemoveSprite(shotsLabel_);
}

std::optional<PuzzleTag> GamePuzzle::ChooseLevel() {
    const auto packs = FindLevelPacks(host_.ShippedLevels(), host_.PlayersLevels());
    // The saved choice is replaced by the one ChosenLevel settled on, so KeepResult advances from
    // the level that was played.
    choice_ = ReadPuzzleChoice(host_.SavedGames());
    const std::optional<ChosenPuzzle> chosen = ChosenLevel(packs, choice_);
    if (!chosen) {
        return std::nullopt;
    }
    choice_ = chosen->choice;
    return chosen->tag;
}

void GamePuzzle::Start(bool restoring, int score, int oldBonus, int levelNumber) {
    trialAims_.clear();
    trialTold_ = false;
    cleared_ = false;
    // A trial becomes a tag with a default pack and index 0; otherwise ChooseLevel decides, and it
    // may find none.
    playing_ = trial_ ? std::optional<PuzzleTag>(PuzzleTag{{}, 0, *trial_}) : ChooseLevel();
    if (!playing_ && !host_.Watching()) {
        host_.Notice(Tr("No level pack could be read: there is no puzzle level to play."));
    }
    // A trial gets its deal but changes no settings and starts no recording.
    if (playing_ && trial_) {
        deal_.emplace(playing_->level.balls);
    } else if (playing_) {
        deal_.emplace(playing_->level.balls);
        host_.Settings().puzzleCategory = PuzzleCategory(playing_->pack, playing_->level);
        host_.Settings().puzzleLevel = playing_->index + 1;
        if (!host_.Watching()) {
            recorder_.CloseRecording();
            recorder_.StartRecording(Level(), Mode(), {playing_->level.balls.seed}, *playing_);
        }
    } else {
        deal_.reset();
    }
    Game::Start(restoring, score, oldBonus, levelNumber);
    // Resetting the shown count to -1 makes ShowShotsLeft build a label even when the count equals
    // the last game's.
    shownShotsLeft_ = -1;
    ShowShotsLeft();
}

void GamePuzzle::Resume() {
    host_.TakeNewPlayerFlag();
    Start(false, 0, 0, 0);
}

void GamePuzzle::DealBoard(bool) {
    std::vector<int> cells(kCells, kEmpty);
    if (playing_) {
        cells.assign(playing_->level.cells.begin(), playing_->level.cells.end());
    }
    Board().LayOutBoard(cells);
}

std::string GamePuzzle::StartBanner() const {
    if (!playing_) {
        return {};
    }
    return trial_ ? Tr("Test game") : Format(Tr("Level %d"), playing_->index + 1);
}

void GamePuzzle::OnClick(int x, int y) {
    if (State() == TurnState::kReady && Board().View().State() == ViewState::kIdle &&
        InField(x, y)) {
        if (trial_) {
            trialAims_.push_back({x, y});
        } else {
            recorder_.RecordClick(x, y, false);
        }
    }
    Shoot(x, y);
}

void GamePuzzle::OnFrame(int elapsedMs) {
    Game::OnFrame(elapsedMs);
    ShowShotsLeft();
}

std::vector<int> GamePuzzle::ColoursOnBoard() const { return ColoursAmong(Board().Cells()); }

// The first launcher ball is drawn before the waiting one; after a shot the
// waiting ball moves up, unless its colour has gone from the board.
void GamePuzzle::LoadLauncher(int slot) {
    if (!deal_) {
        return;
    }
    // Slot -1 draws a fresh first ball; any other slot asks the deal what follows it, given the
    // colours still on the board. kEmpty leaves the launcher unchanged.
    const int colour =
        slot == -1 ? deal_->Draw(ColoursOnBoard()) : deal_->NextLauncher(slot, ColoursOnBoard());
    if (colour != kEmpty) {
        Game::LoadLauncher(colour); // every colour is in play at its own slot
    }
}

void GamePuzzle::LoadWaiting(int) {
    if (!deal_) {
        return;
    }
    if (const int colour = deal_->Draw(ColoursOnBoard()); colour != kEmpty) {
        Game::LoadWaiting(colour);
    }
}

bool GamePuzzle::BoardEnded(bool& won) {
    if (!playing_) {
        return false;
    }
    const std::vector<int>& cells = Board().Cells();
    won = std::all_of(cells.begin(), cells.end(), [](int cell) { return cell == kEmpty; });
    if (won) {
        cleared_ = true;
        KeepResult(); // at once: the player may leave during the celebration
    }
    // The score is treated as the count of shots fired: a 10-shot level also ends once Score()
    // reaches 10, as well as on a ball in the bottom row.
    return won || BottomRowReached(cells) || Score() >= playing_->level.shots;
}

int GamePuzzle::ShotsLeft() const { return playing_ ? playing_->level.shots - Score() : 0; }

// The misses' counters tell the shots left, as the statistics lines hold them.
void GamePuzzle::ShowShotsLeft() {
    const int left = ShotsLeft();
    // A 12-shot level after 5 shots gives missesAllowed_ 12 and missesLeft_ 7; these are set every
    // frame, even when the label stays.
    missesAllowed_ = playing_ ? playing_->level.shots : 0;
    missesLeft_ = left;
    if (left == shownShotsLeft_) {
        return;
    }
    shownShotsLeft_ = left;
    host_.RemoveSprite(shotsLabel_);
    shotsLabel_ = nullptr;
    if (!playing_) {
        return;
    }
    std::unique_ptr<OClip> label = host_.NewLabel(Format(Tr("Shots %d"), left), kShotsFont);
    label->x = title_->x + (title_->width - label->width) / 2;
    label->y = kShotsY;
    label->z = title_->z;
    shotsLabel_ = host_.AddSprite(std::move(label));
    host_.SortByDepth();
}

void GamePuzzle::KeepResult() {
    // Watched games and trials leave the player's progress untouched.
    if (!playing_ || host_.Watching() || trial_) {
        return;
    }
    ConfigTree& tree = host_.SavedGames();
    PuzzleProgress progress;
    progress.Load(tree);
    progress.Record(playing_->level, Score());
    progress.Save(tree);
    const auto packs = FindLevelPacks(host_.ShippedLevels(), host_.PlayersLevels());
    // The choice moves to the next open level of the same pack, or stays where it is when there is
    // none; a level whose pack is not found writes nothing.
    if (const auto chosen = ChosenLevel(packs, choice_); chosen && chosen->pack) {
        const auto next =
            progress.NextLevel(*chosen->pack, static_cast<std::size_t>(choice_.index));
        choice_.index = next ? static_cast<int>(*next) : choice_.index;
        WritePuzzleChoice(tree, choice_);
    }
}

void GamePuzzle::OnGameFinished() {
    if (trial_) {
        // Told once: the finished game asks again at every frame, and as the
        // editor opens over it.
        if (!std::exchange(trialTold_, true)) {
            StopFieldView();
            host_.TrialEnded(cleared_, trialAims_);
        }
        return;
    }
    recorder_.FinishRecording();
    // A cleared level offers its row in the level's table; the result window
    // starts the next open level as it closes. A lost one starts again at once.
    if (playing_ && cleared_ && !host_.Watching()) {
        StopFieldView();
        host_.OpenResults(true);
        return;
    }
    // A lost level, a missing level or a watched game starts again at once.
    Start(false, 0, 0, 0);
}

} // namespace pelloria
