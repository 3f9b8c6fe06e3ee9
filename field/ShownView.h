#pragma once

#include "field/FieldVisual.h"
#include "field/TurnEvents.h"

#include <memory>

namespace pelloria {

// The view of a board on screen: the rules' events, piece by piece, played
// back by a FieldVisual. The rules decide a shot's burst and falls, and rows
// sliding and new rows, at once, but go on only once the view has shown them: a pause while
// they show takes the waiting ball before the colours are pruned, and
// Arcade's clock stands still for as many frames as ever. (The springs' kicks
// and the drops of falling balls only show: they draw from the decoration's
// generator.)
class ShownView : public InstantView {
public:
    ShownView(Field& field, std::unique_ptr<FieldVisual> visual);

    FieldVisual& Visual() { return *visual_; }
    const FieldVisual& Visual() const { return *visual_; }

    void ResetView(bool restoring) override;
    void RemoveAllSprites() override;
    void Update(int elapsedMs) override;
    void AttachSprite(int cell, ABall* ball) override;
    void DropSprite(int cell) override;
    void CreateSprite(int cell, int slot) override;
    void ExplodeSprite(int cell) override;
    void RefreshSkins() override { visual_->RefreshSkins(); }
    void SetSpritesVisible(bool paused) override { visual_->SetSpritesVisible(paused); }
    void StopSprites() override { visual_->StopSprites(); }
    bool IsBusy() const override { return State() != ViewState::kIdle || visual_->IsBusy(); }

private:
    // Hands the piece under way to the visual when it plays none.
    void HandOver();

    std::unique_ptr<FieldVisual> visual_;
};

} // namespace pelloria
