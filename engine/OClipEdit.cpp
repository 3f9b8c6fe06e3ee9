/*
 * Implements a single-line text field drawn over a button-like sprite: layer 1 holds the rendered
 * text and, while the field has focus, a further layer holds the caret. The text, the caret index
 * and the first visible character are the state that every edit updates. After each edit Redraw
 * renders the visible part of the text in the field's own style and moves the caret. Animate
 * blinks the caret on a clock shared by every field.
 */
#include "engine/OClipEdit.h"

#include "engine/OSoundPlayer.h"
#include "engine/TextStyleScope.h"
#include "platform/KeyCodes.h"

#include <algorithm>
#include <cctype>

namespace pelloria {

namespace {

constexpr int kBlinkMs = 300;
constexpr int kMeasuredCharacters = 999;

// One blink clock for every field, as there is one caret at a time.
int& BlinkTimer() {
    static int timer = 0;
    return timer;
}

} // namespace

OClipEdit::OClipEdit() : textStyle(SharedTextStyle()) {}

bool OClipEdit::Load(const std::filesystem::path& path, std::string* error) {
    const bool loaded = OClip::Load(path, error);
    // The text box follows the loaded picture's size, so it is reset after every load, failed ones
    // included.
    ResetTextBox();
    return loaded;
}

void OClipEdit::ResetTextBox() { SetTextBox(0, 0, width, height); }

void OClipEdit::SetTextBox(int left, int top, int right, int bottom) {
    boxLeft_ = left, boxTop_ = top, boxRight_ = right, boxBottom_ = bottom;
    Redraw();
}

void OClipEdit::SetText(const std::string& text) {
    // Text longer than maxLength is cut to that length, and a negative maxLength leaves the text
    // empty.
    text_ = text.substr(0, static_cast<std::size_t>(std::max(0, maxLength)));
    caret_ = static_cast<int>(text_.size());
    firstVisible_ = 0;
    ScrollToCaret();
    Redraw();
}

int OClipEdit::TextWidth(int from, int to) const {
    if (to <= from) {
        return 0;
    }
    TextStyleScope scope(textStyle); // the field measures and draws in its own style
    int width = 0, height = 0;
    // Runs longer than 999 characters are measured by their first 999.
    const int count = std::min(to - from, kMeasuredCharacters);
    textPicture_->TextExtent(std::string_view(text_).substr(static_cast<std::size_t>(from),
                                                            static_cast<std::size_t>(count)),
                             width, height);
    return width;
}

bool OClipEdit::Fits(int from, int to) const { return TextWidth(from, to) <= boxRight_ - boxLeft_; }

// Finds the first start from which the text up to the caret fits, then backs off one character. If
// the text fits from index 3, display starts at 2.
void OClipEdit::ScrollToCaret() {
    int first = 0;
    while (first < caret_ && !Fits(first, caret_)) {
        ++first;
    }
    firstVisible_ = std::max(0, first - 1);
}

// The text is rendered from firstVisible_ onward on a box-sized picture filled with the background
// colour. That colour becomes the colour key, and the picture is placed at the box corner.
void OClipEdit::Redraw() {
    TextStyleScope scope(textStyle); // the field measures and draws in its own style
    const int boxWidth = std::max(1, boxRight_ - boxLeft_);
    const int boxHeight = std::max(1, boxBottom_ - boxTop_);
    auto picture =
        std::make_unique<OBitmap>(boxWidth, boxHeight, nullptr, textStyle.backgroundColour);
    picture->Label("edit fields");
    picture->xOffset = boxLeft_;
    picture->yOffset = boxTop_;
    picture->DrawText(std::string_view(text_).substr(static_cast<std::size_t>(
                          std::min<int>(firstVisible_, static_cast<int>(text_.size())))),
                      0, 0);
    picture->colourKey = textStyle.backgroundColour; // only the glyphs show
    if (layers.size() < 2) {
        layers.resize(2, nullptr);
    }
    textPicture_ = std::move(picture);
    // PaintCaret measures with the new text picture, so it has to run after this assignment.
    layers[1] = textPicture_.get();
    PaintCaret(caretLit_);
    needsRedraw = true;
}

void OClipEdit::PaintCaret(bool lit) {
    const int caretHeight = std::max(1, textStyle.points);
    // The caret is rebuilt only when the point size changes, and its slot in layers is switched to
    // the new picture.
    if (caretPicture_->Width() != 2 || caretPicture_->Height() != caretHeight) {
        auto resized = std::make_unique<OBitmap>(2, caretHeight);
        std::replace(layers.begin(), layers.end(), caretPicture_.get(), resized.get());
        caretPicture_ = std::move(resized);
    }
    caretPicture_->fillColour = lit ? textStyle.textColour : textStyle.backgroundColour;
    caretPicture_->Fill();
    caretPicture_->colourKey = textStyle.backgroundColour;
    // The caret sits after the width of the visible text before it, 3 pixels below the top of the
    // box.
    caretPicture_->xOffset = boxLeft_ + TextWidth(firstVisible_, caret_);
    caretPicture_->yOffset = boxTop_ + 3;
}

void OClipEdit::SetFocus(bool on) {
    // On focus the caret layer is added after slot 1, the caret goes to the end, and the text is
    // shown from its first character.
    if (on) {
        if (!caretShown_) {
            layers.resize(std::max<std::size_t>(layers.size(), 2), nullptr);
            layers.push_back(caretPicture_.get());
            caretShown_ = true;
        }
        focused = true;
        caret_ = static_cast<int>(text_.size());
        firstVisible_ = 0;
        Redraw();
    } else {
        // Every caret entry is removed from layers, and the field falls back to the button's
        // unfocused look.
        if (caretShown_) {
            layers.erase(std::remove(layers.begin(), layers.end(), caretPicture_.get()),
                         layers.end());
            caretShown_ = false;
        }
        focused = false;
        OClipButton::SetFocus(false);
        needsRedraw = true;
    }
}

bool OClipEdit::HoverTest(int px, int py, bool mouseDown) {
    // Unlike a button, the field shows no pressed look while the mouse is held; it returns to the
    // normal look instead.
    if (!mouseDown && Inside(px, py)) {
        ShowLook(2);
        return true;
    }
    if (currentSequence != 0) {
        ShowLook(0);
    }
    return false;
}

bool OClipEdit::PressTest(int px, int py) {
    // A press anywhere else takes focus away, so clicking outside ends editing.
    if (!Inside(px, py)) {
        SetFocus(false);
        return false;
    }
    SetFocus(true);
    ShowLook(1);
    armed = true;
    return true;
}

bool OClipEdit::OnKeyDown(int key, int) {
    const int length = static_cast<int>(text_.size());
    switch (key) {
    case kKeyLeft:
        if (caret_ > 0) {
            // Moving left past the first visible character scrolls back by one.
            if (caret_ == firstVisible_) {
                --firstVisible_;
            }
            --caret_;
        }
        break;
    case kKeyRight:
        if (caret_ < length) {
            ++caret_;
            if (!Fits(firstVisible_, caret_)) {
                ++firstVisible_;
            }
        }
        break;
    // Delete moves neither the caret nor the scroll.
    case kKeyDelete:
        if (caret_ < length) {
            text_.erase(static_cast<std::size_t>(caret_), 1);
        }
        break;
    case kKeyHome:
        caret_ = 0;
        firstVisible_ = 0;
        break;
    case kKeyEnd:
        caret_ = length;
        ScrollToCaret();
        break;
    default: break;
    }
    Redraw();
    return false;
}

void OClipEdit::OnChar(int ch, int) {
    // Backspace removes the character before the caret. Codes 32 to 127 are inserted at the caret
    // unless hexOnly or allowedCharacters rejects them or the text has reached maxLength. Any
    // other code returns without a redraw.
    if (ch == kKeyBackspace) {
        if (!text_.empty() && caret_ > 0) {
            text_.erase(static_cast<std::size_t>(caret_ - 1), 1);
            --caret_;
            ScrollToCaret();
        }
    } else if (ch >= 32 && ch <= 127) {
        // A non-hex character in a hex field plays a warning; characters that allowedCharacters
        // rejects are dropped silently.
        if (hexOnly && !std::isxdigit(ch)) {
            OSoundPlayer::Instance().PlayWarning();
            return;
        }
        if (!allowedCharacters.empty() &&
            allowedCharacters.find(static_cast<char>(ch)) == std::string::npos) {
            return;
        }
        if (static_cast<int>(text_.size()) < maxLength) {
            text_.insert(static_cast<std::size_t>(caret_), 1, static_cast<char>(ch));
            ++caret_;
            if (!Fits(firstVisible_, caret_)) {
                ++firstVisible_;
            }
        }
    } else {
        return;
    }
    Redraw();
}

int OClipEdit::NextDeadlineMs() const {
    // Only a field that shows its caret asks to be woken, for its next blink.
    return caretShown_ ? DeadlineAfter(BlinkTimer(), kBlinkMs) : kNoDeadline;
}

void OClipEdit::Animate(int elapsedMs) {
    // Every field's tick advances the shared clock, but only a field showing its caret flips the
    // caret and resets the clock, once more than 300 ms have gathered.
    BlinkTimer() += elapsedMs;
    if (caretShown_ && BlinkTimer() > kBlinkMs) {
        BlinkTimer() = 0;
        caretLit_ = !caretLit_;
        PaintCaret(caretLit_);
        needsRedraw = true;
    }
    OClipButton::Animate(elapsedMs);
}

} // namespace pelloria
