#pragma once

#include "field/FieldView.h"

#include <deque>
#include <utility>
#include <vector>

namespace pelloria {

class Field;

// The rules' side of a board's view: it keeps each change as an event. What
// the field starts to show (a burst, falls, rows sliding or appearing) is a
// piece of the turn: TakePiece notes its events and EndPiece lets the rules
// go on after it. A burst and what it cuts loose, rows sliding down and new
// rows come decided and counted (QueuePiece); the slide, which each push of
// a step decides whole again until it shows, goes first, and the rules go on
// once the last piece has been shown, which is where a pause costs the
// waiting ball. Played at once, a turn draws from the game's generator as
// the animated game does.
class InstantView : public FieldView {
public:
    explicit InstantView(Field& field) : field_(field) {}

    // Plays out the piece under way; false when there was none.
    bool Finish();
    // Notes the events of the piece under way, which stays under way until
    // EndPiece; false when none is, or it was taken.
    bool TakePiece();
    void EndPiece();
    bool PieceTaken() const { return taken_; }
    std::vector<TurnEvent> TakeEvents() { return std::exchange(events_, {}); }
    // Off, no event is kept: TakeEvents answers none.
    void KeepEvents(bool on) { keepEvents_ = on; }

    void ResetView(bool restoring) override;
    void RemoveAllSprites() override;
    void Update(int) override {}
    void ClearGroup() override { group_.clear(); }
    void AttachSprite(int cell, ABall* ball) override;
    void QueuePiece(ViewState piece, std::vector<TurnEvent> events) override;
    std::vector<TurnEvent> WaitingSlide() const override { return slide_; }
    void DropSprite(int cell) override { Note(TurnEvent::Kind::kDrop, cell, 0); }
    void CreateSprite(int cell, int slot) override;
    void ExplodeSprite(int cell) override { Note(TurnEvent::Kind::kExplode, cell, 0); }
    std::deque<int>& GroupList() override { return group_; }
    ViewState State() const override { return state_; }

private:
    void Note(TurnEvent::Kind kind, int cell, int value, int score = 0) {
        if (keepEvents_) {
            events_.push_back({kind, cell, value, score});
        }
    }
    int ColourAt(int cell) const;

    Field& field_;
    ViewState state_ = ViewState::kInitial;
    std::deque<int> group_;
    std::vector<TurnEvent> slide_; // decided, shown before the pieces after it
    struct Piece {
        ViewState kind;
        std::vector<TurnEvent> events;
    };
    std::deque<Piece> decided_; // shown in turn, before the rules go on
    bool takenDecided_ = false;
    std::vector<TurnEvent> events_;
    bool taken_ = false;
    bool keepEvents_ = true;
    ViewState piece_ = ViewState::kIdle; // the piece taken
};

} // namespace pelloria
