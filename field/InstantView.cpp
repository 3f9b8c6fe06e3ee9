#include "field/Field.h"
#include "field/TurnEvents.h"
#include "platform/GameRandom.h"

namespace pelloria {

namespace {
constexpr int kFallBase = 32; // a coloured ball falls up to three rows, as the animated view
} // namespace

int InstantView::ColourAt(int cell) const {
    const std::vector<int>& cells = field_.Cells();
    return cell >= 0 && cell < static_cast<int>(cells.size()) ? cells[cell] : kEmpty;
}

void InstantView::ResetView(bool restoring) {
    RemoveAllSprites();
    state_ = restoring ? ViewState::kIdle : ViewState::kInitial;
}

void InstantView::RemoveAllSprites() {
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

void InstantView::FinishFalls() {
    while (!falls_.empty()) {
        const auto [cell, colour] = falls_.front();
        falls_.pop_front();
        const bool black = colour == kBlackBall;
        // A coloured ball's drop is drawn from the game's generator, as the
        // animated view draws it.
        const int drop = black ? 0 : kFallBase + 2 * (GameRand() % 32);
        field_.CountFall(black);
        Note(TurnEvent::Kind::kFall, cell, drop);
    }
}

bool InstantView::Finish() {
    const ViewState finished = state_;
    switch (finished) {
    case ViewState::kBoardAppearing:
    case ViewState::kNewRowsAppearing:
        for (int cell : appear_) {
            Note(TurnEvent::Kind::kAppear, cell, ColourAt(cell));
        }
        appear_.clear();
        if (finished == ViewState::kBoardAppearing) {
            state_ = ViewState::kIdle;
        } else {
            field_.AnimationEnded(finished);
        }
        return true;
    case ViewState::kBursting:
        for (int cell : group_) {
            field_.CountBurst();
            Note(TurnEvent::Kind::kBurst, cell, 0);
        }
        group_.clear();
        state_ = ViewState::kFalling;
        field_.AnimationEnded(finished);
        return true;
    case ViewState::kMoving:
        for (int from : moves_) {
            if (from >= 0) {
                Note(TurnEvent::Kind::kMove, from, 0);
            }
        }
        moves_.clear();
        field_.AnimationEnded(finished);
        return true;
    case ViewState::kFalling:
        FinishFalls();
        state_ = ViewState::kIdle;
        field_.AnimationEnded(finished);
        return true;
    default: return false;
    }
}

} // namespace pelloria
