#include "field/Field.h"
#include "field/TurnEvents.h"
#include "platform/GameRandom.h"

namespace pelloria {

namespace {} // namespace

int InstantView::ScoreNow() const { return field_.Game() ? field_.Game()->Score() : 0; }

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
    moves_.clear();
    appear_.clear();
    falls_.clear();
}

void InstantView::AttachSprite(int cell, ABall*) {
    Note(TurnEvent::Kind::kStuck, cell, ColourAt(cell));
}

void InstantView::QueueMove(int from, int) {
    moves_.push_back(from);
    if (from != -1) {
        state_ = ViewState::kMoving;
    }
}

void InstantView::QueueFall(int cell) {
    falls_.emplace_back(cell, ColourAt(cell)); // the cell is emptied next
    state_ = ViewState::kFalling;
}

void InstantView::CreateSprite(int cell, int) {
    Note(TurnEvent::Kind::kCreate, cell, ColourAt(cell));
}

void InstantView::QueueAppear(int cell) {
    appear_.push_back(cell);
    state_ = ViewState::kNewRowsAppearing;
}

void InstantView::QueueStartAppear(int cell) {
    appear_.push_back(cell);
    state_ = ViewState::kBoardAppearing;
}

// The same shuffles as the animated view's: the game's colours drawn after
// them follow from these draws.
void InstantView::ShuffleAppear() { GameShuffle(appear_.begin(), appear_.end()); }

void InstantView::ShuffleMoves() { ShuffleMoveSections(moves_); }

void InstantView::NoteFalls() {
    for (const auto& [cell, colour] : falls_) {
        field_.CountFall(colour == kBlackBall);
        Note(TurnEvent::Kind::kFall, cell, colour, ScoreNow());
    }
    falls_.clear();
}

bool InstantView::TakePiece() {
    if (taken_) {
        return false;
    }
    switch (state_) {
    case ViewState::kBoardAppearing:
    case ViewState::kNewRowsAppearing:
        for (int cell : appear_) {
            Note(TurnEvent::Kind::kAppear, cell, ColourAt(cell));
        }
        appear_.clear();
        break;
    case ViewState::kBursting:
        for (int cell : group_) {
            field_.CountBurst();
            Note(TurnEvent::Kind::kBurst, cell, 0, ScoreNow());
        }
        group_.clear();
        break;
    case ViewState::kMoving:
        for (int from : moves_) {
            Note(from >= 0 ? TurnEvent::Kind::kMove : TurnEvent::Kind::kRowMark, from, 0);
        }
        moves_.clear();
        break;
    case ViewState::kFalling: NoteFalls(); break;
    default: return false;
    }
    taken_ = true;
    piece_ = state_;
    return true;
}

void InstantView::EndPiece() {
    if (!std::exchange(taken_, false)) {
        return;
    }
    switch (piece_) {
    case ViewState::kBoardAppearing: state_ = ViewState::kIdle; return;
    case ViewState::kBursting: state_ = ViewState::kFalling; break;
    case ViewState::kFalling: state_ = ViewState::kIdle; break;
    default: break;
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
