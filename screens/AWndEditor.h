#pragma once

#include "game/LevelPack.h"
#include "screens/ADialog.h"
#include "screens/DialogLinks.h"
#include "screens/DialogParts.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pelloria {

class AScrollText;
class ConfigTree;
class EnterFieldClp;

// The puzzle level editor: a cursor over the board's cells places and clears
// balls of the chosen colour; the shot budget and the name beside it. PLAY
// tries the level at once in Puzzle; SAVE keeps it in the player's own pack
// once a solution is proven, the player's own cleared game first, else the
// computer player's.
//
// Mouse: a left click places (or clears, with the empty cell chosen), a
// right click clears, a click on the palette chooses. Keys: the arrows move
// the cursor, Space or Enter places, Delete clears, 1 to 6 choose a colour
// and 0 the empty cell, Page Up and Page Down change the budget. Pad: the
// stick and cross move the cursor, A places, the shoulders change colour,
// Start plays, B leaves; X and Y go through the buttons as everywhere.
class AWndEditor : public ADialog {
public:
    static constexpr int kWidth = 680;
    static constexpr int kHeight = 460;
    static constexpr int kBoardX = 14;
    static constexpr int kBoardY = 72;
    static constexpr int kClearId = 10, kPlayId = 11, kSaveId = 12, kCloseId = 13;
    static constexpr int kFewerId = 14, kMoreId = 15;
    static constexpr int kFirstShots = 20;
    // The player's own pack, in `players`, and the name it is made with.
    static constexpr const char* kPackFile = "mine.levels";
    static constexpr const char* kPackName = "Workshop";

    // `tree` keeps the level the select shows next; `players` is the folder
    // of the player's own packs.
    AWndEditor(OMainWindow* mainWindow, ConfigTree& tree, std::filesystem::path players,
               const GameLink& game);

    // Plays the level in Puzzle (the editor has closed).
    std::function<void(const Level&)> testPlay;
    // The editor closed: back to where it was opened from.
    std::function<void()> onClosed;

    void Open(OEngine** activeSlot) override;
    void OnButtonCommand(OClipControl* control) override;
    OClipControl* OnLButtonDown(int x, int y) override;
    bool OnRButtonUp(int x, int y) override;
    bool OnNavigationKey(int key, int modifiers) override;
    void OnKeyDown(int key, int modifiers) override;
    bool TakesPadCodes() const override { return true; }

    // The test game ended: cleared by `aims`, or not.
    void TrialEnded(bool cleared, const std::vector<CellPoint>& aims);

    // What the editor holds and shows, for tests.
    const Level& Draft() const { return draft_; }
    int Cursor() const { return cursor_; }
    int Colour() const { return colour_; }
    const std::string& Message() const { return message_; }
    OClipButton* Button(int id) const;
    // Where the cell or the palette's place is in the main window.
    CellPoint CellOnScreen(int cell) const;
    CellPoint PaletteOnScreen(int place) const;

private:
    void Place(int cell, int colour);
    void MoveCursor(int key);
    void ChooseColour(int colour);
    void StepColour(int step);
    void ChangeShots(int step);
    void Play();
    void Save();
    void Leave();
    // Why the board cannot be played, in the player's words; empty when it can.
    std::string BoardRefusal() const;
    void TakeName();
    void ShowBoard();
    void ShowShots();
    void Say(const std::string& text);
    bool TypingName() const;

    PackLoader loader_{missingFile_};
    ConfigTree& tree_;
    std::filesystem::path players_;
    const GameLink& game_;
    Level draft_;
    int cursor_ = 0;
    int colour_ = 0;
    std::vector<CellPoint> clearedAims_; // the last test game's, when it cleared
    bool trialOver_ = false;             // its board still lies under the editor
    std::string message_;
    OClip* board_ = nullptr;
    OClip* palette_ = nullptr;
    AScrollText* heading_ = nullptr;
    AScrollText* shotsLabel_ = nullptr;
    AScrollText* messageLabel_ = nullptr;
    EnterFieldClp* name_ = nullptr;
    std::vector<OClipButton*> buttons_;
};

} // namespace pelloria
