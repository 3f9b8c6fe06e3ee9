/*
 * Keeps one line of text with a caret and an anchor whose span is the selection. Every edit, move
 * and paste ends in Done, which first scrolls the view to the caret and then calls the virtual
 * Changed so a drawing subclass can redraw. HandleKey and HandleChar map editing keys and typed
 * characters onto these operations, and the clipboard goes through PlatformWindow.
 */
#include "engine/EnterField.h"

#include "platform/KeyCodes.h"
#include "platform/PlatformWindow.h"

#include <algorithm>

namespace pelloria {

namespace {

constexpr int kBackspaceChar = 8;
constexpr int kFirstTyped = 32;
constexpr int kLastTyped = 255;

} // namespace

bool EnterField::Allowed(unsigned char c) const {
    if (c < kFirstTyped) {
        return false;
    }
    return allowedCharacters.empty() ||
           allowedCharacters.find(static_cast<char>(c)) != std::string::npos;
}

int EnterField::SelectionStart() const { return std::min(anchor_, caret_); }
int EnterField::SelectionEnd() const { return std::max(anchor_, caret_); }

void EnterField::EraseSelection() {
    const int start = SelectionStart();
    text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(SelectionEnd() - start));
    caret_ = anchor_ = start;
}

bool EnterField::InsertChar(int ch) {
    ch &= 0xFF; // characters above 127 may arrive as negative bytes
    // After the mask ch is 0..255, e.g. -23 becomes 233, and a refused character returns before
    // any selection is erased.
    if (ch < kFirstTyped || ch > kLastTyped || !Allowed(static_cast<unsigned char>(ch))) {
        return false;
    }
    // The selection goes first, so typing over it in a full field still fits: 255 characters with
    // 3 selected become 252, then the new one goes in.
    if (HasSelection()) {
        EraseSelection();
    }
    if (static_cast<int>(text_.size()) >= maxLength) {
        Done();
        if (onFull) {
            onFull();
        }
        return false;
    }
    text_.insert(text_.begin() + caret_, static_cast<char>(ch));
    anchor_ = ++caret_;
    Done();
    return true;
}

void EnterField::DeleteBefore() {
    if (HasSelection()) {
        EraseSelection();
    } else if (caret_ > 0) {
        text_.erase(static_cast<std::size_t>(--caret_), 1);
        anchor_ = caret_;
    }
    Done();
}

void EnterField::DeleteAfter() {
    if (HasSelection()) {
        EraseSelection();
    } else if (caret_ < static_cast<int>(text_.size())) {
        text_.erase(static_cast<std::size_t>(caret_), 1);
    }
    Done();
}

void EnterField::MoveTo(int position, bool extend) {
    // Out-of-range positions clamp: MoveLeft at caret 0 asks for -1 and stays at 0.
    caret_ = std::clamp(position, 0, static_cast<int>(text_.size()));
    if (!extend) {
        anchor_ = caret_;
    }
    Done();
}

void EnterField::MoveLeft(bool extend) {
    // Without Shift a selection collapses to its left end.
    MoveTo(HasSelection() && !extend ? SelectionStart() : caret_ - 1, extend);
}

void EnterField::MoveRight(bool extend) {
    MoveTo(HasSelection() && !extend ? SelectionEnd() : caret_ + 1, extend);
}

void EnterField::MoveHome(bool extend) { MoveTo(0, extend); }
void EnterField::MoveEnd(bool extend) { MoveTo(static_cast<int>(text_.size()), extend); }

void EnterField::SelectAll() {
    anchor_ = 0;
    caret_ = static_cast<int>(text_.size());
    Done();
}

std::string EnterField::SelectedText() const {
    return text_.substr(static_cast<std::size_t>(SelectionStart()),
                        static_cast<std::size_t>(SelectionEnd() - SelectionStart()));
}

bool EnterField::Copy() const {
    return PlatformWindow::SetClipboardText(HasSelection() ? SelectedText() : text_);
}

void EnterField::Paste() { InsertText(PlatformWindow::ClipboardText()); }

void EnterField::InsertText(std::string_view text) {
    // Text of 200 bytes or more is ignored whole: nothing is erased and Done does not run.
    if (text.size() >= kLongestPaste) {
        return;
    }
    if (HasSelection()) {
        EraseSelection();
    }
    bool full = false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (static_cast<int>(text_.size()) >= maxLength) {
            // onFull is told only when the first character that did not fit would have been
            // allowed: with maxLength 10, 8 characters and "abc" pasted, a and b go in and the
            // allowed c sets full.
            full = Allowed(byte);
            break;
        }
        if (Allowed(byte)) {
            text_.insert(text_.begin() + caret_, c);
            ++caret_;
        }
    }
    anchor_ = caret_;
    Done();
    if (full && onFull) {
        onFull();
    }
}

void EnterField::SetText(std::string_view text) {
    text_ = text.substr(0, static_cast<std::size_t>(std::max(0, maxLength)));
    caret_ = anchor_ = static_cast<int>(text_.size());
    firstVisible_ = 0;
    Done();
}

bool EnterField::HandleKey(int key, int modifiers) {
    const bool shift = (modifiers & kModShift) != 0;
    const bool ctrl = (modifiers & kModCtrl) != 0;
    switch (key) {
    case kKeyLeft: MoveLeft(shift); return true;
    case kKeyRight: MoveRight(shift); return true;
    case kKeyHome: MoveHome(shift); return true;
    case kKeyEnd: MoveEnd(shift); return true;
    case kKeyDelete:
        if (shift) { // Shift+Delete cuts
            Copy();
        }
        DeleteAfter();
        return true;
    case kKeyInsert:
        if (ctrl) {
            Copy();
            return true;
        }
        if (shift) {
            Paste();
            return true;
        }
        return false;
    default: break;
    }
    if (!ctrl) {
        return false;
    }
    // Letters are compared in upper case, as virtual-key codes give them.
    switch (key) {
    case 'A': SelectAll(); return true;
    case 'C': Copy(); return true;
    case 'V': Paste(); return true;
    case 'X':
        // Without a selection Ctrl+X does nothing but still counts as used.
        if (HasSelection()) {
            Copy();
            DeleteAfter();
        }
        return true;
    default: return false;
    }
}

bool EnterField::HandleChar(int ch) {
    if (ch == kBackspaceChar) {
        DeleteBefore();
        return true;
    }
    return InsertChar(ch);
}

void EnterField::UpdateView() {
    if (visibleCells <= 0) {
        firstVisible_ = 0;
        return;
    }
    const int length = static_cast<int>(text_.size());
    // The caret may sit one past the last shown cell: with 10 cells, caret 15 and the view from 0,
    // the view moves to start at 5.
    if (caret_ < firstVisible_) {
        firstVisible_ = caret_;
    } else if (caret_ - firstVisible_ > visibleCells) {
        firstVisible_ = caret_ - visibleCells;
    }
    // After deleting near the end, scroll back so the view is filled again;
    // never past the caret, which must stay in view.
    if (firstVisible_ > 0 && firstVisible_ != caret_ &&
        (caret_ - firstVisible_) * 4 < visibleCells * 3) {
        // With 10 cells, a 15-character text viewed from 5 and the caret at its end, three
        // Backspaces leave caret 12 and length 12; 12 - 5 is 7, under three quarters of 10, so the
        // view starts at 2. With the caret at the view's left edge the test is skipped, so moving
        // left scrolls one cell at a time.
        firstVisible_ = std::min(caret_, std::max(0, length - visibleCells));
    }
}

void EnterField::Done() {
    // The view is set first so Changed sees the new FirstVisible.
    UpdateView();
    Changed();
}

} // namespace pelloria
