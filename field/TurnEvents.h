#pragma once

#include "field/FieldView.h"

#include <deque>
#include <utility>
#include <vector>

namespace pelloria {

// What happened on a board, one entry per ball, in the order it happened.
struct TurnEvent {
    enum class Kind {
        kStuck,   // the shot ball came to rest in `cell` (value: its colour)
        kBurst,   // a ball of the burst group left `cell`
        kFall,    // the ball of `cell` fell (value: the drop in pixels, 0 to the floor)
        kDrop,    // the ball of `cell` dropped to the floor at the board's end
        kMove,    // the ball of `cell` slid one row down (to cell + 17)
        kAppear,  // a ball appeared in `cell` (value: its colour)
        kCreate,  // a ball was put into `cell` (value: its colour)
        kExplode, // the ball of `cell` exploded
    };
    Kind kind = Kind::kStuck;
    int cell = 0;
    int value = 0;
    bool operator==(const TurnEvent&) const = default;
};

// A board's view that shows nothing: every animation the field starts is
// over at once when Finish is called, with the same calls back into the
// field, in the same order and with the same draws from the game's
// generator as the animated view makes, and each change is kept as an event.
class InstantView : public FieldView {
public:
    explicit InstantView(Field& field) : field_(field) {}

    // Plays out the animation under way; false when there was none.
    bool Finish();
    std::vector<TurnEvent> TakeEvents() { return std::exchange(events_, {}); }

    void ResetView(bool restoring) override;
    void RemoveAllSprites() override;
    void Update(int) override {}
    void ClearGroup() override { group_.clear(); }
    void StartBursting() override { state_ = ViewState::kBursting; }
    void AttachSprite(int cell, ABall* ball) override;
    void QueueMove(int from, int to) override;
    void QueueFall(int cell) override;
    void DropSprite(int cell) override { Note(TurnEvent::Kind::kDrop, cell, 0); }
    void CreateSprite(int cell, int slot) override;
    void QueueAppear(int cell) override;
    void QueueStartAppear(int cell) override;
    void ShuffleAppear() override;
    void ExplodeSprite(int cell) override { Note(TurnEvent::Kind::kExplode, cell, 0); }
    void ShuffleMoves() override;
    std::deque<int>& GroupList() override { return group_; }
    ViewState State() const override { return state_; }
    void SetState(ViewState state) override { state_ = state; }
    std::size_t MoveListLength() const override { return moves_.size(); }

private:
    void Note(TurnEvent::Kind kind, int cell, int value) { events_.push_back({kind, cell, value}); }
    int ColourAt(int cell) const;
    void FinishFalls();

    Field& field_;
    ViewState state_ = ViewState::kInitial;
    std::deque<int> group_;
    std::deque<int> moves_;
    std::deque<int> appear_;
    std::deque<std::pair<int, int>> falls_; // cell and colour
    std::vector<TurnEvent> events_;
};

} // namespace pelloria
