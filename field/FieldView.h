#pragma once

#include <deque>
#include <vector>

// How the field announces its changes to the view that animates them. The
// model is already in its new state when a notification arrives.

namespace pelloria {

class ABall;

enum class ViewState {
    kIdle = 1,
    kInitial = 2,
    kBursting = 3,
    kMoving = 4,
    kBoardAppearing = 5,
    kFalling = 6,
    kNewRowsAppearing = 7,
};

// What happened on a board, one entry per ball, in the order it happened.
struct TurnEvent {
    enum class Kind {
        kStuck,   // the shot ball came to rest in `cell` (value: its colour)
        kBurst,   // a ball of the burst group left `cell`
        kFall,    // the ball of `cell` fell (value: its colour)
        kDrop,    // the ball of `cell` dropped to the floor at the board's end
        kMove,    // the ball of `cell` slid one row down (to cell + 17)
        kRowMark, // the moves of the next row follow
        kAppear,  // a ball appeared in `cell` (value: its colour)
        kCreate,  // a ball was put into `cell` (value: its colour)
        kExplode, // the ball of `cell` exploded
    };
    Kind kind = Kind::kStuck;
    int cell = 0;
    int value = 0;
    int score = 0; // kBurst, kFall: the score once the ball has counted
    bool operator==(const TurnEvent&) const = default;
};

class FieldView {
public:
    virtual ~FieldView() = default;

    virtual void ResetView(bool restoring) = 0; // a new board: no ball shown
    virtual void RemoveAllSprites() = 0;
    virtual void Update(int elapsedMs) = 0;
    virtual void ClearGroup() = 0;
    virtual void AttachSprite(int cell, ABall* ball) = 0;
    // A piece the rules have decided and counted already (a burst, what
    // falls, new rows), to be shown after what is under way; the view shows
    // nothing of it. A slide (kMoving) replaces the one still waiting: the
    // rules decide it whole again at each push.
    virtual void QueuePiece(ViewState /*piece*/, std::vector<TurnEvent> /*events*/) {}
    // The slide queued and not yet shown, which the next push adds to.
    virtual std::vector<TurnEvent> WaitingSlide() const { return {}; }
    virtual void DropSprite(int cell) = 0;
    virtual void CreateSprite(int cell, int slot) = 0;
    virtual void ExplodeSprite(int cell) = 0;
    // What the game asks of a view with sprites; nothing without them.
    virtual void RefreshSkins() {}
    virtual void SetSpritesVisible(bool /*paused*/) {}
    virtual void StopSprites() {}

    // The cells of the group being searched, in search order.
    virtual std::deque<int>& GroupList() = 0;
    virtual ViewState State() const = 0;
    // True while the board would change at the next update.
    virtual bool IsBusy() const { return State() != ViewState::kIdle; }
};

} // namespace pelloria
