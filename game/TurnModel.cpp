/*
 * Plays a board's turns with no animation: Start resets the counters and the board, then each Step
 * moves a state machine from kSettle to kLoading to kReady, Shoot sends it back to kSettle, and
 * timed rows can set kCheck. The board calls back into the model through the FieldGame overrides
 * to count bursts, falls and misses, and the hooks supply colour draws and the loss of the waiting
 * ball. Example from Start: Step loads the launcher, Step draws a waiting ball, Step sets kReady,
 * and the next Step returns false.
 */
#include "game/TurnModel.h"

#include "game/MissRule.h"
#include "persist/GameMode.h"
#include "persist/ModeTable.h"

namespace pelloria {

TurnModel::TurnModel(int mode, int level, Hooks hooks)
    : mode_(mode), level_(level), hooks_(std::move(hooks)),
      field_(this,
             [this](Field& field) {
                 // hooks_ is declared before field_, so keepEvents is already set whenever the
                 // board calls this factory; the board owns the view and the model keeps only a
                 // pointer to it.
                 auto view = std::make_unique<InstantView>(field);
                 view->KeepEvents(hooks_.keepEvents);
                 view_ = view.get();
                 return view;
             }),
      score_(ModeOf(mode).score) {}

void TurnModel::Start(int score, int oldBonus, int levelNumber) {
    levelNumber_ = levelNumber;
    oldBonus_ = oldBonus;
    blackBallBonus_ = 0;
    shotsFired_ = ballsBurst_ = ballsFallen_ = rowsPushed_ = 0;
    launcher_ = waiting_ = kEmpty;
    colours_.Reset(StartColours(level_));
    missesAllowed_ = StartingMisses(level_);
    missesLeft_ = missesAllowed_;
    score_.Reset();
    score_.Add(score);
    // kSettle makes the first Step test the end and load the launcher.
    state_ = ModelState::kSettle;
    field_.NewBoard(false);
}

void TurnModel::SetMisses(int left, int allowed) {
    missesLeft_ = left;
    missesAllowed_ = allowed;
}

int TurnModel::Bonus() const {
    if (mode_ == kMarathon) {
        return blackBallBonus_ + oldBonus_;
    }
    return ColourBonus(pelloria::ColoursRemoved(level_, colours_.Count())) + oldBonus_;
}

bool TurnModel::Step() {
    // While the view is still finishing, Step reports progress without moving the state.
    if (view_->Finish()) {
        return true;
    }
    switch (state_) {
    case ModelState::kSettle: OnFieldSettled(); return true;
    case ModelState::kLoading: LoadWaiting(); return true;
    case ModelState::kCheck: {
        bool won = false;
        if (field_.EndTest(won)) {
            state_ = won ? ModelState::kWon : ModelState::kLost;
        } else {
            state_ = ModelState::kReady;
        }
        return true;
    }
    // kReady, kWon and kLost end the loop in Settle.
    default: return false;
    }
}

void TurnModel::Settle() {
    while (Step()) {
    }
}

bool TurnModel::Shoot(int x, int y) {
    // Strict comparisons turn away clicks on the field's edges.
    const bool inField = x > kFieldLeft && x < kFieldRight && y > kFieldTop && y < kFieldBottom;
    if (state_ != ModelState::kReady || view_->State() != ViewState::kIdle || !inField ||
        launcher_ == kEmpty) {
        return false;
    }
    score_.AddShot();
    const int cell = field_.PlanLauncherShot(x, y).cell;
    field_.targetCell = cell;
    field_.Attach(cell, launcher_, nullptr);
    launcher_ = kEmpty;
    // Only when no burst starts is the miss handled here, with any rows it pushed filled in.
    if (!field_.BurstFrom(cell, 3)) {
        AfterShot(false);
        field_.FillPushedRows();
    }
    state_ = ModelState::kSettle;
    return true;
}

void TurnModel::PushTimedRows(int rows) {
    PushRows(rows);
    field_.FillPushedRows();
    // With the view idle the state is left as it was.
    if (view_->State() != ViewState::kIdle) {
        state_ = ModelState::kCheck;
    }
}

bool TurnModel::WaitingLost(WaitingCheck check) {
    if (!hooks_.waitingLost || !hooks_.waitingLost(check)) {
        return false;
    }
    waiting_ = kEmpty;
    return true;
}

void TurnModel::OnFieldSettled() {
    bool won = false;
    if (field_.EndTest(won)) {
        state_ = won ? ModelState::kWon : ModelState::kLost;
        return;
    }
    state_ = ModelState::kLoading;
    // A pause may take the waiting ball first; then the launcher draws a fresh slot.
    WaitingLost(WaitingCheck::kSettled);
    const int waiting = waiting_;
    waiting_ = kEmpty;
    // The waiting ball's colour id stands for its slot: slot k holds colour
    // k for every colour in play.
    LoadLauncher(waiting);
}

int TurnModel::DrawSlot() {
    return hooks_.drawSlot ? hooks_.drawSlot() : RandomColour(colours_.Count());
}

void TurnModel::LoadLauncher(int slot) {
    // Counted per ball loaded, not per ball fired: the statistics lines count so.
    ++shotsFired_;
    launcher_ = SlotColourId(slot == kEmpty ? DrawSlot() : slot);
}

// One frame of the loading: the balls grow in over several, and a pause
// in any of them takes the waiting ball, which another one replaces.
void TurnModel::LoadWaiting() {
    WaitingLost(WaitingCheck::kLoading);
    // The first frame without a waiting ball draws one and stays in kLoading; the next frame makes
    // the model ready.
    if (waiting_ == kEmpty) {
        waiting_ = SlotColourId(DrawSlot());
        return;
    }
    state_ = ModelState::kReady;
}

void TurnModel::AfterShot(bool hit) {
    PruneColours();
    // Arcade counts no misses; CountMiss is given how to push rows sized by level and colour
    // count.
    if (!hit && CountsMisses()) {
        CountMiss(
            missesLeft_, missesAllowed_, level_,
            [this] { PushRows(RowsForColours(level_, colours_.Count())); },
            [this] { return colours_.Count(); });
    }
}

void TurnModel::PruneColours() {
    WaitingLost(WaitingCheck::kPrune);
    std::vector<int> present;
    // Only a board short of a colour in play is looked at further.
    if (field_.ColoursPresent(present, colours_.Count()) >= colours_.Count() ||
        waiting_ == kEmpty) {
        return;
    }
    if (colours_.Prune(present, waiting_)) {
        PushRows(RowsForColours(level_, colours_.Count()));
    }
}

void TurnModel::PushRows(int rows) {
    // Counts every push: timed rows, misses and pruned colours.
    rowsPushed_ += rows;
    field_.PushRowsDown(rows);
}

} // namespace pelloria
