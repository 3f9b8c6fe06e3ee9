/*
 * Lists the profile store's players as kCards cards with scroll arrows, plus choose, edit and
 * delete buttons. selected_ indexes the store's players and first_ is the top shown row. Select
 * and Scroll change them, and Rebuild remakes every card, keeping the shown names that mouse hits
 * are checked against. Choose and Delete may go through the ask callback, and OnAnswer finishes
 * the switch or the delete on a yes. Photos are loaded once per file name and cached while the
 * window lives.
 */
#include "screens/APickPlayerWnd.h"

#include "packnames/AssetNames.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"
#include "screens/ANewPlayerWnd.h"
#include "screens/PlayerPhoto.h"

#include <algorithm>

namespace pelloria {

namespace {

namespace names = assetnames;

constexpr int kScrollX = 380;
constexpr int kButtonY = 362;
constexpr int kChooseX = 24, kEditX = 143, kDeleteX = 286;
constexpr int kCardWidth = 340;
constexpr int kCardHeight = 36;
constexpr int kPhotoInset = 2;
constexpr int kNameX = 44;
constexpr int kCardDepth = 10;

TextStyle CardStyle(bool selected) {
    TextStyle style;
    style.textColour = selected ? 0x3A2000 : 0x10304A;
    style.flags = TextStyle::kBold;
    style.points = 13;
    style.faceName = "Arial";
    return style;
}

} // namespace

APickPlayerWnd::APickPlayerWnd(OMainWindow* mainWindow, PlayerLinks links)
    : ADialog(mainWindow, kWidth, kHeight), links_(std::move(links)) {
    AddBackground(names::kPickPlayerBackground);
    // Kept as a template: each card is a copy, and frame 1 marks the selected one.
    card_ = LoadClip<OClip>(names::FileName(names::kGeneralFile, names::kPlayerCard), missingFile_);
    auto up = LoadClip<OClipButton>(names::kScrollUpFile, missingFile_);
    up->x = kScrollX, up->y = kCardY, up->id = kUpId;
    AddControl(std::move(up));
    auto down = LoadClip<OClipButton>(names::kScrollDownFile, missingFile_);
    // The down arrow lines up with the last card row.
    down->x = kScrollX, down->y = kCardY + (kCards - 1) * kCardPitch, down->id = kDownId;
    AddControl(std::move(down));
    AddButton(names::kButtonChoose, kChooseX, kButtonY, kChooseId);
    AddButton(names::kButtonNewEdit, kEditX, kButtonY, kEditId);
    AddButton(names::kButtonDelete, kDeleteX, kButtonY, kDeleteId);
}

APickPlayerWnd::~APickPlayerWnd() = default;

void APickPlayerWnd::Open(OEngine** activeSlot) {
    slot_ = activeSlot;
    // A negative current index falls back to the first player.
    selected_ = std::max(0, links_.store ? links_.store->CurrentPlayerIndex() : 0);
    first_ = 0;
    Select(selected_); // scrolls the current player into view
    CenterInMainWindow();
    ADialog::Open(activeSlot);
}

// A failed load is cached as null too, so it is not retried, and Rebuild then shows that card
// without a photo.
const OBitmap* APickPlayerWnd::Photo(const std::string& file) {
    auto found = photos_.find(file);
    if (found == photos_.end()) {
        found =
            photos_.emplace(file, LoadPlayerPhoto(file, kListPhotoWidth, kListPhotoHeight)).first;
    }
    return found->second.get();
}

void APickPlayerWnd::Rebuild() {
    for (OClip* sprite : cardSprites_) {
        RemoveSprite(sprite);
    }
    cardSprites_.clear();
    shownNames_.clear();
    if (!links_.store) {
        return;
    }
    const auto& players = links_.store->players;
    // Stops at kCards rows or at the end of the list, whichever comes first.
    for (int row = 0; row < kCards && first_ + row < static_cast<int>(players.size()); ++row) {
        const PlayerRecord& player = players[static_cast<std::size_t>(first_ + row)];
        const bool selected = first_ + row == selected_;
        const int cardY = kCardY + kCardPitch * row;
        auto card = std::make_unique<OClip>(*card_);
        card->SetFrame(selected ? 1 : 0, 0);
        card->x = kCardX, card->y = cardY, card->z = kCardDepth;
        card->stopped = true;
        cardSprites_.push_back(AddSprite(std::move(card)));
        if (const OBitmap* photo = Photo(player.photo)) {
            auto sprite = std::make_unique<OClip>();
            sprite->AddFrame(std::make_unique<OBitmap>(*photo));
            sprite->x = kCardX + kPhotoInset, sprite->y = cardY + kPhotoInset;
            cardSprites_.push_back(AddSprite(std::move(sprite)));
        }
        OClip* name = AddSystemText(player.name, CardStyle(selected), kCardX + kNameX, cardY);
        // Centres the name in the 36-pixel card: a 16-pixel line sits 10 pixels down.
        name->y = cardY + (kCardHeight - name->height) / 2;
        cardSprites_.push_back(name);
        shownNames_.push_back(player.name);
    }
    SortByDepth();
    if (Picture()) {
        Draw();
    }
}

std::vector<std::string> APickPlayerWnd::ShownNames() const { return shownNames_; }

void APickPlayerWnd::Select(int index) {
    const int count = links_.store ? static_cast<int>(links_.store->players.size()) : 0;
    // Clamps to the list, giving 0 when it is empty, then scrolls just enough to show the
    // selection: above the top it becomes the top row, below the last row it becomes the last row.
    selected_ = std::clamp(index, 0, std::max(0, count - 1));
    if (selected_ < first_) {
        first_ = selected_;
    } else if (selected_ >= first_ + kCards) {
        first_ = selected_ - kCards + 1;
    }
    Rebuild();
}

void APickPlayerWnd::Scroll(int by) {
    const int count = links_.store ? static_cast<int>(links_.store->players.size()) : 0;
    // first_ stays between 0 and count - kCards, so the last page is always full; with fewer
    // players than kCards it stays 0.
    first_ = std::clamp(first_ + by, 0, std::max(0, count - kCards));
    Rebuild();
}

void APickPlayerWnd::Choose() {
    ProfileStore* store = links_.store;
    if (!store || store->players.empty()) {
        return;
    }
    // Picking the current player only closes the window.
    if (store->players[static_cast<std::size_t>(selected_)].name == store->current.name) {
        Close(0);
        return;
    }
    const bool underWay = links_.gameUnderWay && links_.gameUnderWay();
    if (!underWay || store->options.autoSave) {
        SwitchPlayer();
        return;
    }
    if (links_.leaveWatching) {
        links_.leaveWatching();
    }
    // The switch waits for OnAnswer, which uses selected_ as it stands then.
    if (links_.ask) {
        links_.ask(kQuestionNewGame, "", "");
    }
}

void APickPlayerWnd::SwitchPlayer() {
    if (links_.leaveWatching) {
        links_.leaveWatching();
    }
    const std::string name = links_.store->players[static_cast<std::size_t>(selected_)].name;
    Close(0);
    links_.store->SelectPlayer(name, false, false);
}

void APickPlayerWnd::Delete() {
    if (!links_.store || links_.store->players.empty() || !links_.ask) {
        return;
    }
    links_.ask(kQuestionDeletePlayer, Tr("Delete"),
               Format(Tr("%s ?"),
                      links_.store->players[static_cast<std::size_t>(selected_)].name.c_str()));
}

void APickPlayerWnd::DeleteSelected() {
    ProfileStore& store = *links_.store;
    if (store.players.empty()) {
        return;
    }
    // The player's options file stays on disk.
    store.players.erase(store.players.begin() + selected_);
    if (store.players.empty()) {
        // The list is never left empty: a kNoName player is added back.
        store.players.push_back({std::string(kNoName), std::string(kNoNamePhoto), 0});
    }
    const int current = store.CurrentPlayerIndex();
    // current is reset from the record matching it, or from the first record when the index is
    // negative.
    const PlayerRecord& record = store.players[static_cast<std::size_t>(std::max(0, current))];
    store.current = {record.name, record.photo};
    // The selection keeps its row or moves to the new last row.
    Select(std::min(selected_, static_cast<int>(store.players.size()) - 1));
}

void APickPlayerWnd::OnAnswer(int question, int answer) {
    if (answer != kAnswerYes || !links_.store) {
        return;
    }
    if (question == kQuestionDeletePlayer) {
        DeleteSelected();
    } else if (question == kQuestionNewGame) {
        SwitchPlayer();
    }
}

void APickPlayerWnd::Edit() {
    if (!newPlayer_) {
        return;
    }
    const auto& players = links_.store ? links_.store->players : std::vector<PlayerRecord>{};
    newPlayer_->SetNameToEdit(players.empty() ? ""
                                              : players[static_cast<std::size_t>(selected_)].name);
    // Taken before Close, so the edit window opens in the same slot.
    OEngine** slot = slot_;
    Close(0);
    newPlayer_->Open(slot);
}

void APickPlayerWnd::OnButtonCommand(OClipControl* control) {
    switch (control->id) {
    case kChooseId: Choose(); break;
    case kEditId: Edit(); break;
    case kDeleteId: Delete(); break;
    case kUpId: Scroll(-1); break;
    case kDownId: Scroll(1); break;
    default: break;
    }
}

OClipControl* APickPlayerWnd::OnLButtonDown(int mx, int my) {
    if (OClipControl* control = ADialog::OnLButtonDown(mx, my)) {
        return control;
    }
    const int lx = mx - x, ly = my - y;
    // Uses window-local coordinates; a press between cards, past kCardHeight within a pitch, or
    // below the shown rows selects nothing.
    if (lx >= kCardX && lx < kCardX + kCardWidth && ly >= kCardY) {
        const int row = (ly - kCardY) / kCardPitch;
        const int inCard = (ly - kCardY) % kCardPitch;
        if (row < static_cast<int>(shownNames_.size()) && inCard < kCardHeight) {
            Select(first_ + row);
        }
    }
    return nullptr;
}

void APickPlayerWnd::OnLButtonDblClk(int mx, int my) {
    // The first press selects the card, so a double-click on a shown row chooses that player.
    OnLButtonDown(mx, my);
    const int lx = mx - x, ly = my - y;
    if (lx >= kCardX && lx < kCardX + kCardWidth && ly >= kCardY &&
        (ly - kCardY) / kCardPitch < static_cast<int>(shownNames_.size())) {
        Choose();
    }
}

// A positive delta scrolls one row up; any other delta scrolls one row down.
void APickPlayerWnd::OnMouseWheel(int, int, int delta) { Scroll(delta > 0 ? -1 : 1); }

void APickPlayerWnd::OnKeyDown(int key, int modifiers) {
    switch (key) {
    // Select clamps and scrolls, so moving past either end does nothing.
    case kKeyUp: Select(selected_ - 1); break;
    case kKeyDown: Select(selected_ + 1); break;
    case kKeyReturn: Choose(); break;
    case kKeyDelete: Delete(); break;
    case kKeyEscape: Close(0); break;
    default: ADialog::OnKeyDown(key, modifiers); break;
    }
}

} // namespace pelloria
