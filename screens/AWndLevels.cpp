// The level select of the puzzle levels.

#include "screens/AWndLevels.h"

#include "game/PuzzleChoice.h"
#include "packnames/AssetNames.h"
#include "persist/ConfigTree.h"
#include "persist/Options.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"
#include "screens/AScrollText.h"
#include "screens/PackFile.h"

namespace pelloria {

namespace {

namespace names = assetnames;

// Level boxes fill the grid row by row: the box at place p on the page sits at column p % kColumns
// and row p / kColumns, so place 13 lands at x = 14 + 3 * 66 = 212, y = 72 + 1 * 26 = 98.
constexpr int kGridLeft = 14;
constexpr int kGridTop = 72;
constexpr int kCellWidth = 66;
constexpr int kCellHeight = 26;
// The number label starts this far right of its box and takes the rest of the cell, 66 - 26 = 40
// pixels wide.
constexpr int kLabelGap = 26;
constexpr int kButtonY = 396;

} // namespace

// Only the parts that never change are made here; the level boxes and their labels are made for
// each page by ShowPack.
AWndLevels::AWndLevels(OMainWindow* mainWindow, Options& options, ConfigTree& tree,
                       std::filesystem::path players, const GameLink& game)
    : ADialog(mainWindow, kWidth, kHeight), options_(options), tree_(tree),
      players_(std::move(players)), game_(game) {
    auto background = loader_.General(names::kLevelsBackground, 0, 0);
    background->z = kBackgroundDepth;
    background->panel = true;
    AddSprite(std::move(background));
    title_ =
        AddSprite(MakeLabel({}, kGridLeft + 4, 42, 640, 26, 16)); // below the window's own title
    packButton_ = AddControl(loader_.Button(names::kButtonNext, 290, kButtonY, kPackId));
    close_ = AddControl(loader_.Button(names::kButtonCancel, 540, kButtonY, kCloseId));
    editor_ = AddControl(loader_.Button(names::kButtonNewEdit, 20, kButtonY, kEditorId));
    SortByDepth();
}

// Indexes the boxes of the current page only, giving null for any other index.
ADialogCheckBox* AWndLevels::LevelBox(int shown) const {
    return shown >= 0 && static_cast<std::size_t>(shown) < boxes_.size()
               ? boxes_[static_cast<std::size_t>(shown)]
               : nullptr;
}

// The packs are looked up again at each opening. The last chosen pack, matched by file name, opens
// at the page of its chosen level: index 130 with 120 per page gives page 1, and a negative index
// counts as 0. Without a match the first pack and page show; when several packs share the file
// name, the last one found wins because the loop does not stop early.
void AWndLevels::Open(OEngine** activeSlot) {
    packs_ = FindLevelPacks("levels", players_);
    const PuzzleChoice choice = ReadPuzzleChoice(tree_);
    pack_ = 0;
    page_ = 0;
    for (std::size_t i = 0; i < packs_.size(); ++i) {
        if (packs_[i].file.filename() == choice.packFile) {
            pack_ = i;
            page_ = static_cast<std::size_t>(std::max(choice.index, 0)) / kPerPage;
        }
    }
    ShowPack();
    ADialog::Open(activeSlot);
}

// Drops the current page's boxes and labels from the window before the lists are emptied, so no
// pointer to a dropped control is kept.
void AWndLevels::ClearLevels() {
    for (ADialogCheckBox*& box : boxes_) {
        Drop(box);
    }
    for (OClip*& label : labels_) {
        Drop(label);
    }
    boxes_.clear();
    labels_.clear();
}

void AWndLevels::ShowPack() {
    ClearLevels();
    // The page button is shown only when there is another pack, or another page of this one, to go
    // to.
    Show(packButton_,
         packs_.size() > 1 || (!packs_.empty() && packs_[pack_].pack.levels.size() > kPerPage));
    if (packs_.empty()) {
        title_->SetText(Tr("No level pack was found."), kAlignLeft);
        title_->DrawFromPixel(0);
        return;
    }
    const FoundPack& found = packs_[pack_];
    if (!found.error.empty()) {
        title_->SetText(Format(Tr("%s cannot be read: %s"), found.file.filename().string().c_str(),
                               found.error.c_str()),
                        kAlignLeft);
        title_->DrawFromPixel(0);
        return;
    }
    PuzzleProgress progress;
    progress.Load(tree_);
    // Locked levels come from the saved progress, but the player's own packs are opened in full.
    open_ = progress.Unlocked(found.pack);
    if (found.players) {
        open_.assign(found.pack.levels.size(), true);
    }
    std::size_t cleared = 0;
    for (const Level& level : found.pack.levels) {
        cleared += progress.Cleared(level);
    }
    title_->SetText(Format(Tr("%s%s: %zu of %zu levels cleared"), found.pack.name.c_str(),
                           found.players ? Tr(" (yours)") : "", cleared, found.pack.levels.size()),
                    kAlignLeft);
    title_->DrawFromPixel(0);
    // Only the current page's levels get boxes, and their ids count from kFirstLevelId by place on
    // the page, not by level number.
    const std::size_t first = page_ * kPerPage;
    for (std::size_t i = first; i < found.pack.levels.size() && i < first + kPerPage; ++i) {
        const int place = static_cast<int>(i - first);
        const int x = kGridLeft + (place % kColumns) * kCellWidth;
        const int y = kGridTop + (place / kColumns) * kCellHeight;
        auto box = loader_.Load<ADialogCheckBox>(
            PackFile(names::kGeneralFile, names::kLevelBarSegment), x, y, kFirstLevelId + place);
        ADialogCheckBox* added = AddControl(std::move(box));
        const std::optional<int> best = progress.Best(found.pack.levels[i]);
        added->SetChecked(best.has_value());
        SetFaded(*added, !open_[i]);
        boxes_.push_back(added);
        // Levels are numbered from 1, and a level with a best score shows it: the fifth level with
        // best 3 reads "5 (3)".
        const std::string text = best ? Format("%zu (%d)", i + 1, *best) : Format("%zu", i + 1);
        labels_.push_back(AddSprite(
            MakeLabel(text, x + kLabelGap, y + 2, kCellWidth - kLabelGap, kCellHeight, 12)));
    }
    SortByDepth();
}

// `index` counts across the whole pack. The choice is written first so the next opening returns to
// this pack and page, and the game type is set before the new game starts.
void AWndLevels::Play(std::size_t index) {
    const FoundPack& found = packs_[pack_];
    if (index >= open_.size() || !open_[index]) {
        return; // locked: clear the levels before it first
    }
    WritePuzzleChoice(tree_, {found.file.filename().string(), static_cast<int>(index)});
    options_.gameType = kPuzzle;
    Close(0);
    GameLink::Run(game_.leaveDemonstration);
    GameLink::Run(game_.newGame);
}

void AWndLevels::OnButtonCommand(OClipControl* control) {
    if (control == close_) {
        Close(0);
        return;
    }
    if (control == editor_) {
        Close(0);
        GameLink::Run(openEditor);
        return;
    }
    if (control == packButton_ && !packs_.empty()) {
        // Steps to the next page while levels remain, then to the next pack at its first page,
        // wrapping to the first pack: a pack of 250 levels shows pages 0, 1 and 2, since 240 < 250
        // but 360 is not.
        if ((page_ + 1) * kPerPage < packs_[pack_].pack.levels.size()) {
            ++page_;
        } else {
            pack_ = (pack_ + 1) % packs_.size();
            page_ = 0;
        }
        ShowPack();
        return;
    }
    // A box maps back to its level through the page: box 4 on page 1 plays index 124.
    for (std::size_t shown = 0; shown < boxes_.size(); ++shown) {
        if (control == boxes_[shown]) {
            Play(page_ * kPerPage + shown);
            return;
        }
    }
}

// Escape closes without playing; other keys go to the dialog's own handling.
void AWndLevels::OnKeyDown(int key, int modifiers) {
    if (key == kKeyEscape) {
        Close(0);
    } else {
        ADialog::OnKeyDown(key, modifiers);
    }
}

} // namespace pelloria
