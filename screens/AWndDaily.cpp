/*
 * Shows the daily-challenge archive as a dialog: seven day rows a page, each with the player's
 * ranked result in every daily mode, paged back up to kPages weeks from the clock's current day.
 * The check boxes pick one row, OLDER and NEWER move the page, and PLAY closes the window and
 * hands the chosen row's day to onChoose. Each change of page or row rebuilds all of the page's
 * text through ShowPage, which works out every row's day again from clock.
 */
#include "screens/AWndDaily.h"

#include "game/DailyGames.h"
#include "packnames/AssetNames.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"
#include "screens/PackFile.h"

namespace pelloria {

namespace {

namespace names = assetnames;

constexpr int kBoxX = 28;
constexpr int kDateX = 70;
constexpr int kFirstModeX = 250;
constexpr int kModePitch = 150;
constexpr int kHeaderY = 66;
constexpr int kFirstRowY = 96;
constexpr int kRowPitch = 40;
constexpr int kButtonY = 384;
constexpr int kTextColour = 0x123A5A;

// The modes for which IsDailyMode holds, in mode order; a mode's index here gives its column, so
// the second daily mode's column is at 250 + 1 * 150 = 400.
std::vector<int> DailyModes() {
    std::vector<int> modes;
    for (int mode = 0; mode < kModeCount; ++mode) {
        if (IsDailyMode(mode)) {
            modes.push_back(mode);
        }
    }
    return modes;
}

// A dash when the day has no ranked game; modes that count shots show the score as a count of
// shots, the others show the bare number.
std::string ResultText(const std::optional<DailyPlay>& play, int mode) {
    if (!play) {
        return "-";
    }
    return ModeOf(mode).CountsShots() ? Format(Tr("%d shots"), play->score)
                                      : std::to_string(play->score);
}

} // namespace

AWndDaily::AWndDaily(OMainWindow* mainWindow, const Options& options)
    : ADialog(mainWindow, kWidth, kHeight), options_(options) {
    AddBackground(names::kDailyBackground);
    // One box a row, with ids kFirstDayId onward, so a box's id less kFirstDayId is its row; each
    // box sits 6 px above its row's text.
    for (int row = 0; row < kDaysShown; ++row) {
        boxes_[static_cast<std::size_t>(row)] = AddControl(
            loader_.Load<ADialogCheckBox>(PackFile(names::kGeneralFile, names::kCheckBox), kBoxX,
                                          kFirstRowY + row * kRowPitch - 6, kFirstDayId + row));
    }
    older_ = AddButton(names::kButtonPhotoLeft, 24, kButtonY, kOlderId);
    newer_ = AddButton(names::kButtonPhotoRight, 76, kButtonY, kNewerId);
    play_ = AddButton(names::kButtonPlay, 300, kButtonY, kPlayId);
    AddButton(names::kButtonClose, 430, kButtonY, kCloseId);
    SortByDepth();
}

void AWndDaily::Open(OEngine** activeSlot) {
    // Every opening starts again on the newest page with its first row chosen.
    page_ = 0;
    chosen_ = 0;
    ShowPage();
    CenterInMainWindow();
    ADialog::Open(activeSlot);
}

DayDate AWndDaily::DayOfRow(int row) const {
    // Days back = page * 7 + row, so page 2, row 3 is 17 days, or 17 * 86400 seconds, before the
    // clock; page 0, row 0 is today.
    const std::time_t back = static_cast<std::time_t>(page_ * kDaysShown + row) * 24 * 60 * 60;
    return UtcDay(clock() - back);
}

void AWndDaily::AddLine(const std::string& text, int x, int y, bool bold) {
    TextStyle style;
    style.textColour = kTextColour;
    style.flags = bold ? TextStyle::kBold : 0;
    style.points = 14;
    lines_.push_back(AddSystemText(text, style, x, y));
}

void AWndDaily::ShowPage() {
    // The previous page's texts are dropped first, so repeated calls never stack them.
    for (OClip*& line : lines_) {
        Drop(line);
    }
    lines_.clear();
    const std::vector<int> modes = DailyModes();
    AddLine(Tr("Day"), kDateX, kHeaderY, true);
    for (std::size_t i = 0; i < modes.size(); ++i) {
        AddLine(Tr(ModeOf(modes[i]).name), kFirstModeX + static_cast<int>(i) * kModePitch, kHeaderY,
                true);
    }
    const DayDate today = UtcDay(clock());
    for (int row = 0; row < kDaysShown; ++row) {
        const DayDate day = DayOfRow(row);
        const int y = kFirstRowY + row * kRowPitch;
        AddLine(day == today ? Format(Tr("%s (today)"), DayText(day).c_str()) : DayText(day),
                kDateX, y);
        for (std::size_t i = 0; i < modes.size(); ++i) {
            AddLine(ResultText(options_.daily.Ranked(DayIndex(day), modes[i]), modes[i]),
                    kFirstModeX + static_cast<int>(i) * kModePitch, y);
        }
        // Only the chosen row's box is checked, so the boxes act as one choice.
        boxes_[static_cast<std::size_t>(row)]->SetChecked(row == chosen_);
    }
    AddLine(StreakText(options_.daily, clock()), 140, kButtonY + 10);
    // NEWER fades on the newest page and OLDER on the last, matching the page limits in
    // OnButtonCommand.
    SetFaded(*newer_, page_ == 0);
    SetFaded(*older_, page_ == kPages - 1);
    SortByDepth();
}

void AWndDaily::OnButtonCommand(OClipControl* control) {
    // A null control reads as id 0, which matches no branch and only redraws the page.
    const int id = control ? control->id : 0;
    if (id >= kFirstDayId && id < kFirstDayId + kDaysShown) {
        chosen_ = id - kFirstDayId;
    } else if (id == kOlderId && page_ < kPages - 1) {
        ++page_;
    } else if (id == kNewerId && page_ > 0) {
        --page_;
    } else if (id == kPlayId) {
        // The day is taken from the page and row before the window closes; PLAY and CLOSE return
        // without redrawing.
        const DayDate day = DayOfRow(chosen_);
        Close(0);
        if (onChoose) {
            onChoose(day);
        }
        return;
    } else if (id == kCloseId) {
        Close(0);
        return;
    }
    ShowPage();
}

void AWndDaily::OnKeyDown(int key, int modifiers) {
    // Escape closes without calling onChoose; other keys go to the dialog.
    if (key == kKeyEscape) {
        Close(0);
    } else {
        ADialog::OnKeyDown(key, modifiers);
    }
}

} // namespace pelloria
