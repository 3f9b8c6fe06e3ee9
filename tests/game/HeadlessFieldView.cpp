/*
 * Drives a sprite-less view: each Queue call records a cell and sets the view state, the shuffles
 * reorder queued cells with GameShuffle, and FinishAnimations drains one state per round,
 * appending shown cells to the public lists and calling the field back as each animation ends,
 * which may queue the next.
 */
#include "game/HeadlessFieldView.h"

#include "field/Field.h"
#include "platform/GameRandom.h"

namespace pelloria {

void HeadlessFieldView::ResetView(bool restoring) {
    state_ = ViewState::kInitial;
    RemoveAllSprites();
    field_.Cells().assign(kCells, kEmpty);
    // When restoring, no start rows are made and the view is idle at once.
    if (!restoring) {
        field_.FillStartRows();
    } else {
        state_ = ViewState::kIdle;
    }
}

void HeadlessFieldView::RemoveAllSprites() {
    group_.clear();
    moves_.clear();
    falls_.clear();
    appear_.clear();
}

// A from of -1 marks a boundary between sections of moves: it is stored but leaves the state
// alone.
void HeadlessFieldView::QueueMove(int from, int) {
    moves_.push_back(from);
    if (from != -1) {
        state_ = ViewState::kMoving;
    }
}

void HeadlessFieldView::QueueFall(int cell) {
    falls_.push_back(cell);
    state_ = ViewState::kFalling;
}

void HeadlessFieldView::QueueAppear(int cell) {
    appear_.push_back(cell);
    state_ = ViewState::kNewRowsAppearing;
}

void HeadlessFieldView::QueueStartAppear(int cell) {
    appear_.push_back(cell);
    state_ = ViewState::kBoardAppearing;
}

void HeadlessFieldView::ShuffleAppear() { GameShuffle(appear_.begin(), appear_.end()); }

// Each run between -1 marks is shuffled alone, so the marks stay put: [3,5,-1,7,9] may become
// [5,3,-1,9,7] but never puts 7 before the mark.
void HeadlessFieldView::ShuffleMoves() {
    auto sectionStart = moves_.begin();
    for (auto it = moves_.begin(); it != moves_.end(); ++it) {
        if (*it == -1) {
            GameShuffle(sectionStart, it);
            sectionStart = it + 1;
        }
    }
    GameShuffle(sectionStart, moves_.end());
}

void HeadlessFieldView::Settle() {
    RemoveAllSprites();
    state_ = ViewState::kIdle;
}

void HeadlessFieldView::FinishAnimations() {
    // Each round ends one animation; the field's callbacks may start another.
    for (int round = 0; round < 64 && state_ != ViewState::kIdle; ++round) {
        switch (state_) {
        case ViewState::kBoardAppearing:
        case ViewState::kInitial:
            appeared.insert(appeared.end(), appear_.begin(), appear_.end());
            appear_.clear();
            state_ = ViewState::kIdle;
            break;
        case ViewState::kNewRowsAppearing:
            appeared.insert(appeared.end(), appear_.begin(), appear_.end());
            appear_.clear();
            // SettleNewRows is left to change the state; if it does not, the 64-round cap ends the
            // loop.
            field_.SettleNewRows();
            break;
        case ViewState::kBursting:
            for (int cell : group_) {
                ShowBurst(cell);
            }
            burst.insert(burst.end(), group_.begin(), group_.end());
            group_.clear();
            // Falling is set first, so with nothing queued to fall the next round still calls
            // FallsDone.
            state_ = ViewState::kFalling;
            field_.EvaluateFalls();
            break;
        case ViewState::kMoving:
            moves_.clear();
            field_.FillNewRows();
            // FillNewRows may queue appearing rows, moving the state on to kNewRowsAppearing.
            if (state_ == ViewState::kMoving) {
                state_ = ViewState::kIdle; // no rows were added
            }
            break;
        case ViewState::kFalling:
            for (int cell : falls_) {
                ShowFall(cell);
            }
            fallen.insert(fallen.end(), falls_.begin(), falls_.end());
            falls_.clear();
            state_ = ViewState::kIdle;
            field_.FallsDone();
            break;
        case ViewState::kIdle: break;
        }
    }
}

} // namespace pelloria
