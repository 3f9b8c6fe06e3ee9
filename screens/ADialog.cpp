/*
 * Base for the game's dialogs, which builds backgrounds, pill buttons, sprite-font lines,
 * system-text lines and name fields from numbered picture files. Every load is handed
 * missingFile_, the slot that reports a missing sprite file. The dialog keeps the fonts and the
 * caret, loading each on first use; the window owns the added sprites. Open drops the full-name
 * note and centres the dialog before the base opens it, and Close first clears a pending burst
 * button.
 */
#include "screens/ADialog.h"

#include "engine/EnterFieldClp.h"
#include "engine/TextWatch.h"
#include "packnames/AssetNames.h"
#include "platform/Translate.h"

#include <algorithm>

namespace pelloria {

namespace names = assetnames;

ADialog::ADialog(OMainWindow* mainWindow, int width, int height)
    : OKillWindowButton(mainWindow, 0, 0, width, height) {
    seeThrough = true; // the panels' corners are see-through
    // Only what changes is drawn again: the sparkles would otherwise have the
    // whole dialog redrawn for every shown frame.
    drawMode = kDirtyRectangles;
    dropsPanels = true;
}

// Centred when it opens: the dialogs are made while the main window still
// has the intro's size.
void ADialog::Open(OEngine** activeSlot) {
    // The note is dropped here, so it lasts only until the window opens again.
    Drop(fullNote_);
    CenterInMainWindow();
    OKillWindowButton::Open(activeSlot);
}

void ADialog::Close(int result) {
    // Otherwise the burst button would act when the dialog next opens.
    if (pending) {
        // The burst button is made visible again and the pending press is forgotten.
        pendingButton->visible = true;
        pending = false;
        pendingButton = nullptr;
    }
    OKillWindowButton::Close(result);
}

OClip* ADialog::AddBackground(int generalPicture) {
    auto background =
        LoadClip<OClip>(names::FileName(names::kGeneralFile, generalPicture), missingFile_);
    background->z = kBackgroundDepth;
    background->panel = true;
    return AddSprite(std::move(background));
}

OClipButton* ADialog::AddButton(int buttonNumber, int bx, int by, int id) {
    auto button =
        LoadClip<OClipButton>(names::FileName(names::kButtonFile, buttonNumber), missingFile_);
    button->x = bx, button->y = by;
    button->id = id;
    button->pixelExact = true;
    return AddControl(std::move(button));
}

const OClip* ADialog::Font(int font) {
    // at() throws for a font outside 0 to 2; each font is loaded once and kept, so the SpriteText
    // lines built on it stay valid.
    auto& slot = fonts_.at(static_cast<std::size_t>(font));
    if (!slot) {
        slot = LoadClip<OClip>(names::FileName(names::kFontFile, font), missingFile_);
    }
    return slot.get();
}

SpriteText* ADialog::AddSpriteText(int font, int tx, int ty, const std::string& text) {
    auto line = std::make_unique<SpriteText>(Font(font));
    line->SetText(text);
    line->x = tx, line->y = ty;
    // TellShownText learns whether the line fits the dialog: a 300-pixel line at x 400 in a
    // 680-wide dialog does not.
    TellShownText(text, tx + line->width <= width, "sprite letters");
    return AddSprite(std::move(line));
}

OClip* ADialog::AddSystemText(const std::string& text, const TextStyle& style, int tx, int ty) {
    auto line = std::make_unique<OClip>();
    line->AddFrame(TextPicture(text, style));
    line->x = tx, line->y = ty;
    TellShownText(text, tx + line->width <= width, "text line");
    return AddSprite(std::move(line));
}

EnterFieldClp* ADialog::AddNameField(int fx, int fy, int fieldWidth, int fieldHeight,
                                     int maxLength) {
    // One caret serves every name field of the dialog.
    if (!caret_) {
        caret_ =
            LoadClip<OClip>(names::FileName(names::kGeneralFile, names::kNameCaret), missingFile_);
    }
    auto field = std::make_unique<EnterFieldClp>(Font(names::kNameFont), caret_.get(), fx, fy, 0,
                                                 fieldWidth, fieldHeight);
    field->allowedCharacters = kNameCharacters;
    field->maxLength = maxLength;
    EnterFieldClp* added = AddControl(std::move(field));
    // The callback holds this and the field's pointer, so it relies on both living while the field
    // can fire it.
    added->onFull = [this, added, maxLength] { ShowFullNote(*added, maxLength); };
    return added;
}

// Under the field's right end: a letter too many is turned away, and says so.
void ADialog::ShowFullNote(const EnterFieldClp& field, int maxLength) {
    // Only the first overflow after opening adds a note; later ones change nothing.
    if (fullNote_) {
        return;
    }
    TextStyle style;
    style.textColour = 0xA01818;
    style.flags = TextStyle::kBold;
    style.points = 11;
    const std::string text = Format(Tr("A name has at most %d letters"), maxLength);
    fullNote_ = AddSystemText(text, style, 0, static_cast<int>(field.y) + field.height);
    // The note is right-aligned with the field's end and clamped at 0: a field at 227, 410 wide,
    // and a 200-wide note put the note at 437.
    fullNote_->x = std::max(0.0, field.x + field.width - fullNote_->width);
    // Drawing waits until the window has a picture to draw into.
    if (Picture()) {
        Draw();
    }
}

void ADialog::Show(OClip* sprite, bool shown) {
    // A null sprite is accepted and ignored.
    if (sprite) {
        SetVisible(sprite, shown);
    }
}

} // namespace pelloria
