/*
 * A page for binding each key action to a keyboard key and a gamepad button, both kept in
 * options_.keys. Each action row has a label and two ATextCell controls. Clicking a cell makes the
 * page wait: that cell shows a lit "...", and the next key or button goes to Take, which binds it
 * through KeyBindings or says why it cannot. ShowAll redraws every cell from the options and the
 * waiting state, and Say replaces the single message line. While the page waits, key presses are
 * taken as the new binding instead of moving the focus or closing the page.
 */
#include "screens/AWndKeys.h"

#include "packnames/AssetNames.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"
#include "screens/PadMarks.h"

namespace pelloria {

namespace {

namespace names = assetnames;

// The see-through colour of the cell pictures.
constexpr int kTextKey = 0xFF00FF;
constexpr int kLabelX = 34, kKeyX = 210, kButtonX = 360;
constexpr int kFirstY = 70, kLineStep = 44;
// Room for two key names, "Up / Space", in longer languages too.
constexpr int kKeyWidth = 142, kButtonWidth = 128, kCellHeight = 30;
constexpr int kMessageY = 345;

TextStyle CellStyle(bool lit) {
    TextStyle style;
    style.textColour = lit ? 0x202020 : 0xFFFFFF;
    style.flags = TextStyle::kBold;
    style.points = 13;
    return style;
}

TextStyle LabelStyle() {
    TextStyle style;
    style.textColour = 0xFFFFFF;
    style.flags = TextStyle::kBold;
    style.points = 14;
    return style;
}

// Key and action names are kept in English in the saved options and scripts;
// the page shows them in the player's language, pad buttons by the marks of
// the pad last used.
std::string ShownKey(int key) { return ShownKeyName(key, PadLayoutInUse()); }

std::string ActionName(int action) { return TrC("key action", KeyActionName(action)); }

} // namespace

ATextCell::ATextCell(int width, int height) : cellWidth_(width), cellHeight_(height) {
    // SetText("") gives the cell an empty picture from the start.
    moving = false;
    stopped = true;
    SetText("");
}

void ATextCell::SetText(const std::string& text, bool lit) {
    text_ = text;
    auto panel = std::make_unique<OBitmap>(cellWidth_, cellHeight_, nullptr, kTextKey);
    panel->Label("key cells");
    panel->Fill();
    const int fill = lit ? 0xFFE14D : 0x1F4E8C;
    for (int y = 0; y < cellHeight_; ++y) {
        for (int x = 0; x < cellWidth_; ++x) {
            // Rounded corners: the four corner pixels stay see-through.
            const bool corner = (x == 0 || x == cellWidth_ - 1) && (y == 0 || y == cellHeight_ - 1);
            // The rim is one white pixel wide; inside it is the lit or unlit fill.
            const bool rim = x == 0 || y == 0 || x == cellWidth_ - 1 || y == cellHeight_ - 1;
            if (!corner) {
                panel->SetPixel(x, y, rim ? 0xFFFFFF : fill);
            }
        }
    }
    if (!text.empty()) {
        const std::unique_ptr<OBitmap> words = TextPicture(text, CellStyle(lit));
        // The text is centred in the cell.
        panel->DrawKeyed(words.get(), (cellWidth_ - words->Width()) / 2,
                         (cellHeight_ - words->Height()) / 2);
    }
    panel->SetColourKey(kTextKey);
    // A new picture in the same place.
    const double keptX = x, keptY = y, keptZ = z;
    const int keptId = id;
    const bool shown = visible;
    Clear();
    AddFrame(std::move(panel));
    x = keptX, y = keptY, z = keptZ, id = keptId, visible = shown;
    moving = false;
    stopped = true;
    needsRedraw = true;
}

AWndKeys::AWndKeys(OMainWindow* mainWindow, Options& options)
    : ADialog(mainWindow, kWidth, kHeight), options_(options) {
    AddBackground(names::kOptionsBackground);
    // The column headings sit 40 pixels above the first row.
    AddSystemText(TrC("keys page", "Key"), LabelStyle(), kKeyX + 55, kFirstY - 40);
    AddSystemText(Tr("Gamepad"), LabelStyle(), kButtonX + 27, kFirstY - 40);
    for (int action = 0; action < kKeyActions; ++action) {
        // Rows are 44 pixels apart: action 2 lies at 70 + 88 = 158.
        const int y = kFirstY + action * kLineStep;
        AddSystemText(ActionName(action), LabelStyle(), kLabelX, y + 4);
        auto key = std::make_unique<ATextCell>(kKeyWidth, kCellHeight);
        key->x = kKeyX, key->y = y;
        keys_[action] = AddControl(std::move(key));
        auto pad = std::make_unique<ATextCell>(kButtonWidth, kCellHeight);
        pad->x = kButtonX, pad->y = y;
        buttons_[action] = AddControl(std::move(pad));
    }
    defaults_ = AddButton(names::kButtonDefaults, 65, 431, kDefaultsId);
    close_ = AddButton(names::kButtonOk, 211, 462, kCloseId);
    SortByDepth();
}

void AWndKeys::Open(OEngine** activeSlot) {
    // Each opening starts with nothing awaited.
    waiting_ = -1;
    ShowAll();
    Say(Tr("Click a key or a button to change it."));
    CenterInMainWindow();
    ADialog::Open(activeSlot);
}

void AWndKeys::ShowAll() {
    for (int action = 0; action < kKeyActions; ++action) {
        std::string key = ShownKey(options_.keys.keys[action]);
        // A fixed second key comes from KeyBindings itself, not from the options, and shows after
        // a slash.
        if (const int second = KeyBindings::SecondKey(action)) {
            key += " / " + ShownKey(second);
        }
        // Only the awaited cell is lit and shows "...".
        const bool keyWaits = waiting_ == action && !waitingForPad_;
        const bool padWaits = waiting_ == action && waitingForPad_;
        keys_[action]->SetText(keyWaits ? "..." : key, keyWaits);
        buttons_[action]->SetText(padWaits ? "..." : ShownKey(options_.keys.buttons[action]),
                                  padWaits);
    }
}

void AWndKeys::Say(const std::string& text) {
    message_ = text;
    Drop(messageLine_);
    // The message line is centred on the page.
    messageLine_ = AddSystemText(text, LabelStyle(), 0, kMessageY);
    messageLine_->x = (kWidth - messageLine_->width) / 2;
}

void AWndKeys::Wait(int action, bool pad) {
    waiting_ = action;
    waitingForPad_ = pad;
    ShowAll();
    Say(Format(pad ? Tr("Press a gamepad button for %s (Escape: keep it)")
                   : Tr("Press a key for %s (Escape: keep it)"),
               ActionName(action).c_str()));
}

void AWndKeys::Take(int key) {
    const int action = waiting_;
    // Escape and pad B cancel whichever kind is awaited, so neither can itself be bound.
    if (key == kKeyEscape || key == kPadB) {
        waiting_ = -1;
        ShowAll();
        Say(Tr("Unchanged."));
        return;
    }
    // Input of the wrong kind is ignored, and the page keeps waiting.
    if (IsPadCode(key) != waitingForPad_) {
        return; // a key while a button is awaited, or the other way round
    }
    // The owner is looked up before Bind, so a refusal can name the action that already has the
    // key.
    const int owner = options_.keys.ActionFor(key);
    if (!options_.keys.Bind(action, key)) {
        waiting_ = -1;
        ShowAll();
        // With no other owner, the refusal says only that the key cannot be chosen.
        if (owner >= 0 && owner != action) {
            Say(Format(Tr("%s already does %s."), ShownKey(key).c_str(),
                       ActionName(owner).c_str()));
        } else {
            Say(Format(Tr("%s cannot be chosen."), ShownKey(key).c_str()));
        }
        return;
    }
    waiting_ = -1;
    ShowAll();
    Say(Format(Tr("%s: %s."), ActionName(action).c_str(), ShownKey(key).c_str()));
}

bool AWndKeys::OnNavigationKey(int key, int modifiers) {
    if (waiting_ >= 0) {
        return false; // the key is the new one
    }
    return ADialog::OnNavigationKey(key, modifiers);
}

void AWndKeys::OnKeyDown(int key, int modifiers) {
    if (waiting_ >= 0) {
        // A modifier pressed alone is ignored, and the page keeps waiting.
        if (key != kKeyShift && key != kKeyControl && key != kKeyAlt) {
            Take(key);
        }
        return;
    }
    // When nothing is awaited, Escape and Return close the page.
    if (key == kKeyEscape || key == kKeyReturn) {
        Close(0);
    } else {
        ADialog::OnKeyDown(key, modifiers);
    }
}

void AWndKeys::OnButtonCommand(OClipControl* control) {
    for (int action = 0; action < kKeyActions; ++action) {
        if (control == keys_[action]) {
            Wait(action, false);
        } else if (control == buttons_[action]) {
            Wait(action, true);
        }
    }
    if (control == defaults_) {
        // Both keys and buttons go back to the KeyBindings defaults, and any wait is cancelled.
        options_.keys = KeyBindings{};
        waiting_ = -1;
        ShowAll();
        Say(Tr("The keys are back as they were at first."));
    } else if (control == close_) {
        Close(0);
    }
}

} // namespace pelloria
