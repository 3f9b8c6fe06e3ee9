#pragma once

#include "game/RecordingSender.h"
#include "screens/ADialog.h"
#include "screens/PuzzleTables.h"
#include "screens/ResultLinks.h"

#include <map>
#include <memory>
#include <vector>

namespace pelloria {

// The ten best rows of a mode and skill level (the current ones when it
// opens; arrows beside the title and the level show the others; in Puzzle
// the level's arrows go through the open levels of the player's pack), for
// everybody or only the current player, with their owners' photos; clears
// rows through the clear dialog and sends the player's best row to the
// result server.
class AWndTop10 : public ADialog {
public:
    static constexpr int kWidth = 580;
    static constexpr int kHeight = 570;
    static constexpr int kFirstRowY = 151;
    static constexpr int kRowPitch = 33;
    static constexpr int kNameX = 90;
    static constexpr int kValueX = 348;
    static constexpr int kPhotoX = 30;
    static constexpr int kShownNameLength = 14;
    static constexpr int kOnlyMineId = 1;
    static constexpr int kEverybodyId = 2;
    static constexpr int kModeBackId = 3; // the arrows act at once
    static constexpr int kModeOnId = 4;
    static constexpr int kLevelBackId = 5;
    static constexpr int kLevelOnId = 6;
    static constexpr int kCloseId = 13; // bursts blue
    static constexpr int kClearId = 10; // bursts red
    static constexpr int kSubmitId = 14;

    AWndTop10(OMainWindow* mainWindow, ResultLinks links);
    ~AWndTop10() override;

    void Open(OEngine** activeSlot) override;
    void Tick(int elapsedMs) override;
    bool IsBusy() const override;
    void OnButtonCommand(OClipControl* control) override;
    void OnKeyDown(int key, int modifiers) override;
    // The clear dialog closed over this window: the rows may have gone.
    void OnChildClosed(OEngine* child, int result) override;

    void SetOnlyMine(bool onlyMine);
    bool OnlyMine() const { return onlyMine_; }
    // Shows the table `step` modes or levels on, round the four of each.
    void StepMode(int step);
    void StepLevel(int step);
    int ShownMode() const { return shownMode_; }
    int ShownLevel() const { return shownLevel_; }
    // The text between the level's arrows.
    const std::string& ShownLevelName() const { return levelText_; }
    // A puzzle level's own name, under its number; empty in the other modes.
    const std::string& ShownPuzzleName() const { return puzzleNameText_; }
    // Sends the last finished game of the shown table when its recording is
    // there (the server replays it; the window says what came of it), else
    // hands the player's best row to the browser the old way and closes;
    // when no browser could be opened the window stays and says so.
    void Submit();
    // Shows what came of a sent recording; opens the browser at a ranked one's page.
    void ShowSendOutcome(const SendOutcome& outcome);
    const OClip* SubmitNote() const { return submitNote_; }
    const std::string& SubmitNoteText() const { return submitNoteText_; }
    // Rebuilds the title, headers and rows from the table.
    void Fill();

    // What the rows show, for checking: name and value text of each place.
    struct ShownRow {
        std::string name;
        std::string value;
        bool hasPhoto = false;
    };
    const std::vector<ShownRow>& ShownRows() const { return shown_; }
    OClipButton* ClearButton() const { return clear_; }
    OClipButton* SubmitButton() const { return submit_; }

private:
    void ShowSubmitFailure();
    void ShowSubmitNote(const std::string& text, int colour);
    // Starts sending the shown mode's last finished game; false when there is none to send.
    bool SendLastGame(const std::string& name);
    void ClearRows();
    void AddRow(int place, const std::string& name, int value, const std::string& owner);
    const OBitmap* OwnerPhoto(const std::string& owner);
    void SetTitle(int gameMode);
    void SetLevelLabel(int level);
    std::string LevelLabel(int level) const;
    void SetPuzzleName();
    int ShownCategory() const;
    void Refill();

    ResultLinks links_;
    std::unique_ptr<RecordingSender> sender_;
    bool onlyMine_ = false;
    int shownMode_ = 0, shownLevel_ = 0;
    PuzzleTables puzzles_; // Puzzle's arrows step through these instead of the skill levels
    OClip* title_ = nullptr;
    OClip* header1_ = nullptr;
    OClip* header2_ = nullptr;
    SpriteText* level_ = nullptr;
    std::vector<OClip*> rowSprites_;
    std::vector<ShownRow> shown_;
    std::map<std::string, std::unique_ptr<OBitmap>> photos_; // by file name; null: unreadable
    OClipButton* clear_ = nullptr;
    OClipButton* submit_ = nullptr;
    OClip* submitNote_ = nullptr;
    std::string submitNoteText_;
    std::string levelText_;
    OClip* puzzleName_ = nullptr;
    std::string puzzleNameText_;
};

} // namespace pelloria
