#pragma once

#include "persist/ModeTable.h"
#include "persist/Options.h"
#include "screens/ADialog.h"
#include "screens/AWndRest.h"
#include "screens/DialogLinks.h"
#include "screens/DialogParts.h"

#include "game/DailyChallenge.h"

#include <array>
#include <ctime>
#include <functional>
#include <optional>

namespace pelloria {

class AScrollText;
class EnterFieldClp;

// The game menu: the modes as pictures, those without a picture (Versus, Puzzle) as
// check boxes, the skill levels as check boxes (in Versus, the computer's strength), accept and
// cancel. Accepting Puzzle opens the level select over its game. A level takes effect as soon as it
// is clicked; a mode only on accept, which may ask first whether to give up the game. Versus
// offers its ways of play in place of the mode's description: against the computer, or online
// in a new match (of 2 to 5 players), a friend's match by its code, or the quick match.
class AWndMenu : public ADialog, public AQuestionAsker {
public:
    static constexpr int kWidth = 680;
    static constexpr int kHeight = 520;
    static constexpr int kLevels = kSkillLevels;
    static constexpr int kAcceptId = 12; // bursts in green
    static constexpr int kCancelId = 10; // bursts in red
    static constexpr int kDailyId = 0;   // below the bursting ids: a box never bursts
    static constexpr int kArchiveId = 14;

    // `question` is the window that asks before a game is given up.
    AWndMenu(OMainWindow* mainWindow, Options& options, const GameLink& game, AWndRest& question);

    void Open(OEngine** activeSlot) override;
    void OnButtonCommand(OClipControl* control) override;
    void OnKeyDown(int key, int modifiers) override;
    void OnAnswer(AWndRest& window, int question, int answer) override;

    // Opens the archive of daily challenges over the menu.
    std::function<void()> openArchive;
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };
    // The daily board of `day` is the one to play (from the archive).
    void ChooseDailyDay(const DayDate& day);
    std::optional<DayDate> DailyDay() const { return dailyDay_; }
    ADialogCheckBox* DailyBox() const { return daily_; }
    OClipButton* ArchiveButton() const { return archive_; }

    int ChosenMode() const { return chosenMode_; }
    // Null for the mode of the check box.
    OClipButton* ModeArea(int mode) const { return modes_[static_cast<std::size_t>(mode)]; }
    ADialogCheckBox* LevelBox(int level) const { return levels_[static_cast<std::size_t>(level)]; }
    ADialogCheckBox* VersusBox() const { return boxes_[kVersus]; }
    // The check box of a mode without a picture, else null.
    ADialogCheckBox* ModeBox(int mode) const { return boxes_[static_cast<std::size_t>(mode)]; }
    ADialogCheckBox* WayBox(int way) const { return ways_[static_cast<std::size_t>(way)]; }
    EnterFieldClp* CodeField() const { return code_; }
    // The box of a new match of `players` (2 to 5).
    ADialogCheckBox* PlayersBox(int players) const {
        return playerBoxes_[static_cast<std::size_t>(players - 2)];
    }
    int ChosenPlayers() const { return chosenPlayers_; }
    EnterFieldClp* ServerField() const { return server_; }
    // The length of a match's code, as the server gives them.
    static constexpr std::size_t kMatchCodeLength = 5;
    OClipButton* AcceptButton() const { return accept_; }
    OClipButton* CancelButton() const { return cancel_; }

private:
    PackLoader loader_{missingFile_};
    void ShowChoice();
    void Accept();
    void AskFirst();
    // Puzzle's level select opens over its game.
    void OpenLevelSelect();
    void StartChosenGame();
    void ShowDaily();
    void AddWays();
    void ShowWays();
    bool OnlineChosen() const;
    // False, and the code field focused, when a match to join has no code yet.
    bool StartOnline();

    Options& options_;
    const GameLink& game_;
    AWndRest& question_;
    std::array<OClipButton*, kModeCount> modes_{};     // null for the modes of the boxes
    std::array<ADialogCheckBox*, kModeCount> boxes_{}; // null for the modes of the pictures
    std::array<ADialogCheckBox*, kLevels> levels_{};
    ADialogCheckBox* daily_ = nullptr;
    OClipButton* archive_ = nullptr;
    AScrollText* dailyLabel_ = nullptr;
    AScrollText* dailyState_ = nullptr;
    std::optional<DayDate> dailyDay_; // the daily board to play, when ticked
    std::array<ADialogCheckBox*, kVersusWays> ways_{};
    std::array<OClip*, kVersusWays> wayLabels_{};
    static constexpr std::size_t kPlayerCounts = 4; // 2 to 5
    std::array<ADialogCheckBox*, kPlayerCounts> playerBoxes_{};
    std::array<OClip*, kPlayerCounts> playerLabels_{};
    OClip* playersLabel_ = nullptr;
    int chosenPlayers_ = 2; // for this run: most matches made are of two
    EnterFieldClp* code_ = nullptr;
    OClip* serverLabel_ = nullptr;
    EnterFieldClp* server_ = nullptr;
    std::string shownServer_; // the player's server as the field showed it at opening
    int chosenWay_ = kVersusComputer;
    AScrollText* about_ = nullptr;
    OClipButton* accept_ = nullptr;
    OClipButton* cancel_ = nullptr;
    int chosenMode_ = 0;
    int rememberedMode_ = 0;
    int rememberedLevel_ = 0;
};

} // namespace pelloria
