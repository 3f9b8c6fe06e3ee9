/*
 * Draws an EnterField as an OClipControl's layers. A colour-key box gives the field its size and
 * place, a SpriteText supplies the layers of the shown letters, and a caret bitmap goes on top
 * while the field is focused. Each edit ends in Changed, which rebuilds the layer list; focus
 * changes, clicks and the blink timer in Animate all redraw through it.
 */
#include "engine/EnterFieldClp.h"

#include "platform/KeyCodes.h"

#include <algorithm>

namespace pelloria {

namespace {

constexpr int kBoxKey = 0xFF00FF;

} // namespace

EnterFieldClp::EnterFieldClp(const OClip* font, const OClip* caret, int left, int top, int depth,
                             int fieldWidth, int fieldHeight)
    : caretClip_(caret), letters_(font) {
    // The box is all colour key: it only gives the field its size and place.
    AddFrame(std::make_unique<OBitmap>(1, 1, nullptr, kBoxKey));
    box_ = std::make_unique<OBitmap>(std::max(1, fieldWidth), std::max(1, fieldHeight), nullptr,
                                     kBoxKey);
    box_->colourKey = kBoxKey;
    width = box_->Width();
    height = box_->Height();
    x = left, y = top, z = depth;
    // A 200-pixel field gives 7 cells; one narrower than 28 pixels still gets 1.
    visibleCells = std::max(1, fieldWidth / kCellWidth);
    Changed();
}

void EnterFieldClp::Changed() {
    const int first = FirstVisible();
    // The start is clamped to the text's length, as substr throws when it lies past the end.
    const std::string shown =
        GetText().substr(std::min<std::size_t>(static_cast<std::size_t>(first), GetText().size()),
                         static_cast<std::size_t>(visibleCells));
    letters_.SetCells(shown, kCellWidth, kQuestionShift);
    // The layers are rebuilt from nothing, so PlaceCaret can free the old caret bitmap with no
    // stale pointer left among them.
    layers.assign(1, box_.get());
    for (std::size_t i = 1; i < letters_.layers.size(); ++i) {
        layers.push_back(letters_.layers[i]);
    }
    PlaceCaret();
    needsRedraw = true;
}

void EnterFieldClp::PlaceCaret() {
    caret_.reset();
    if (!focused || !caretClip_ || caretClip_->Frames().empty()) {
        return;
    }
    const auto& frames = caretClip_->Frames();
    const OBitmap& look = *frames[caretLit_ || frames.size() < 2 ? 0 : 1];
    caret_ = std::make_unique<OBitmap>(look);
    // Caret 5 with the view from 2 puts it 3 cells in, at 84 pixels.
    caret_->xOffset = (Caret() - FirstVisible()) * kCellWidth;
    caret_->yOffset = (height - look.Height()) / 2;
    layers.push_back(caret_.get());
}

void EnterFieldClp::SetFocus(bool on) {
    focused = on;
    caretLit_ = true;
    blinkTimer_ = 0;
    Changed();
}

bool EnterFieldClp::HoverTest(int px, int py, bool) { return Inside(px, py); }

bool EnterFieldClp::PressTest(int px, int py) {
    if (!Inside(px, py)) {
        return false;
    }
    // A click puts the caret at the nearest cell edge.
    const int cell = (px - static_cast<int>(x) + kCellWidth / 2) / kCellWidth;
    // Focus is set before MoveTo, so the Changed that MoveTo ends in already draws the caret.
    if (!focused) {
        focused = true;
    }
    MoveTo(FirstVisible() + cell, false);
    return true;
}

bool EnterFieldClp::OnKeyDown(int key, int modifiers) {
    const bool used = HandleKey(key, modifiers);
    caretLit_ = true;
    blinkTimer_ = 0;
    return used;
}

void EnterFieldClp::OnChar(int ch, int) {
    caretLit_ = true;
    blinkTimer_ = 0;
    HandleChar(ch);
}

bool EnterFieldClp::TakePasteKey(int key, int modifiers) {
    const bool paste = (key == 'V' && (modifiers & kModCtrl)) ||
                       ((key == kKeyInsert || key == kKeyNumpad0) && (modifiers & kModShift));
    if (!paste || !focused) {
        return false;
    }
    Paste();
    return true;
}

void EnterFieldClp::Animate(int elapsedMs) {
    if (lifetime > 0) {
        lifetime = std::max(0, lifetime - elapsedMs);
    }
    if (!focused) {
        return;
    }
    blinkTimer_ += elapsedMs;
    // Toggles once more than 300 ms have gathered: at 16 ms a frame that is the 19th frame, 304
    // ms, and the 4 ms over are dropped.
    if (blinkTimer_ > kBlinkMs) {
        blinkTimer_ = 0;
        caretLit_ = !caretLit_;
        Changed();
    }
}

} // namespace pelloria
