/*
 * Shows the ten best rows of a mode's table, with mode and level taken from the stored options on
 * Open and changed by the arrow buttons. Fill is the hub: it drops and rebuilds the title,
 * headers, level label, puzzle name and row sprites from the store's scores, and every change of
 * filter, mode or level goes through Refill. Submit first tries to send the last checkable
 * recording through a RecordingSender, which Tick polls and ShowSendOutcome reports. Otherwise it
 * hands a line to the browser and closes only once a browser opened. Owners' photos are loaded
 * once per file name and kept in photos_; without a store no rows are shown.
 */
#include "screens/AWndTop10.h"

#include "engine/TextWatch.h"
#include "game/ModePlay.h"
#include "packnames/AssetNames.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"
#include "platform/UrlOpener.h"
#include "screens/PlayerPhoto.h"
#include "submission/ResultSubmission.h"

#include <algorithm>
#include <cstdio>

namespace pelloria {

namespace {

namespace names = assetnames;
namespace fs = std::filesystem;

constexpr int kHeaderX = 253;
constexpr int kHeader1Y = 21;
constexpr int kHeader2Y = 61;
constexpr int kHeaderWidth = 300;
constexpr int kTitleY = 24;
constexpr int kLevelX = 91, kLevelY = 96;
// The arrows beside the title (which stands centred between them) and
// beside the level's name.
constexpr int kModeBackX = 8, kModeOnX = 236, kModeArrowY = 27;
constexpr int kTitleLeft = 56, kTitleWidth = kModeOnX - kTitleLeft;
constexpr int kLevelBackX = 38, kLevelOnX = 500, kLevelArrowY = 92;
constexpr int kLevelLeft = kLevelBackX + 50, kLevelWidth = kLevelOnX - 2 - kLevelLeft;
constexpr int kPuzzleNameY = 134; // between the level's number and the first row
constexpr int kTitleDepth = 1;
// The choice buttons stand over the first header line, which is blank.
constexpr int kChoiceY = 12;
constexpr int kOnlyMineX = 290, kEverybodyX = 430;
constexpr int kButtonY = 504;
constexpr int kCloseX = 60, kClearX = 240, kSubmitX = 400;
constexpr int kPhotoDepth = -100;
constexpr int kSubmitNoteY = kButtonY - 21; // under the tenth row
constexpr int kFailureColour = 0x8A1538;
constexpr int kNoteColour = 0x1D3F70;
constexpr int kDigitCell = 20;

// The next mode after `mode` (before it for a negative step) that keeps a top 10.
int NextModeWithTop10(int mode, int step) {
    // Tries at most kModeCount modes, so it ends even when none keeps a top 10. The double modulo
    // keeps negative steps in range: mode 0 with step -1 gives (-1 % kModeCount + kModeCount) %
    // kModeCount, which is kModeCount - 1, the last mode.
    for (int tried = 0; tried < kModeCount; ++tried) {
        mode = ((mode + step) % kModeCount + kModeCount) % kModeCount;
        if (ModeOf(mode).hasTop10) {
            return mode;
        }
    }
    // Reached only when no mode keeps a top 10.
    return kStrategy;
}

TextStyle PuzzleNameStyle() {
    TextStyle style;
    style.textColour = 0xFFFFFF;
    style.flags = TextStyle::kBold;
    style.points = 12;
    return style;
}

TextStyle HeaderStyle() {
    TextStyle style;
    style.textColour = 0xFFFFFF;
    style.flags = TextStyle::kBold;
    style.points = 14;
    style.faceName = "Arial";
    return style;
}

} // namespace

AWndTop10::AWndTop10(OMainWindow* mainWindow, ResultLinks links)
    : ADialog(mainWindow, kWidth, kHeight), links_(std::move(links)) {
    AddBackground(names::kTop10Background);
    AddButton(names::kButtonOnlyMine, kOnlyMineX, kChoiceY, kOnlyMineId);
    AddButton(names::kButtonEverybody, kEverybodyX, kChoiceY, kEverybodyId);
    AddButton(names::kButtonPhotoLeft, kModeBackX, kModeArrowY, kModeBackId);
    AddButton(names::kButtonPhotoRight, kModeOnX, kModeArrowY, kModeOnId);
    AddButton(names::kButtonPhotoLeft, kLevelBackX, kLevelArrowY, kLevelBackId);
    AddButton(names::kButtonPhotoRight, kLevelOnX, kLevelArrowY, kLevelOnId);
    AddButton(names::kButtonClose, kCloseX, kButtonY, kCloseId);
    // The Clear and Submit buttons are kept so that Fill can hide them when there is nothing to
    // clear or send.
    clear_ = AddButton(names::kButtonClear, kClearX, kButtonY, kClearId);
    submit_ = AddButton(names::kButtonSubmit, kSubmitX, kButtonY, kSubmitId);
    // Make the fonts known now, so that a missing one shows at start.
    Font(names::kLabelFont), Font(names::kDigitFont), Font(names::kNameFont);
}

AWndTop10::~AWndTop10() = default;

void AWndTop10::Open(OEngine** activeSlot) {
    // A note left from an earlier opening would otherwise still be shown.
    Drop(submitNote_);
    if (links_.store) {
        // A mode without a table shows the one before it.
        const int mode = std::clamp(links_.store->options.gameType, 0, kModeCount - 1);
        shownMode_ = ModeOf(mode).hasTop10 ? mode : NextModeWithTop10(mode, -1);
        shownLevel_ = std::clamp(links_.store->options.level, 0, kSkillLevels - 1);
        // The player's own packs are in the game folder; without one only the shipped are.
        const fs::path players =
            links_.gameFolder.empty() ? fs::path() : links_.gameFolder / "levels";
        // The packs are reloaded at every opening, so a pack or category changed since the last
        // one is picked up.
        puzzles_.Load("levels", players, links_.store->optionsTree,
                      links_.store->options.puzzleCategory);
    }
    // Filled before it is centred and opened, so it opens with its rows in place.
    Fill();
    CenterInMainWindow();
    ADialog::Open(activeSlot);
}

void AWndTop10::SetTitle(int gameMode) {
    Drop(title_);
    auto title = LoadClip<OClip>(
        names::FileName(names::kGeneralFile, PlayOf(gameMode).titlePicture), missingFile_);
    // Centred in the room between the arrows: kTitleWidth is 236 - 56 = 180, so a title 120 wide
    // lands at x = 56 + 30 = 86.
    title->x = kTitleLeft + (kTitleWidth - title->width) / 2, title->y = kTitleY;
    title->z = kTitleDepth; // a title wider than the room between the arrows stays under them
    title_ = AddSprite(std::move(title));
}

// Outside Puzzle the label is the skill level's name. In Puzzle `level` is ignored: the label
// numbers the shown pack level, or uses the options' puzzleLevel when no pack was loaded.
std::string AWndTop10::LevelLabel(int level) const {
    if (shownMode_ != kPuzzle) {
        return SkillLevelName(level);
    }
    // Puzzle keeps a table per level of a pack.
    return Format(Tr("Level %d"),
                  puzzles_.Empty() ? links_.store->options.puzzleLevel : puzzles_.Shown().number);
}

void AWndTop10::SetLevelLabel(int level) {
    const std::string name = LevelLabel(level);
    // The label is measured first so it can be centred in the room between the level's arrows.
    SpriteText measure(Font(names::kLabelFont));
    measure.SetText(name);
    TellShownText(name, measure.width <= kLevelWidth, "level between its arrows");
    // The box runs from 88 to 410 pixels past it. A label 300 wide starts at 88 + 55 = 143; one
    // wider than the box starts at 88 instead of left of it.
    const int left = kLevelLeft + std::max(0, (kLevelWidth - measure.width) / 2);
    // level_ is not dropped here; Fill drops it before calling this.
    level_ = AddSpriteText(names::kLabelFont, left, kLevelY, name);
    levelText_ = name;
    // The puzzle name is rebuilt with every level label, so it follows each step of the arrows.
    SetPuzzleName();
}

// A puzzle level's own name, small under its number: the large letters hold a dozen at most.
void AWndTop10::SetPuzzleName() {
    Drop(puzzleName_);
    puzzleNameText_.clear();
    if (shownMode_ != kPuzzle || puzzles_.Empty() || puzzles_.Shown().name.empty()) {
        return;
    }
    std::string name = puzzles_.Shown().name;
    puzzleName_ = AddSystemText(name, PuzzleNameStyle(), 0, kPuzzleNameY);
    // Each pass drops at least one byte from the end and re-renders the rest with "..." until the
    // text fits kLevelWidth or one byte is left.
    while (puzzleName_->width > kLevelWidth && name.size() > 1) {
        name.pop_back();
        while (name.size() > 1 && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) {
            name.pop_back(); // no half of a letter
        }
        Drop(puzzleName_);
        puzzleName_ = AddSystemText(name + "...", PuzzleNameStyle(), 0, kPuzzleNameY);
    }
    puzzleName_->x = kLevelLeft + (kLevelWidth - puzzleName_->width) / 2;
    // The checking text carries "..." only when the name had to be shortened.
    puzzleNameText_ = name == puzzles_.Shown().name ? name : name + "...";
}

// Puzzle with a loaded pack uses the shown level's own category. Otherwise a copy of the options,
// with the shown mode and level put in, asks ScoreCategory, so the stored options are not changed.
int AWndTop10::ShownCategory() const {
    if (shownMode_ == kPuzzle && !puzzles_.Empty()) {
        return puzzles_.Shown().category;
    }
    Options shown = links_.store->options;
    shown.gameType = shownMode_;
    shown.level = shownLevel_;
    return shown.ScoreCategory();
}

// The row sprites and the checking record are emptied together, so they always describe the same
// rows.
void AWndTop10::ClearRows() {
    for (OClip* sprite : rowSprites_) {
        RemoveSprite(sprite);
    }
    rowSprites_.clear();
    shown_.clear();
}

// Finds the player by name. A player with no record or no photo file gets no photo.
const OBitmap* AWndTop10::OwnerPhoto(const std::string& owner) {
    const auto& players = links_.store->players;
    const auto record = std::find_if(players.begin(), players.end(),
                                     [&](const PlayerRecord& p) { return p.name == owner; });
    if (record == players.end() || record->photo.empty()) {
        return nullptr;
    }
    // Whatever LoadPlayerPhoto returns is kept under the file name, so each file is read at most
    // once while the window lives.
    auto found = photos_.find(record->photo);
    if (found == photos_.end()) {
        found = photos_
                    .emplace(record->photo,
                             LoadPlayerPhoto(record->photo, kListPhotoWidth, kListPhotoHeight))
                    .first;
    }
    return found->second.get();
}

void AWndTop10::AddRow(int place, const std::string& name, int value, const std::string& owner) {
    // Place 0 sits at 151 and each place 33 lower, so place 9 sits at 448.
    const int rowY = kFirstRowY + kRowPitch * place;
    char digits[16];
    // "%8d" pads the value on the left to eight characters: 1234 becomes four spaces then 1234, so
    // the digits line up on the right.
    std::snprintf(digits, sizeof digits, "%8d", value);
    const std::string shownName = name.substr(0, kShownNameLength);
    rowSprites_.push_back(AddSpriteText(names::kNameFont, kNameX, rowY, shownName));
    auto valueText = std::make_unique<SpriteText>(Font(names::kDigitFont));
    valueText->SetCells(digits, kDigitCell, 0);
    valueText->x = kValueX, valueText->y = rowY - 2;
    rowSprites_.push_back(AddSprite(std::move(valueText)));
    ShownRow shown{shownName, digits, false};
    if (const OBitmap* photo = owner.empty() ? nullptr : OwnerPhoto(owner)) {
        auto sprite = std::make_unique<OClip>();
        // The sprite gets its own copy of the bitmap, while photos_ keeps the one it loaded.
        sprite->AddFrame(std::make_unique<OBitmap>(*photo));
        sprite->x = kPhotoX, sprite->y = rowY + 2, sprite->z = kPhotoDepth;
        rowSprites_.push_back(AddSprite(std::move(sprite)));
        shown.hasPhoto = true;
    }
    shown_.push_back(shown);
}

void AWndTop10::Fill() {
    ClearRows();
    if (!links_.store) {
        return;
    }
    const ProfileStore& store = *links_.store;
    SetTitle(shownMode_);
    Drop(header1_);
    Drop(header2_);
    Drop(level_);
    // The first header line holds a single space; the choice buttons stand over it.
    header1_ = AddSystemText(" ", HeaderStyle(), kHeaderX, kHeader1Y);
    // The name keeps to its 300-pixel box.
    std::string name = store.current.name;
    header2_ = AddSystemText(name, HeaderStyle(), kHeaderX, kHeader2Y);
    // The player's name loses one byte at a time until it fits the 300-pixel box or is empty.
    while (header2_->width > kHeaderWidth && !name.empty()) {
        name.pop_back();
        Drop(header2_);
        header2_ = AddSystemText(name, HeaderStyle(), kHeaderX, kHeader2Y);
    }
    header2_->x = kHeaderX + (kHeaderWidth - header2_->width) / 2;
    SetLevelLabel(shownLevel_);

    const int category = ShownCategory();
    // With only mine chosen, the current player's name filters the rows; otherwise every owner's
    // rows count.
    const auto rows =
        BestRows(store.scores, category, onlyMine_ ? &store.current.name : nullptr, kTop10Rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        AddRow(static_cast<int>(i), TypedName(*rows[i]), ShownValue(rows[i]->score, shownMode_),
               ProfileName(*rows[i]));
    }
    // Places past the last real row are padded with "empty" rows of value 0, so exactly kTop10Rows
    // rows are always shown.
    for (int place = static_cast<int>(rows.size()); place < kTop10Rows; ++place) {
        AddRow(place, Tr("empty"), 0, "");
    }
    // Clear shows only when this table has rows. Submit shows only when the current player has a
    // row in the category, whichever filter is chosen.
    Show(clear_, !rows.empty());
    Show(submit_, BestRowOf(store.scores, category, store.current.name) != nullptr);
    SortByDepth();
}

void AWndTop10::Refill() {
    Fill();
    // Redraws only when Picture() returns one; before that, a call just rebuilds the sprites.
    if (Picture()) {
        Draw();
    }
}

void AWndTop10::SetOnlyMine(bool onlyMine) {
    onlyMine_ = onlyMine;
    Refill();
}

void AWndTop10::StepMode(int step) {
    shownMode_ = NextModeWithTop10(shownMode_, step);
    Refill();
}

void AWndTop10::StepLevel(int step) {
    // In Puzzle with a pack, the arrows move through the pack's levels and shownLevel_ stays as it
    // was.
    if (shownMode_ == kPuzzle && !puzzles_.Empty()) {
        puzzles_.Step(step); // the levels of the pack, not the skill levels
        Refill();
        return;
    }
    // Wraps round the skill levels: level 0 with step -1 gives kSkillLevels - 1.
    shownLevel_ = ((shownLevel_ + step) % kSkillLevels + kSkillLevels) % kSkillLevels;
    Refill();
}

void AWndTop10::Submit() {
    Drop(submitNote_);
    if (links_.store) {
        const ProfileStore& store = *links_.store;
        // Nothing to send, or no store, ends with the window closing.
        if (const ScoreRow* best = BestRowOf(store.scores, ShownCategory(), store.current.name)) {
            if (SendLastGame(TypedName(*best))) {
                return; // the window stays to say what came of it
            }
            // Reached when no recording could be started; Puzzle then offers no browser line.
            if (shownMode_ == kPuzzle) {
                // The server ranks a level only by the game that cleared it:
                // a line of the shots alone would be refused.
                ShowSubmitNote(
                    Tr("Clear the level again to send it: only its last game is checked."),
                    kFailureColour);
                return;
            }
            const std::string line =
                SubmissionLine(ShownValue(best->score, shownMode_),
                               SubmissionCategory(shownMode_, shownLevel_), TypedName(*best));
            // The line is passed through ScrambleSubmission before it goes into the address.
            const std::string url = SubmissionUrl(ResultServerAddress(), ScrambleSubmission(line));
            // A link given in links_.openUrl opens the address in place of the system browser.
            const bool opened = links_.openUrl ? links_.openUrl(url) : OpenUrlInBrowser(url);
            if (!opened) {
                // The window stays: closing would look like the result had gone.
                ShowSubmitFailure();
                return;
            }
        }
    }
    Close(0);
}

void AWndTop10::ShowSubmitFailure() {
    ShowSubmitNote(Tr("No web browser could be opened: the result was not sent."), kFailureColour);
}

void AWndTop10::ShowSubmitNote(const std::string& text, int colour) {
    Drop(submitNote_);
    submitNoteText_ = text;
    TextStyle style;
    style.textColour = colour;
    style.flags = TextStyle::kBold;
    style.points = 13;
    submitNote_ = AddSystemText(text, style, 0, kSubmitNoteY);
    submitNote_->x = (kWidth - submitNote_->width) / 2;
}

bool AWndTop10::SendLastGame(const std::string& name) {
    // No game folder, no store, or a send still running all return false, and Submit then goes on
    // to the browser path.
    if (links_.gameFolder.empty() || !links_.store || (sender_ && sender_->Busy())) {
        return false;
    }
    // Only a game of the shown table that the server can check.
    const auto recording =
        CheckableLastGame(links_.gameFolder, std::string(ModeOf(shownMode_).recordName),
                          links_.store->current.name, shownMode_, shownLevel_, ShownCategory());
    if (!recording) {
        return false;
    }
    // The sender is made on first use and kept for later sends; results it cannot deliver are kept
    // under save/unsent.
    if (!sender_) {
        sender_ = std::make_unique<RecordingSender>(ResultServerAddress(),
                                                    links_.gameFolder / "save" / "unsent");
    }
    if (!sender_->Start(*recording, name)) {
        return false;
    }
    ShowSubmitNote(Tr("Sending your last game..."), kNoteColour);
    return true;
}

void AWndTop10::ShowSendOutcome(const SendOutcome& outcome) {
    using Kind = SendOutcome::Kind;
    // Any answer but an unreachable server turns on online seeds in the stored options.
    if (outcome.kind != Kind::kUnreachable && links_.store) {
        // The server answers: the next games start from seeds it issues.
        links_.store->options.onlineSeeds = true;
    }
    switch (outcome.kind) {
    case Kind::kRanked:
        ShowSubmitNote(Format(Tr("Checked and ranked: number %d."), outcome.rank), kNoteColour);
        break;
    case Kind::kOffline:
        ShowSubmitNote(Format(Tr("Checked, listed as played offline: number %d."), outcome.rank),
                       kNoteColour);
        break;
    case Kind::kRefused:
        ShowSubmitNote(Format(Tr("Refused: %s."), outcome.reason.c_str()), kFailureColour);
        break;
    case Kind::kUnreachable:
        ShowSubmitNote(Tr("Server not reachable: kept to send later."), kFailureColour);
        break;
    }
    // Every outcome that carries a page opens it, whatever its kind.
    if (!outcome.page.empty()) {
        links_.openUrl ? links_.openUrl(outcome.page) : OpenUrlInBrowser(outcome.page);
    }
}

void AWndTop10::Tick(int elapsedMs) {
    // Polled before the base Tick, so an outcome shows in the same tick it arrives.
    if (sender_) {
        if (const auto outcome = sender_->Poll()) {
            ShowSendOutcome(*outcome);
        }
    }
    ADialog::Tick(elapsedMs);
}

// The window counts as busy while a recording is being sent.
bool AWndTop10::IsBusy() const { return (sender_ && sender_->Busy()) || ADialog::IsBusy(); }

void AWndTop10::OnButtonCommand(OClipControl* control) {
    switch (control->id) {
    case kOnlyMineId: SetOnlyMine(true); break;
    case kEverybodyId: SetOnlyMine(false); break;
    case kModeBackId: StepMode(-1); break;
    case kModeOnId: StepMode(1); break;
    case kLevelBackId: StepLevel(-1); break;
    case kLevelOnId: StepLevel(1); break;
    case kClearId:
        if (links_.openClearDialog) {
            links_.openClearDialog(onlyMine_, ShownCategory());
        }
        break;
    case kSubmitId: Submit(); break;
    case kCloseId: Close(0); break;
    default: break;
    }
}

void AWndTop10::OnKeyDown(int key, int modifiers) {
    // Both Escape and Return close the window.
    if (key == kKeyEscape || key == kKeyReturn) {
        Close(0);
    } else {
        ADialog::OnKeyDown(key, modifiers);
    }
}

// Refills with the same filter, since the clear dialog may have removed rows.
void AWndTop10::OnChildClosed(OEngine*, int) { SetOnlyMine(onlyMine_); }

} // namespace pelloria
