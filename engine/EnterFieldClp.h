#pragma once

#include "engine/EnterField.h"
#include "engine/OClipControl.h"
#include "engine/SpriteText.h"

#include <memory>

namespace pelloria {

// The name field of the game's dialogs: an EnterField drawn with a sprite
// font in cells 28 pixels wide, with a blinking caret sprite. It takes the
// keys and characters its window object passes while it is focused.
class EnterFieldClp : public OClipControl, public EnterField {
public:
    static constexpr int kCellWidth = 28;
    static constexpr int kQuestionShift = 15;
    static constexpr int kBlinkMs = 300;

    // `font` and `caret` (two frames: lit, dark) stay owned by the caller.
    EnterFieldClp(const OClip* font, const OClip* caret, int x, int y, int depth, int width,
                  int height);

    void SetFocus(bool on) override;
    bool HoverTest(int x, int y, bool mouseDown) override;
    bool PressTest(int x, int y) override;
    bool OnKeyDown(int key, int modifiers) override;
    void OnChar(int ch, int modifiers) override;
    void Animate(int elapsedMs) override;
    bool IsBusy() const override { return focused || lifetime > 0 || IsMoving(); }

    // The window object's paste keys (Ctrl+V, Shift+Insert, Shift+numpad 0):
    // pastes through the field's own rules. True when it was one of them.
    bool TakePasteKey(int key, int modifiers);

protected:
    void Changed() override;

private:
    void PlaceCaret();

    const OClip* caretClip_;
    SpriteText letters_;
    std::unique_ptr<OBitmap> box_;
    std::unique_ptr<OBitmap> caret_;
    int blinkTimer_ = 0;
    bool caretLit_ = true;
};

} // namespace pelloria
