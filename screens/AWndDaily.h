#pragma once

#include "game/DailyChallenge.h"
#include "persist/Options.h"
#include "screens/ADialog.h"
#include "screens/DialogParts.h"

#include <array>
#include <ctime>
#include <functional>
#include <vector>

namespace pelloria {

// The archive of daily challenges: a week of days a page, newest first, with
// the player's ranked game of each daily mode; a day chosen here is played as
// practice (today's is ranked while its ranked game is still to play).
class AWndDaily : public ADialog {
public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 440;
    static constexpr int kDaysShown = 7;
    static constexpr int kPages = 53;     // about a year back
    static constexpr int kFirstDayId = 1; // the day boxes, below the bursting ids
    static constexpr int kOlderId = 10;
    static constexpr int kNewerId = 11;
    static constexpr int kPlayId = 12;
    static constexpr int kCloseId = 13;

    AWndDaily(OMainWindow* mainWindow, const Options& options);

    // Told the day chosen with PLAY, as the window closes.
    std::function<void(const DayDate&)> onChoose;
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };

    void Open(OEngine** activeSlot) override;
    void OnButtonCommand(OClipControl* control) override;
    void OnKeyDown(int key, int modifiers) override;

    DayDate DayOfRow(int row) const;
    int Page() const { return page_; }
    int ChosenRow() const { return chosen_; }
    ADialogCheckBox* DayBox(int row) const { return boxes_[static_cast<std::size_t>(row)]; }
    OClipButton* OlderButton() const { return older_; }
    OClipButton* PlayButton() const { return play_; }

private:
    void ShowPage();
    void AddLine(const std::string& text, int x, int y, bool bold = false);

    const Options& options_;
    PackLoader loader_{missingFile_};
    std::array<ADialogCheckBox*, kDaysShown> boxes_{};
    std::vector<OClip*> lines_;
    OClipButton* older_ = nullptr;
    OClipButton* newer_ = nullptr;
    OClipButton* play_ = nullptr;
    int page_ = 0;
    int chosen_ = 0;
};

} // namespace pelloria
