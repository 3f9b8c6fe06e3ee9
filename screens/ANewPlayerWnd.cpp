/*
 * Runs the dialog that creates a player or gives one a new photo. Open fills the name field and
 * loads the photo row. The arrows rotate that row so that the middle of five shown slots holds the
 * choice. Accept writes the name and photo into the profile store. photos_ and pictures_ are
 * parallel lists that are always rotated together, and ShowPhotos rebuilds the sprites from their
 * first five. When a game is under way without autosave, Accept keeps pendingName_ and asks;
 * OnAnswer switches only on a yes. The on-screen keyboard fills the same field, and its done moves
 * focus to accept.
 */
#include "screens/ANewPlayerWnd.h"

#include "engine/EnterFieldClp.h"
#include "engine/TextWatch.h"
#include "packnames/AssetNames.h"
#include "persist/Players.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"
#include "screens/PlayerPhoto.h"

#include <algorithm>
#include <cctype>

namespace pelloria {

namespace {

namespace names = assetnames;

constexpr int kNameLabelX = 50, kNameLabelY = 108;
constexpr int kLabelGap = 12;
constexpr int kRowY = 176;
constexpr int kPhotoPitch = 112;
constexpr int kSlotIndex = 2; // the middle of the five
// Puts the photo at index 2 centred: its left edge is (680 - photo width) / 2.
constexpr int kRowX = (ANewPlayerWnd::kWidth - kLargePhotoWidth) / 2 - kSlotIndex * kPhotoPitch;
constexpr int kArrowY = kRowY + kLargePhotoHeight / 2 - 22;
constexpr int kLeftArrowX = 10, kRightArrowX = 622;
constexpr int kButtonY = 340;
constexpr int kAcceptX = 220, kCancelX = 350;
constexpr int kHalfTransparent = 128;
constexpr int kPhotoDepth = 10;
constexpr int kSlotDepth = 5;
constexpr int kRefusalY = 306;
constexpr int kKeyboardLineY = 148;

TextStyle KeyboardLineStyle() {
    TextStyle style;
    style.textColour = 0x0B4F8A;
    style.flags = TextStyle::kBold | TextStyle::kUnderline;
    style.points = 12;
    return style;
}

// Told when the list is full: the store keeps no player beyond it.
TextStyle RefusalStyle() {
    TextStyle style;
    style.textColour = 0xFFE14D;
    style.flags = TextStyle::kBold;
    style.points = 13;
    return style;
}

// Works byte by byte; the unsigned char cast is what std::toupper needs for bytes above 127.
std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

ANewPlayerWnd::ANewPlayerWnd(OMainWindow* mainWindow, PlayerLinks links)
    : ADialog(mainWindow, kWidth, kHeight), links_(std::move(links)), keyboard_(mainWindow) {
    AddBackground(names::kNewPlayerBackground);
    nameLabel_ = AddSpriteText(names::kLabelFont, kNameLabelX, kNameLabelY, Tr("NAME"));
    // A longer word for "name" pushes the field right; its end stays, and the
    // longest name still fits.
    const int fieldX = std::max(kFieldX, kNameLabelX + nameLabel_->width + kLabelGap);
    field_ =
        AddNameField(fieldX, kFieldY, kFieldX + kFieldWidth - fieldX, kFieldHeight, kLongestName);
    auto slot =
        LoadClip<OClip>(names::FileName(names::kGeneralFile, names::kPhotoSlot), missingFile_);
    // Centres the slot frame around the middle photo, whatever the frame's size.
    slot->x = kRowX + kSlotIndex * kPhotoPitch - (slot->width - kLargePhotoWidth) / 2;
    slot->y = kRowY - (slot->height - kLargePhotoHeight) / 2;
    slot->z = kSlotDepth;
    AddSprite(std::move(slot));
    AddButton(names::kButtonPhotoLeft, kLeftArrowX, kArrowY, kLeftId);
    AddButton(names::kButtonPhotoRight, kRightArrowX, kArrowY, kRightId);
    // A name typed without a keyboard: with a gamepad or one switch.
    auto line = std::make_unique<AKeyCap>();
    const std::string lineText = Tr("On-screen keyboard");
    line->AddFrame(TextPicture(lineText, KeyboardLineStyle()));
    // Right-aligned with the field's end; the check reports the line if it starts left of the
    // field.
    line->x = kFieldX + kFieldWidth - line->width, line->y = kKeyboardLineY;
    line->id = kKeyboardId;
    line->stopped = true;
    TellShownText(lineText, line->x >= fieldX, "text line");
    keyboardLine_ = AddControl(std::move(line));
    accept_ = AddButton(names::kButtonOk, kAcceptX, kButtonY, kAcceptId);
    AddButton(names::kButtonCancel, kCancelX, kButtonY, kCancelId);
    // Done leads on to accept, a press away.
    keyboard_.onDone = [this] { keyFocus_.Enter(accept_); };
}

ANewPlayerWnd::~ANewPlayerWnd() = default;

void ANewPlayerWnd::Open(OEngine** activeSlot) {
    // Kept for the keyboard and for cancel, which hands it on.
    slot_ = activeSlot;
    Drop(refusal_);
    // The name is shown in upper case, as Accept stores it.
    field_->SetText(UpperCase(nameToEdit_));
    field_->SetFocus(true);
    photos_.clear();
    pictures_.clear();
    for (const std::string& photo : ListPlayerPhotos()) {
        // A photo that fails to load is left out of both lists, which keeps them parallel.
        if (auto picture = LoadPlayerPhoto(photo, kLargePhotoWidth, kLargePhotoHeight)) {
            photos_.push_back(photo);
            pictures_.push_back(std::move(picture));
        }
    }
    // A short row is filled up by repeating it.
    for (std::size_t i = 0; !photos_.empty() && photos_.size() < kShownPhotos; ++i) {
        photos_.push_back(photos_[i]);
        pictures_.push_back(std::make_unique<OBitmap>(*pictures_[i]));
    }
    // The row starts at the photo of the player being edited.
    if (links_.store) {
        const auto& players = links_.store->players;
        // Names are matched in upper case, so case does not matter.
        const auto record = std::find_if(players.begin(), players.end(), [&](const auto& p) {
            return UpperCase(p.name) == UpperCase(nameToEdit_);
        });
        const auto photo = record == players.end()
                               ? photos_.end()
                               : std::find(photos_.begin(), photos_.end(), record->photo);
        if (photo != photos_.end()) {
            // Brings the found photo to slot 2: found at index 0 of 5, Rotate(-2) shifts by 3, and
            // [a b c d e] becomes [d e a b c].
            Rotate(static_cast<int>(photo - photos_.begin()) - kSlotIndex);
        }
    }
    ShowPhotos();
    CenterInMainWindow();
    ADialog::Open(activeSlot);
}

void ANewPlayerWnd::Rotate(int by) {
    if (photos_.empty()) {
        return;
    }
    const int count = static_cast<int>(photos_.size());
    // Makes any shift non-negative: with 5 photos, -1 becomes 4.
    const int shift = ((by % count) + count) % count;
    std::rotate(photos_.begin(), photos_.begin() + shift, photos_.end());
    std::rotate(pictures_.begin(), pictures_.begin() + shift, pictures_.end());
    ShowPhotos();
}

std::string ANewPlayerWnd::ChosenPhoto() const {
    // After Open the list is empty or holds at least five, so only an empty row gives
    // kNoNamePhoto.
    return photos_.size() > kSlotIndex ? photos_[kSlotIndex] : std::string(kNoNamePhoto);
}

void ANewPlayerWnd::ShowPhotos() {
    // Every call removes the old sprites and builds new ones from copies, which leaves pictures_
    // untouched.
    for (OClip* sprite : photoSprites_) {
        RemoveSprite(sprite);
    }
    photoSprites_.clear();
    for (std::size_t i = 0; i < std::min<std::size_t>(kShownPhotos, pictures_.size()); ++i) {
        auto picture = std::make_unique<OBitmap>(*pictures_[i]);
        // Only the middle slot is drawn without the transparency offset.
        picture->transparencyOffset = i == kSlotIndex ? 0 : kHalfTransparent;
        auto sprite = std::make_unique<OClip>();
        sprite->AddFrame(std::move(picture));
        sprite->x = kRowX + static_cast<int>(i) * kPhotoPitch, sprite->y = kRowY;
        sprite->z = kPhotoDepth;
        photoSprites_.push_back(AddSprite(std::move(sprite)));
    }
    SortByDepth();
    if (Picture()) {
        Draw();
    }
}

void ANewPlayerWnd::Accept() {
    if (!links_.store) {
        return;
    }
    ProfileStore& store = *links_.store;
    std::string name = UpperCase(field_->GetText());
    // A name that is empty or all spaces becomes kNoName.
    if (name.find_first_not_of(' ') == std::string::npos) {
        name = kNoName;
    }
    const std::string photo = ChosenPhoto();
    auto record = std::find_if(store.players.begin(), store.players.end(),
                               [&](const PlayerRecord& p) { return UpperCase(p.name) == name; });
    // Only a new name is refused when the list is full; a player already listed can always be
    // given another photo.
    if (record == store.players.end() && store.players.size() >= kMaxPlayers) {
        RefuseNewPlayer();
        return;
    }
    if (record == store.players.end()) {
        // A new player goes to the front of the list.
        store.players.insert(store.players.begin(), {name, photo, 0});
    } else {
        record->photo = photo;
        // Uses the stored spelling of an existing name.
        name = record->name;
    }
    // Choosing the current player again only closes the window and reselects, with no question.
    if (name == store.current.name) {
        Close(0);
        store.SelectPlayer(name, true, false); // the photo is refreshed
        return;
    }
    const bool underWay = links_.gameUnderWay && links_.gameUnderWay();
    // Switches at once when no game is under way or autosave is on; otherwise asks first.
    if (!underWay || store.options.autoSave) {
        SwitchTo(name);
        return;
    }
    if (links_.leaveWatching) {
        links_.leaveWatching();
    }
    // Held until OnAnswer, which switches only on a yes to this question.
    pendingName_ = name;
    if (links_.ask) {
        links_.ask(kQuestionNewGame, "", "");
    }
}

void ANewPlayerWnd::RefuseNewPlayer() {
    Drop(refusal_);
    const std::string text =
        Format(Tr("No room for another player: %d is the most. Delete one first."), kMaxPlayers);
    refusal_ = AddSystemText(text, RefusalStyle(), 0, kRefusalY);
    refusal_->x = (kWidth - refusal_->width) / 2;
    if (Picture()) {
        Draw();
    }
}

void ANewPlayerWnd::SwitchTo(const std::string& name) {
    if (links_.leaveWatching) {
        links_.leaveWatching();
    }
    if (links_.setNewPlayerFlag) {
        links_.setNewPlayerFlag();
    }
    Close(0);
    links_.store->SelectPlayer(name, false, false);
}

void ANewPlayerWnd::OnAnswer(int question, int answer) {
    if (question == kQuestionNewGame && answer == kAnswerYes && !pendingName_.empty() &&
        links_.store) {
        SwitchTo(pendingName_);
    }
    // Cleared on any answer, so a later answer cannot reuse the name.
    pendingName_.clear();
}

void ANewPlayerWnd::Cancel() {
    // Taken before Close and handed to onCancel, so the pick window can come back in the same
    // slot.
    OEngine** slot = slot_;
    Close(0);
    if (onCancel) {
        onCancel(slot);
    }
}

void ANewPlayerWnd::OnButtonCommand(OClipControl* control) {
    switch (control->id) {
    case kAcceptId: Accept(); break;
    case kCancelId: Cancel(); break;
    case kLeftId: Rotate(-1); break;
    case kRightId: Rotate(1); break;
    case kKeyboardId:
        // The keyboard needs the slot, which exists only after Open.
        if (slot_) {
            keyboard_.Open(slot_, *field_);
        }
        break;
    default: break;
    }
}

void ANewPlayerWnd::OnKeyDown(int key, int modifiers) {
    if (key == kKeyReturn) {
        Accept();
    } else if (key == kKeyEscape) {
        Cancel();
    } else if (!field_->TakePasteKey(key, modifiers) && key != kKeyTab) {
        ADialog::OnKeyDown(key, modifiers);
    }
}

} // namespace pelloria
