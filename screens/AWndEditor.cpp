// The puzzle level editor.

#include "screens/AWndEditor.h"

#include "engine/EnterFieldClp.h"
#include "game/LevelProof.h"
#include "game/PuzzleModel.h"
#include "game/PuzzleProgress.h"
#include "packnames/AssetNames.h"
#include "persist/ConfigTree.h"
#include "persist/PuzzleChoice.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"
#include "screens/AScrollText.h"
#include "screens/EditorBoard.h"

#include <algorithm>

namespace pelloria {

namespace {

namespace names = assetnames;
namespace board = editorboard;

// The side column (palette, shots, message) starts 15 px right of the board.
constexpr int kSideX = AWndEditor::kBoardX + board::kWidth + 15;
constexpr int kSideWidth = board::kPaletteWidth;
constexpr int kPaletteY = 96;
constexpr int kShotsY = 136;
constexpr int kArrowsY = 160;
// The name below the board, what the editor says beside it.
constexpr int kNameY = AWndEditor::kBoardY + board::kHeight + 6;
constexpr int kNameX = AWndEditor::kBoardX + 114; // room for the word in every language
constexpr int kNameHeight = 30;
constexpr int kLongestName = 12;
constexpr int kMessageY = 216;
constexpr int kMessageHeight = 180;
constexpr int kButtonY = 404;
constexpr int kButtonGap = 14;
constexpr int kPadLeftShoulder = kPadBase + 9;
constexpr int kPadRightShoulder = kPadBase + 10;

// The palette's place of a colour.
int PlaceOf(int colour) { return colour == kEmpty ? board::kPaletteSize - 1 : colour; }

// True when any cell holds something other than kEmpty.
bool HasBall(const Level& level) {
    return std::any_of(level.cells.begin(), level.cells.end(),
                       [](int cell) { return cell != kEmpty; });
}

// A fresh draft: the default name, kFirstShots shots, and the cells as Level makes them.
Level NewDraft() {
    Level level;
    level.name = "My-level";
    level.shots = AWndEditor::kFirstShots;
    return level;
}

} // namespace

AWndEditor::AWndEditor(OMainWindow* mainWindow, ConfigTree& tree, std::filesystem::path players,
                       const GameLink& game)
    : ADialog(mainWindow, kWidth, kHeight), tree_(tree), players_(std::move(players)), game_(game),
      draft_(NewDraft()) {
    auto background = loader_.General(names::kLevelsBackground, 0, 0);
    background->z = kBackgroundDepth;
    background->panel = true;
    AddSprite(std::move(background));
    // The background is drawn at background depth as a panel; the labels follow, the shots and
    // message labels kept for later text.
    heading_ = AddSprite(MakeLabel(Tr("Level editor"), kBoardX + 4, 42, 640, 26, 16));
    AddSprite(MakeLabel(Tr("Colour"), kSideX, kBoardY, kSideWidth, 22, 12));
    shotsLabel_ = AddSprite(MakeLabel({}, kSideX, kShotsY, kSideWidth, 22, 12));
    AddSprite(MakeLabel(Tr("Name"), kBoardX + 4, kNameY + 4, kNameX - kBoardX - 4, 22, 12));
    messageLabel_ =
        AddSprite(MakeLabel({}, kSideX, kMessageY, kSideWidth, kMessageHeight, 12, true));
    OClipButton* fewer = AddButton(names::kButtonPhotoLeft, kSideX, kArrowsY, kFewerId);
    OClipButton* more = AddButton(names::kButtonPhotoRight, kSideX, kArrowsY, kMoreId);
    // Both arrows start at the side column's left; MORE is then moved so its right edge meets the
    // column's right edge.
    more->x = kSideX + kSideWidth - more->width;
    // The field is kLongestName character cells wide and takes at most kLongestName characters.
    name_ = AddNameField(kNameX, kNameY, kLongestName * EnterFieldClp::kCellWidth, kNameHeight,
                         kLongestName);
    name_->SetText(draft_.name);
    // The name starts unfocused so that keys work on the board.
    name_->SetFocus(false);
    // buttons_ gathers every button that Button can find by id: the two arrows, CLEAR, PLAY and
    // SAVE, then CLOSE.
    buttons_ = {fewer, more};
    int left = kBoardX;
    for (const auto& [number, id] :
         {std::pair{names::kButtonClear, kClearId}, std::pair{names::kButtonPlay, kPlayId},
          std::pair{names::kButtonSave, kSaveId}}) {
        buttons_.push_back(AddButton(number, left, kButtonY, id));
        // Each next button starts kButtonGap past the previous one's right edge.
        left += buttons_.back()->width + kButtonGap;
    }
    OClipButton* close = AddButton(names::kButtonClose, 0, kButtonY, kCloseId);
    // CLOSE mirrors the left margin: its right edge lies kBoardX from the window's right edge.
    close->x = kWidth - kBoardX - close->width;
    buttons_.push_back(close);
    SortByDepth();
}

OClipButton* AWndEditor::Button(int id) const {
    // A linear search of buttons_; null when no button has the id.
    for (OClipButton* button : buttons_) {
        if (button->id == id) {
            return button;
        }
    }
    return nullptr;
}

CellPoint AWndEditor::CellOnScreen(int cell) const {
    const CellPoint corner = board::CellCorner(cell);
    // The cell's centre in main-window coordinates: the window's corner, the board's offset, the
    // cell's corner and half a pitch.
    return {x + kBoardX + corner.x + board::kPitch / 2, y + kBoardY + corner.y + board::kPitch / 2};
}

CellPoint AWndEditor::PaletteOnScreen(int place) const {
    return {x + kSideX + place * board::kPitch + board::kPitch / 2,
            y + kPaletteY + board::kPitch / 2};
}

void AWndEditor::Open(OEngine** activeSlot) {
    // Board, shots and the last message are all redrawn, so reopening after a test game shows what
    // was there before.
    ShowBoard();
    ShowShots();
    Say(message_);
    ADialog::Open(activeSlot);
}

void AWndEditor::ShowBoard() {
    // The old board and palette sprites go first, so only one of each exists; the board is drawn
    // with the cursor, the palette with the chosen colour.
    Drop(board_);
    Drop(palette_);
    auto sprite = std::make_unique<OClip>();
    sprite->AddFrame(board::DrawBoard(draft_, cursor_));
    sprite->x = kBoardX, sprite->y = kBoardY;
    board_ = AddSprite(std::move(sprite));
    auto palette = std::make_unique<OClip>();
    palette->AddFrame(board::DrawPalette(colour_));
    palette->x = kSideX, palette->y = kPaletteY;
    palette_ = AddSprite(std::move(palette));
    SortByDepth();
}

void AWndEditor::ShowShots() {
    shotsLabel_->SetText(Format(Tr("Shots: %d"), draft_.shots), kAlignLeft);
    shotsLabel_->DrawFromPixel(0);
}

void AWndEditor::Say(const std::string& text) {
    message_ = text;
    messageLabel_->SetText(text, kAlignLeft);
    messageLabel_->DrawFromPixel(0);
}

bool AWndEditor::TypingName() const { return name_->focused; }

void AWndEditor::Place(int cell, int colour) {
    // Cells at or past kEditableCells are ignored, so only the editable part of the board changes.
    if (cell < 0 || cell >= board::kEditableCells) {
        return;
    }
    // Placing also moves the cursor to that cell.
    cursor_ = cell;
    draft_.cells[static_cast<std::size_t>(cell)] = colour;
    ShowBoard();
}

void AWndEditor::MoveCursor(int key) {
    // Cells are numbered row by row: cell = row * kColumns + column.
    int row = cursor_ / kColumns, column = cursor_ % kColumns;
    switch (key) {
    case kKeyLeft: column = std::max(column - 1, 0); break;
    case kKeyRight: column = std::min(column + 1, kColumns - 1); break;
    case kKeyUp: row = std::max(row - 1, 0); break;
    // Moves stop at the board's edges without wrapping; any key other than left, right and up
    // moves down.
    default: row = std::min(row + 1, kLevelRows - 1); break;
    }
    // Off the buttons and the name: the keys work on the board again.
    keyFocus_.Reset();
    name_->SetFocus(false);
    cursor_ = row * kColumns + column;
    ShowBoard();
}

void AWndEditor::ChooseColour(int colour) {
    colour_ = colour;
    ShowBoard();
}

void AWndEditor::StepColour(int step) {
    // Steps wrap round the palette; adding kPaletteSize before the remainder keeps place 0 stepped
    // by -1 at kPaletteSize - 1 rather than negative. kEmpty takes the last place.
    const int place = (PlaceOf(colour_) + step + board::kPaletteSize) % board::kPaletteSize;
    ChooseColour(board::PaletteColour(place));
}

void AWndEditor::ChangeShots(int step) {
    // The budget stays between 1 and kMaxShotBudget.
    draft_.shots = std::clamp(draft_.shots + step, 1, kMaxShotBudget);
    ShowShots();
}

// Play, Save and Leave call this first, so a name being typed is kept in the draft.
void AWndEditor::TakeName() { draft_.name = name_->GetText(); }

std::string AWndEditor::BoardRefusal() const {
    // An empty board is reported before a BoardFault one.
    if (!HasBall(draft_)) {
        return Tr("Place some balls first.");
    }
    if (!BoardFault(draft_).empty()) {
        return Tr("Every ball must hang from the top row, straight or through its neighbours.");
    }
    return {};
}

void AWndEditor::Play() {
    TakeName();
    if (std::string refusal = BoardRefusal(); !refusal.empty()) {
        Say(refusal);
        return;
    }
    // A solution found for an earlier board is dropped, the message cleared, and trialOver_ stays
    // false until TrialEnded.
    draft_.solution.clear();
    Say({});
    trialOver_ = false;
    // The editor closes before the demonstration ends and before testPlay gets the draft.
    Close(0);
    GameLink::Run(game_.leaveDemonstration);
    if (testPlay) {
        testPlay(draft_);
    }
}

void AWndEditor::TrialEnded(bool cleared, const std::vector<CellPoint>& aims) {
    // Either result marks a finished test game for Leave; only a cleared game replaces
    // clearedAims_, and a failed one leaves them as they were.
    if (cleared) {
        clearedAims_ = aims;
        trialOver_ = true;
        Say(Format(Tr("Cleared (shots: %d): SAVE keeps your aims as the level's solution."),
                   static_cast<int>(aims.size())));
    } else {
        trialOver_ = true;
        Say(Tr("Not cleared. PLAY tries again; SAVE lets the computer look for a solution."));
    }
}

void AWndEditor::Save() {
    // The checks run in order: a playable board, a valid name, a proven solution, then writing the
    // pack; the first failure is reported and stops the save.
    TakeName();
    if (std::string refusal = BoardRefusal(); !refusal.empty()) {
        Say(Format(Tr("Not saved: %s"), refusal.c_str()));
        return;
    }
    if (!IsLevelName(draft_.name)) {
        Say(Tr("Not saved: the level needs a name."));
        return;
    }
    Level level = draft_;
    const LevelProof proof = ProveLevel(level, clearedAims_);
    if (!proof.Proven()) {
        Say(Tr("Not saved: no solution was found. Clear it with PLAY, or give it more shots."));
        return;
    }
    const std::filesystem::path file = players_ / kPackFile;
    if (std::string fault = SavePlayerLevel(file, kPackName, level); !fault.empty()) {
        Say(Format(Tr("Not saved: %s"), fault.c_str()));
        return;
    }
    // The draft takes the saved copy, whose solution length the message below reports.
    draft_ = level;
    // The select opens on the saved level.
    const LevelPackReading saved = ReadLevelPackFile(file);
    const auto at = std::find_if(saved.pack.levels.begin(), saved.pack.levels.end(),
                                 [&](const Level& other) { return other.SameBoard(level); });
    // The index is zero-based; the message shows index + 1, so the first level in the pack reads
    // as level 1.
    const int index = static_cast<int>(at - saved.pack.levels.begin());
    WritePuzzleChoice(tree_, {kPackFile, index});
    const int shots = static_cast<int>(level.solution.size());
    Say(proof.source == ProofSource::kPlayersAims
            ? Format(Tr("Saved as level %d of your own levels; its solution is your test game "
                        "(shots: %d)."),
                     index + 1, shots)
            : Format(Tr("Saved as level %d of your own levels; the computer found its solution "
                        "(shots: %d)."),
                     index + 1, shots));
}

void AWndEditor::Leave() {
    TakeName();
    Close(0);
    // A finished test game gives way to the chosen level.
    if (std::exchange(trialOver_, false)) {
        GameLink::Run(game_.newGame);
    }
    if (onClosed) {
        onClosed();
    }
}

void AWndEditor::OnButtonCommand(OClipControl* control) {
    switch (control->id) {
    case kClearId:
        // CLEAR empties the board but keeps the typed name and the shot budget; aims cleared on
        // the old board no longer apply.
        draft_ = [this] {
            Level level = NewDraft();
            level.name = name_->GetText();
            level.shots = draft_.shots;
            return level;
        }();
        clearedAims_.clear();
        ShowBoard();
        break;
    case kPlayId: Play(); break;
    case kSaveId: Save(); break;
    case kCloseId: Leave(); break;
    case kFewerId: ChangeShots(-1); break;
    case kMoreId: ChangeShots(1); break;
    default: break;
    }
}

OClipControl* AWndEditor::OnLButtonDown(int mx, int my) {
    // The dialog's own controls come first; only a click that hits none of them reaches the board
    // or the palette.
    if (OClipControl* control = ADialog::OnLButtonDown(mx, my)) {
        return control;
    }
    // The mouse point turned into coordinates relative to the board.
    const int bx = mx - x - kBoardX, by = my - y - kBoardY;
    if (const int cell = board::CellAt(bx, by); cell >= 0) {
        name_->SetFocus(false);
        keyFocus_.Reset();
        Place(cell, colour_);
        return nullptr;
    }
    const int py = my - y - kPaletteY;
    if (py >= 0 && py < board::kPitch) {
        // PaletteAt gives -2 away from the palette; any other value, kEmpty included, is chosen.
        if (const int colour = board::PaletteAt(mx - x - kSideX); colour != -2) {
            ChooseColour(colour);
        }
    }
    return nullptr;
}

bool AWndEditor::OnRButtonUp(int mx, int my) {
    // A right click off the board returns false and is left to the caller.
    const int cell = board::CellAt(mx - x - kBoardX, my - y - kBoardY);
    if (cell < 0) {
        return false;
    }
    Place(cell, kEmpty);
    return true;
}

bool AWndEditor::OnNavigationKey(int key, int modifiers) {
    // A control holds key focus and it is not the name field.
    const bool onButton = KeyFocused() != nullptr && !TypingName();
    switch (key) {
    case kPadA:
        if (onButton) {
            // A on a focused button acts as Return pressed on that button.
            return ADialog::OnNavigationKey(kKeyReturn, modifiers);
        }
        Place(cursor_, colour_);
        return true;
    case kPadB: Leave(); return true;
    // Pad directions become arrow keys and are then handled with them.
    case kPadUp: key = kKeyUp; break;
    case kPadDown: key = kKeyDown; break;
    case kPadLeft: key = kKeyLeft; break;
    case kPadRight: key = kKeyRight; break;
    default: break;
    }
    // Up and down always move the cursor, even while the name is typed; left and right do so only
    // when it is not, so they can move within the name.
    if (key == kKeyUp || key == kKeyDown ||
        ((key == kKeyLeft || key == kKeyRight) && !TypingName())) {
        MoveCursor(key);
        return true;
    }
    // Other pad codes (Start, the shoulders) go to OnKeyDown; X and Y fall to the dialog, which
    // moves through the buttons.
    if (IsPadCode(key) && key != kPadX && key != kPadY) {
        OnKeyDown(key, modifiers);
        return true;
    }
    return ADialog::OnNavigationKey(key, modifiers);
}

void AWndEditor::OnKeyDown(int key, int modifiers) {
    // These keys act even while the name is being typed; the keys after this switch go to the name
    // field while it has focus.
    switch (key) {
    case kKeyEscape: Leave(); return;
    case kPadStart: Play(); return;
    case kPadLeftShoulder: StepColour(-1); return;
    case kPadRightShoulder: StepColour(1); return;
    case kKeyPageUp: ChangeShots(1); return;
    case kKeyPageDown: ChangeShots(-1); return;
    default: break;
    }
    if (TypingName()) {
        ADialog::OnKeyDown(key, modifiers);
        return;
    }
    if (key == kKeySpace || key == kKeyReturn) {
        Place(cursor_, colour_);
    } else if (key == kKeyDelete || key == kKeyBackspace) {
        Place(cursor_, kEmpty);
    } else if (key >= '1' && key < '1' + kBlackBall) {
        ChooseColour(key - '1');
    } else if (key == '0') {
        ChooseColour(kEmpty);
    } else {
        ADialog::OnKeyDown(key, modifiers);
    }
}

} // namespace pelloria
