#pragma once

#include "field/FieldView.h"

#include <vector>

namespace pelloria {

class Field;

// A view without sprites: it keeps the lists and states a view keeps and
// shuffles them as the real one does (so the game's random numbers are drawn
// alike), and can play every pending animation out at once. The board driver,
// tests and the fields that try shots use it.
class HeadlessFieldView : public FieldView {
public:
    explicit HeadlessFieldView(Field& field) : field_(field) {}

    void ResetView(bool restoring) override;
    void RemoveAllSprites() override;
    void Update(int) override {}
    void ClearGroup() override { group_.clear(); }
    void StartBursting() override { state_ = ViewState::kBursting; }
    void AttachSprite(int, ABall*) override {}
    void QueueMove(int from, int to) override;
    void QueueFall(int cell) override;
    void DropSprite(int cell) override { dropped.push_back(cell); }
    void CreateSprite(int cell, int) override { created.push_back(cell); }
    void QueueAppear(int cell) override;
    void QueueStartAppear(int cell) override;
    void ShuffleAppear() override;
    void ExplodeSprite(int cell) override { exploded.push_back(cell); }
    void ShuffleMoves() override;
    void RefreshSkins() override { ++skinRefreshes; }
    void SetSpritesVisible(bool paused) override { hidden = paused; }
    void StopSprites() override { ++stops; }

    std::deque<int>& GroupList() override { return group_; }
    ViewState State() const override { return state_; }
    void SetState(ViewState state) override { state_ = state; }
    std::size_t MoveListLength() const override { return moves_.size(); }

    // Plays the pending animations to their ends, calling the field back as
    // the view does, until the view is idle.
    void FinishAnimations();
    // Forgets the pending animations without calling the field back.
    void Settle();

    // What was shown, in the order the view would show it.
    std::vector<int> burst, fallen, dropped, created, exploded, appeared;
    int skinRefreshes = 0;
    bool hidden = false;
    int stops = 0;

protected:
    // Each ball as it would be shown bursting or falling, before the field
    // hears that the animation has ended.
    virtual void ShowBurst(int /*cell*/) {}
    virtual void ShowFall(int /*cell*/) {}

private:
    Field& field_;
    ViewState state_ = ViewState::kInitial;
    std::deque<int> group_, moves_, falls_, appear_;
};

} // namespace pelloria
