#include "field/Field.h"
#include "field/TurnEvents.h"
#include "platform/GameRandom.h"

#include <algorithm>

namespace pelloria {

int InstantView::ColourAt(int cell) const {
    const std::vector<int>& cells = field_.Cells();
    return cell >= 0 && cell < static_cast<int>(cells.size()) ? cells[cell] : kEmpty;
}

void InstantView::ResetView(bool restoring) {
    RemoveAllSprites();
    state_ = restoring ? ViewState::kIdle : ViewState::kInitial;
}

void InstantView::RemoveAllSprites() {
    taken_ = false;
    group_.clear();
    slide_.clear();
    decided_.clear();
    takenDecided_ = false;
}

void InstantView::AttachSprite(int cell, ABall*) {
    Note(TurnEvent::Kind::kStuck, cell, ColourAt(cell));
}

namespace {

std::ptrdiff_t Moves(const std::vector<TurnEvent>& slide) {
    return std::ranges::count(slide, TurnEvent::Kind::kMove, &TurnEvent::kind);
}

} // namespace

void InstantView::QueuePiece(ViewState piece, std::vector<TurnEvent> events) {
    if (piece == ViewState::kMoving) {
        // A push that moved a ball makes the slide the next piece to show;
        // one that moved none (only row marks) leaves the next piece as it was.
        if (Moves(events) > Moves(slide_)) {
            state_ = ViewState::kMoving;
        }
        slide_ = std::move(events);
        return;
    }
    // Behind the rows sliding down, if they are still to show.
    if (decided_.empty() && !taken_ && (state_ != ViewState::kMoving || slide_.empty())) {
        state_ = piece;
    }
    decided_.push_back({piece, std::move(events)});
}

void InstantView::CreateSprite(int cell, int) {
    Note(TurnEvent::Kind::kCreate, cell, ColourAt(cell));
}

bool InstantView::TakePiece() {
    if (taken_) {
        return false;
    }
    if (!decided_.empty() && (state_ != ViewState::kMoving || slide_.empty())) {
        Piece& piece = decided_.front();
        if (piece.kind == ViewState::kNewRowsAppearing) {
            // Shuffled as the slide ends, as ever: the order only shows, but
            // it draws from the game's generator, whose later numbers the
            // computer player's aim and the next game's seed take.
            GameShuffle(piece.events.begin(), piece.events.end());
        }
        if (keepEvents_) {
            events_.insert(events_.end(), piece.events.begin(), piece.events.end());
        }
        state_ = piece.kind;
        decided_.pop_front();
        takenDecided_ = true;
        taken_ = true;
        piece_ = state_;
        return true;
    }
    if (state_ != ViewState::kMoving) {
        return false;
    }
    if (keepEvents_) {
        events_.insert(events_.end(), slide_.begin(), slide_.end());
    }
    slide_.clear();
    taken_ = true;
    piece_ = state_;
    return true;
}

void InstantView::EndPiece() {
    if (!std::exchange(taken_, false)) {
        return;
    }
    const bool decided = std::exchange(takenDecided_, false);
    if (piece_ == ViewState::kBoardAppearing) {
        state_ = ViewState::kIdle; // what waits behind a new board is taken as it comes
        return;
    }
    if (decided) {
        if (!decided_.empty()) {
            state_ = decided_.front().kind; // the rules wait for the rest
            return;
        }
        state_ = ViewState::kIdle;
    } else if (piece_ == ViewState::kMoving) {
        state_ = ViewState::kIdle;
        if (!decided_.empty()) {
            state_ = decided_.front().kind; // the new rows, decided as they were pushed
            return;
        }
    }
    field_.AnimationEnded(piece_);
}

bool InstantView::Finish() {
    if (!TakePiece()) {
        return false;
    }
    EndPiece();
    return true;
}

} // namespace pelloria
