/*
 * An on-screen keyboard that types into an EnterFieldClp. Open works out which characters the
 * field allows, rebuilds the keys only when that set has changed, and places the panel at fixed
 * coordinates. Each key is a control paired with its character in keys_. A click, Enter or a
 * switch press reaches OnButtonCommand, which finds the character and hands it to Type. Type edits
 * the field at its end and redraws the text line; done closes the window and runs onDone. Type
 * does nothing until Open has set field_.
 */
#include "screens/AWndKeyboard.h"

#include "engine/EnterFieldClp.h"
#include "engine/SpriteText.h"
#include "engine/TextWatch.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace pelloria {

namespace {

// Delete and done are coded as control characters, which the list of candidate characters never
// holds, so they cannot clash with a typed key.
constexpr char kDelete = '\b';
constexpr char kDone = '\n';
constexpr int kMargin = 20;
constexpr int kTextY = 16;
constexpr int kFirstRowY = 58;
constexpr int kKeySize = 46;
constexpr int kPitch = 52;
constexpr int kPanel = 0x1E5C96, kEdge = 0xFFE14D, kCap = 0xF4F8FC, kWordCap = 0xBFE3FF;
constexpr int kSeeThrough = 0xFF00FF;

TextStyle CapStyle(int points) {
    TextStyle style;
    style.textColour = 0x123A5A;
    style.flags = TextStyle::kBold;
    style.points = points;
    return style;
}

// A rounded key with its caption in the middle.
std::unique_ptr<OBitmap> CapPicture(const std::string& caption, int width, int colour, int points) {
    // The bitmap starts in the see-through colour. Pixels the loop leaves unset stay see-through
    // through the colour key set at the end.
    auto picture = std::make_unique<OBitmap>(width, kKeySize, nullptr, kSeeThrough);
    picture->Label("on-screen keyboard");
    for (int y = 0; y < kKeySize; ++y) {
        for (int x = 0; x < width; ++x) {
            // dx and dy are the distances to the nearest side. dx + dy < 4 cuts 1 + 2 + 3 + 4 = 10
            // pixels off each corner, and the rim is 2 pixels wide.
            const int dx = std::min(x, width - 1 - x), dy = std::min(y, kKeySize - 1 - y);
            const bool corner = dx + dy < 4;
            const bool edge = dx < 2 || dy < 2;
            if (!corner) {
                picture->SetPixel(x, y, edge ? 0x0B3A66 : colour);
            }
        }
    }
    const auto text = TextPicture(caption, CapStyle(points));
    // The caption is centred on the key.
    picture->DrawKeyed(text.get(), (width - text->Width()) / 2, (kKeySize - text->Height()) / 2);
    picture->SetColourKey(kSeeThrough);
    return picture;
}

std::unique_ptr<OBitmap> PanelPicture() {
    auto picture =
        std::make_unique<OBitmap>(AWndKeyboard::kWidth, AWndKeyboard::kHeight, nullptr, kPanel);
    picture->Label("on-screen keyboard");
    // Filled with the panel colour, then given a 3-pixel border in kEdge.
    picture->Fill();
    for (int y = 0; y < AWndKeyboard::kHeight; ++y) {
        for (int x = 0; x < AWndKeyboard::kWidth; ++x) {
            const int dx = std::min(x, AWndKeyboard::kWidth - 1 - x);
            const int dy = std::min(y, AWndKeyboard::kHeight - 1 - y);
            if (dx < 3 || dy < 3) {
                picture->SetPixel(x, y, kEdge);
            }
        }
    }
    return picture;
}

} // namespace

AWndKeyboard::AWndKeyboard(OMainWindow* mainWindow) : ADialog(mainWindow, kWidth, kHeight) {
    auto panel = std::make_unique<OClip>();
    panel->AddFrame(PanelPicture());
    panel->z = kBackgroundDepth;
    AddSprite(std::move(panel));
}

void AWndKeyboard::Open(OEngine** activeSlot, EnterFieldClp& field) {
    field_ = &field;
    // Letters as names keep them, upper case, and what else the field allows.
    const std::string& allowed = field.allowedCharacters;
    std::string characters;
    // 38 candidates: 26 letters, 10 digits, the dash and the space. The view does not take the
    // literal's terminating null.
    for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789- ")) {
        // An empty allowed list lets every candidate through.
        if (allowed.empty() || allowed.find(c) != std::string::npos) {
            characters += c;
        }
    }
    // While the set is unchanged, the existing keys are kept.
    if (characters != built_) {
        Build(characters);
    }
    ShowText();
    // Low on the screen, under the field of the window it types for; not
    // centred as the other dialogs.
    SetRect((800 - kWidth) / 2, 600 - kHeight - 8, kWidth, kHeight);
    OKillWindowButton::Open(activeSlot);
}

void AWndKeyboard::Build(const std::string& characters) {
    for (auto& [ch, key] : keys_) {
        // The old controls are removed before the list that holds them is cleared.
        RemoveControl(key);
    }
    keys_.clear();
    built_ = characters;
    // Done and delete first: the scan of one switch comes to them soonest.
    const int wordWidth = 2 * kPitch + kKeySize;
    AddKey(kDone, Tr("Done"), kMargin, kFirstRowY, wordWidth);
    AddKey(kDelete, Tr("Delete"), kMargin + 3 * kPitch, kFirstRowY, wordWidth);
    // The space key exists only when the field allows a space.
    if (characters.find(' ') != std::string::npos) {
        AddKey(' ', TrC("key", "Space"), kMargin + 6 * kPitch, kFirstRowY, wordWidth);
    }
    // `at` counts only the keys laid in rows, 10 to a row, under the word row. For example at = 11
    // lands at x = 20 + 52 = 72, y = 58 + 2 * 52 = 162.
    int at = 0;
    for (char ch : characters) {
        if (ch == ' ') {
            continue;
        }
        AddKey(ch, std::string(1, ch), kMargin + (at % kColumns) * kPitch,
               kFirstRowY + (1 + at / kColumns) * kPitch, kKeySize);
        ++at;
    }
    SortByDepth();
}

OClipControl* AWndKeyboard::AddKey(char ch, const std::string& caption, int kx, int ky,
                                   int keyWidth) {
    // The word keys get the lighter cap and a smaller caption.
    const bool word = ch == kDone || ch == kDelete || ch == ' ';
    auto key = std::make_unique<AKeyCap>();
    key->AddFrame(CapPicture(caption, keyWidth, word ? kWordCap : kCap, word ? 13 : 17));
    if (word) { // a letter is no word to translate
        // Only the translated words are checked, against the key width less 4 pixels.
        TellShownText(caption, TextPicture(caption, CapStyle(13))->Width() < keyWidth - 4,
                      "keyboard key");
    }
    key->x = kx, key->y = ky;
    key->stopped = true;
    OClipControl* added = AddControl(std::move(key));
    // keys_ keeps the order of adding, so done and delete come first.
    keys_.emplace_back(ch, added);
    return added;
}

OClipControl* AWndKeyboard::Key(char ch) const {
    // The first key whose character matches, or null.
    for (const auto& [typed, key] : keys_) {
        if (typed == ch) {
            return key;
        }
    }
    return nullptr;
}

const std::string& AWndKeyboard::Text() const {
    // A static empty string lets a reference be returned before any field has been given.
    static const std::string kNone;
    return field_ ? field_->GetText() : kNone;
}

void AWndKeyboard::OnButtonCommand(OClipControl* control) {
    for (const auto& [ch, key] : keys_) {
        if (key == control) {
            Type(ch);
            return;
        }
    }
}

void AWndKeyboard::Type(char ch) {
    if (!field_) {
        return;
    }
    if (ch == kDone) {
        Done();
        return;
    }
    // The caret goes to the field's end before each edit, so the keyboard only adds or deletes at
    // the end.
    field_->MoveEnd(false);
    if (ch == kDelete) {
        field_->DeleteBefore();
    } else {
        field_->InsertChar(ch);
    }
    ShowText();
}

// The name as it stands, with a mark where the next letter goes.
void AWndKeyboard::ShowText() {
    // The previous line is dropped and rebuilt, with "_" after the text.
    Drop(shown_);
    TextStyle style = CapStyle(18);
    style.textColour = 0xFFFFFF;
    // The player's own letters: no text of the game's to check.
    auto line = std::make_unique<OClip>();
    line->AddFrame(TextPicture(Text() + "_", style));
    line->x = kMargin, line->y = kTextY;
    shown_ = AddSprite(std::move(line));
    // The window is drawn at once only when it already has a picture.
    if (Picture()) {
        Draw();
    }
}

void AWndKeyboard::Done() {
    Close(0);
    if (onDone) {
        onDone();
    }
}

void AWndKeyboard::OnKeyDown(int key, int modifiers) {
    if (key == kKeyEscape) {
        // Escape acts as done: what was typed stays in the field.
        Done();
    } else if (key == kKeyBackspace) {
        Type(kDelete);
    } else {
        ADialog::OnKeyDown(key, modifiers);
    }
}

void AWndKeyboard::OnChar(int ch, int) {
    // Typed characters are raised to upper case. Backspace and Enter, typed as characters, never
    // press delete or done; Backspace is handled in OnKeyDown.
    const char upper = static_cast<char>(std::toupper(ch));
    if (Key(upper) && upper != kDelete && upper != kDone) {
        Type(upper);
    }
}

bool AWndKeyboard::OnNavigationKey(int key, int modifiers) {
    const OClipControl* focused = keyFocus_.Focused();
    if ((key == kKeyUp || key == kKeyDown) && focused) {
        // The key of the next row up or down nearest under the one in focus.
        const double rowY = focused->y + (key == kKeyDown ? kPitch : -kPitch);
        const double middle = focused->x + focused->width / 2.0;
        OClipControl* nearest = nullptr;
        for (const auto& [ch, control] : keys_) {
            const auto distance = [&](const OClipControl* c) {
                // Keys are compared by how far their centres lie from the focused key's centre,
                // across the row.
                return std::abs(c->x + c->width / 2.0 - middle);
            };
            if (control->y == rowY && (!nearest || distance(control) < distance(nearest))) {
                nearest = control;
            }
        }
        if (nearest) {
            keyFocus_.Enter(nearest);
        }
        // True even when no row lies there, so Up on the top row leaves the focus where it is.
        return true;
    }
    return ADialog::OnNavigationKey(key, modifiers);
}

void AWndKeyboard::OnSwitchPress() {
    // Worked out before the press. Any key but done restarts the scan afterwards, so the next pick
    // begins again at done and delete.
    const bool typing = keyFocus_.Focused() != Key(kDone);
    ADialog::OnSwitchPress();
    if (typing) {
        keyFocus_.RestartScan();
    }
}

} // namespace pelloria
