#pragma once

#include "engine/OClipControl.h"

#include <memory>
#include <string>

namespace pelloria {

// A one-line text field: its own text style, a caret that blinks, a view
// that scrolls sideways, and optional limits on what may be typed.
class OClipEdit : public OClipButton {
public:
    OClipEdit();

    bool Load(const std::filesystem::path& path, std::string* error = nullptr) override;
    void SetFocus(bool on) override;
    bool HoverTest(int x, int y, bool mouseDown) override;
    bool PressTest(int x, int y) override;
    bool OnKeyDown(int key, int modifiers) override;
    void OnChar(int ch, int modifiers) override;
    void Animate(int elapsedMs) override;
    // The blinking caret wakes the loop only when it turns on or off.
    int NextDeadlineMs() const override;

    void SetText(const std::string& text);
    const std::string& Text() const { return text_; }
    int Caret() const { return caret_; }
    int FirstVisible() const { return firstVisible_; }
    // The text box inside the control; by default the whole control.
    void SetTextBox(int left, int top, int right, int bottom);
    void ResetTextBox();
    void Redraw(); // the text and the caret

    bool hexOnly = false;
    int maxLength = 255;
    std::string allowedCharacters;
    TextStyle textStyle; // copied from the shared style at creation

private:
    int TextWidth(int from, int to) const;
    bool Fits(int from, int to) const;
    void ScrollToCaret(); // as End does: the caret's text fits, one more to the left
    void PaintCaret(bool lit);

    std::string text_;
    int caret_ = 0;
    int firstVisible_ = 0;
    int boxLeft_ = 0, boxTop_ = 0, boxRight_ = 0, boxBottom_ = 0;
    std::unique_ptr<OBitmap> textPicture_ = std::make_unique<OBitmap>(1, 1);
    std::unique_ptr<OBitmap> caretPicture_ = std::make_unique<OBitmap>(1, 1);
    bool caretShown_ = false;
    bool caretLit_ = true;
};

} // namespace pelloria
