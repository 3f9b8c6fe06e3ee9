/*
 * Moves a keyboard or switch focus over a window's controls and marks it with a frame sprite.
 * focused_ is only a pointer, checked on each use against the window's current focusable controls,
 * so a control that becomes hidden, disabled or removed is simply no longer focused. Tab, the pad
 * keys and arrows step through the controls in window order with Move. Scan steps through them on
 * a timer, and Return and Choose press the focused one with a synthetic click at its centre.
 * FocusOn clears every control's own focus, gives it back only to edit fields and replaces the
 * frame.
 */
#include "engine/KeyFocus.h"

#include "engine/EnterField.h"
#include "engine/OClipEdit.h"
#include "engine/OEngine.h"
#include "platform/KeyCodes.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace pelloria {

namespace {

constexpr int kFrameColour = 0xFFE14D;
constexpr int kFrameKey = 0xFF00FF;
constexpr int kFrameWidth = 3;
constexpr int kFrameGap = 3;
constexpr double kFrameDepth = -100000; // over everything in the window

// Edit fields take Left, Right and Enter themselves.
bool IsEdit(const OClipControl* control) {
    return dynamic_cast<const OClipEdit*>(control) || dynamic_cast<const EnterField*>(control);
}

bool Focusable(const OClipControl& control) {
    return control.visible && !control.disabled && control.width > 0 && control.height > 0;
}

std::vector<OClipControl*> FocusableControls(const OEngine& window) {
    std::vector<OClipControl*> found;
    for (OClipControl* control : window.Controls()) {
        if (Focusable(*control)) {
            found.push_back(control);
        }
    }
    return found;
}

} // namespace

OClipControl* KeyFocus::Focused() const {
    // focused_ is only compared, never dereferenced, because it may point at a control the window
    // no longer holds.
    for (OClipControl* control : window_.Controls()) {
        if (control == focused_ && Focusable(*control)) {
            return control;
        }
    }
    return nullptr;
}

bool KeyFocus::FrameInWindow() const {
    const auto& sprites = window_.Sprites();
    // The window may no longer hold the frame, so it is looked for before any RemoveSprite.
    return frame_ && std::find(sprites.begin(), sprites.end(), frame_) != sprites.end();
}

void KeyFocus::Reset() {
    focused_ = nullptr;
    withdrawn_ = nullptr;
    ShowFrame(nullptr);
}

void KeyFocus::Enter(const OClipControl* preferred) {
    const std::vector<OClipControl*> controls = FocusableControls(window_);
    // A field that already takes the typing keeps it, and the ring comes to it.
    for (const OClipControl* control : controls) {
        preferred = !preferred && control->focused ? control : preferred;
    }
    const auto at = std::find(controls.begin(), controls.end(), preferred);
    if (at == controls.end()) {
        // When the preferred control is absent or not focusable, Move goes one on from a
        // still-valid focus, or else to the first control.
        Move(1);
        return;
    }
    FocusOn(*at);
}

void KeyFocus::Withdraw() {
    const OClipControl* focused = Focused();
    Reset();
    withdrawn_ = focused;
}

void KeyFocus::Restore() {
    const OClipControl* back = withdrawn_;
    withdrawn_ = nullptr;
    if (!back) {
        return;
    }
    // The withdrawn control comes back only if it is still focusable.
    for (OClipControl* control : FocusableControls(window_)) {
        if (control == back) {
            FocusOn(control);
        }
    }
}

bool KeyFocus::OnKey(int key, int modifiers, bool arrowsMove) {
    OClipControl* focused = Focused();
    const bool inEdit = IsEdit(focused);
    const bool back = ((key == kKeyTab) && (modifiers & kModShift)) || key == kPadY;
    if (key == kKeyTab || key == kPadX || key == kPadY) {
        return Move(back ? -1 : 1);
    }
    // Left and Right stay with an edit field's caret; Up and Down still move.
    if (arrowsMove && !(inEdit && (key == kKeyLeft || key == kKeyRight))) {
        if (key == kKeyDown || key == kKeyRight) {
            return Move(1);
        }
        if (key == kKeyUp || key == kKeyLeft) {
            return Move(-1);
        }
    }
    // Return in an edit field is left to the field and its window.
    if (key == kKeyReturn && focused && !inEdit) {
        Activate(*focused);
        return true;
    }
    return false;
}

bool KeyFocus::Move(int step) {
    const std::vector<OClipControl*> controls = FocusableControls(window_);
    if (controls.empty()) {
        return false;
    }
    const auto at = std::find(controls.begin(), controls.end(), Focused());
    const int count = static_cast<int>(controls.size());
    int index = at == controls.end()
                    ? (step > 0 ? 0 : count - 1)
                    : (static_cast<int>(at - controls.begin()) + step + count) % count;
    FocusOn(controls[index]);
    return true;
}

bool KeyFocus::Scan(int elapsedMs, int stepMs, bool wrap) {
    scanMs_ += elapsedMs;
    if (scanMs_ < stepMs) {
        return false;
    }
    // Time past the step is dropped, not carried into the next one.
    scanMs_ = 0;
    std::vector<OClipControl*> controls = FocusableControls(window_);
    // Edit fields are never reached by the scan.
    std::erase_if(controls, [](const OClipControl* control) { return IsEdit(control); });
    if (controls.empty()) {
        return false;
    }
    const auto at = std::find(controls.begin(), controls.end(), Focused());
    if (at == controls.end() || std::exchange(restart_, false)) {
        FocusOn(controls.front());
    } else if (at + 1 != controls.end()) {
        FocusOn(*(at + 1));
    } else if (wrap) {
        FocusOn(controls.front());
    } else {
        // Without wrap the focus and frame go at the end, and the next step starts again at the
        // first control.
        Reset();
    }
    return true;
}

void KeyFocus::RestartScan() { restart_ = true; }

bool KeyFocus::Choose() {
    OClipControl* focused = Focused();
    if (!focused) {
        return false;
    }
    scanMs_ = 0; // the choice stays framed a whole step
    Activate(*focused);
    return true;
}

void KeyFocus::FocusOn(OClipControl* control) {
    for (OClipControl* other : window_.Controls()) {
        // Only an edit field is given SetFocus(true), so at most one field takes the typed
        // characters; other controls are only framed.
        other->SetFocus(false);
    }
    focused_ = control;
    // An edit field in focus takes the typed characters.
    if (IsEdit(control)) {
        control->SetFocus(true);
    }
    ShowFrame(focused_);
}

void KeyFocus::Activate(OClipControl& control) {
    // The same way as a click in its middle, so every window keeps its own
    // handling of its controls.
    const int cx = window_.x + static_cast<int>(control.x) + control.width / 2;
    const int cy = window_.y + static_cast<int>(control.y) + control.height / 2;
    window_.OnLButtonDown(cx, cy);
    window_.OnLButtonUp(cx, cy);
}

void KeyFocus::ShowFrame(const OClipControl* control) {
    if (FrameInWindow()) {
        window_.RemoveSprite(frame_);
    }
    frame_ = nullptr;
    if (!control) {
        return;
    }
    // A 60 x 20 control gets a 72 x 32 frame placed 6 pixels up and left of it, a 3-pixel edge
    // with a 3-pixel gap inside.
    const int width = control->width + 2 * (kFrameGap + kFrameWidth);
    const int height = control->height + 2 * (kFrameGap + kFrameWidth);
    auto bitmap = std::make_unique<OBitmap>(width, height, nullptr, kFrameKey);
    bitmap->Label("focus frames");
    bitmap->Fill();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x < kFrameWidth || y < kFrameWidth || x >= width - kFrameWidth ||
                              y >= height - kFrameWidth;
            if (edge) {
                bitmap->SetPixel(x, y, kFrameColour);
            }
        }
    }
    bitmap->SetColourKey(kFrameKey);
    auto frame = std::make_unique<OClip>();
    frame->AddFrame(std::move(bitmap));
    frame->x = control->x - kFrameGap - kFrameWidth;
    frame->y = control->y - kFrameGap - kFrameWidth;
    frame->z = kFrameDepth;
    frame->moving = false;
    frame->stopped = true;
    // The window owns the frame; frame_ only points at it so it can be removed later.
    frame_ = window_.AddSprite(std::move(frame));
    window_.SortByDepth();
}

} // namespace pelloria
