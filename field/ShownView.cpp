#include "field/ShownView.h"

namespace pelloria {

ShownView::ShownView(Field& field, std::unique_ptr<FieldVisual> visual)
    : InstantView(field), visual_(std::move(visual)) {}

void ShownView::ResetView(bool restoring) {
    InstantView::ResetView(restoring);
    visual_->ResetView();
}

void ShownView::RemoveAllSprites() {
    InstantView::RemoveAllSprites();
    visual_->RemoveAllSprites();
}

void ShownView::HandOver() {
    TakeEvents(); // balls put in, dropped or exploded were shown as it happened
    if (!visual_->Playing() && TakePiece()) {
        visual_->Play(State(), TakeEvents());
    }
}

// A piece that starts in this frame, even from a shot landing during the
// flight's steps, shows its first step in this frame, and the rules go on
// in the frame that showed the last step of the one before.
void ShownView::Update(int elapsedMs) {
    HandOver();
    visual_->Simulate(elapsedMs);
    HandOver();
    visual_->Animate();
    while (PieceTaken() && !visual_->Playing()) {
        EndPiece();
        HandOver();
    }
}

void ShownView::AttachSprite(int cell, ABall* ball) {
    InstantView::AttachSprite(cell, ball);
    visual_->AttachSprite(cell, ball);
}

void ShownView::DropSprite(int cell) {
    InstantView::DropSprite(cell);
    visual_->DropSprite(cell);
}

void ShownView::CreateSprite(int cell, int slot) {
    InstantView::CreateSprite(cell, slot);
    visual_->CreateSprite(cell, slot);
}

void ShownView::ExplodeSprite(int cell) {
    InstantView::ExplodeSprite(cell);
    visual_->ExplodeSprite(cell);
}

} // namespace pelloria
