#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pelloria {

// A one-line text field's editing: the text, a caret, a selection, the
// longest text and the characters it may hold, and which character the view
// starts at. What it looks like is the drawing subclass's.
class EnterField {
public:
    virtual ~EnterField() = default;

    // A typed character (32..255): allowed and with room, it replaces the
    // selection or goes in at the caret. False when it was refused.
    bool InsertChar(int ch);
    // Backspace and Delete: the selection, else the character before or after the caret.
    void DeleteBefore();
    void DeleteAfter();
    // Caret moves; `extend` grows the selection (Shift), otherwise it is dropped.
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveHome(bool extend);
    void MoveEnd(bool extend);
    void MoveTo(int position, bool extend);
    void SelectAll();

    std::string SelectedText() const;
    // The selection to the clipboard (the whole text when nothing is selected).
    bool Copy() const;
    // The clipboard's text in place of the selection; see InsertText.
    void Paste();
    // Inserts what of `text` may be typed, up to the longest text, so that a
    // paste never makes a text the field would not take key by key. Text of
    // 200 characters or more is not taken at all.
    void InsertText(std::string_view text);

    // Editing keys (virtual-key codes): true when the field used the key.
    bool HandleKey(int key, int modifiers);
    // Characters: Backspace (8) and the typed ones; true when used.
    bool HandleChar(int ch);

    const std::string& GetText() const { return text_; }
    // Keeps what fits the longest text; caret at the end.
    void SetText(std::string_view text);
    int Caret() const { return caret_; }
    int SelectionStart() const;
    int SelectionEnd() const;
    bool HasSelection() const { return anchor_ != caret_; }
    int FirstVisible() const { return firstVisible_; }

    static constexpr std::size_t kLongestPaste = 200;

    int maxLength = 255;
    std::string allowedCharacters; // empty: any character 32..255
    int visibleCells = 0;          // characters the view shows; 0: no scrolling
    // Told when a character is turned away because the text is as long as
    // it may be: a player must see why the letter did not come.
    std::function<void()> onFull;

protected:
    // The text, caret or selection changed.
    virtual void Changed() {}

private:
    bool Allowed(unsigned char c) const;
    void EraseSelection();
    void UpdateView();
    void Done();

    std::string text_;
    int caret_ = 0;
    int anchor_ = 0; // the selection runs from here to the caret
    int firstVisible_ = 0;
};

} // namespace pelloria
