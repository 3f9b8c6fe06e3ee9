#pragma once

#include "packnames/AssetNames.h"
#include "platform/Translate.h"
#include "screens/ADialog.h"
#include "screens/ResultLinks.h"

namespace pelloria {

class EnterFieldClp;

// The result of a Strategy, Arcade or Marathon game: score, bonus and total,
// and the name the row goes under. OK stores the row, both buttons start a
// new game.
class AWndResult : public ADialog {
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 380;
    static constexpr int kOkId = 12;     // bursts green
    static constexpr int kCancelId = 10; // bursts red
    static constexpr int kLongestName = 24;

    AWndResult(OMainWindow* mainWindow, ResultLinks links);

    // Prepares the window from the game that ended, then opens it.
    void Open(OEngine** activeSlot, const FinishedGame& game);
    using ADialog::Open;

    void OnButtonCommand(OClipControl* control) override;
    void OnKeyDown(int key, int modifiers) override;

    void Confirm();

    static constexpr const char* kGuideNote =
        TrNoop("Played with the aim guide: this result does not enter the top 10.");
    static constexpr int kGuideNoteY = 68;
    static constexpr int kNoteLine = 20;
    const OClip* DailyNote() const { return dailyNote_; }
    // What the next opening says of a daily board's game; empty for none.
    void SetDailyNote(std::string text) { dailyText_ = std::move(text); }
    const OClip* GuideNote() const { return guideNote_; }
    void Cancel();

    EnterFieldClp& NameField() { return *field_; }
    int Total() const { return total_; }
    const std::string& RememberedName() const { return rememberedName_; }

protected:
    AWndResult(OMainWindow* mainWindow, ResultLinks links, int background);
    // Fills the window from game_.
    virtual void Prepare();
    // The board was cleared.
    bool Won() const { return game_.colours == 0; }
    // A number right-aligned on the edge the numbers share.
    static void SetNumber(SpriteText& number, int value);
    // Whether OK stores a row, and its value.
    virtual bool StoresRow() const { return game_.score != 0; }
    virtual int RowValue() const { return total_; }
    void AddRow();
    void Finish();

    ResultLinks links_;
    FinishedGame game_;
    std::string rememberedName_;
    int total_ = 0;
    EnterFieldClp* field_ = nullptr;
    OClip* nameLabel_ = nullptr;

private:
    void Build();
    void ShowGuideNote();

    SpriteText* score_ = nullptr;
    SpriteText* bonus_ = nullptr;
    SpriteText* totalText_ = nullptr;
    OClip* guideNote_ = nullptr;
    OClip* dailyNote_ = nullptr;
    std::string dailyText_;
    OClip* wonTitle_ = nullptr; // the title says how the game ended
    OClip* lostTitle_ = nullptr;
};

// The result of a Sniper game: the shots, and for a cleared board the name
// the row goes under; a lost game stores nothing.
class AWndResult2 : public AWndResult {
public:
    // `background` titles it: Sniper's, or Puzzle's.
    AWndResult2(OMainWindow* mainWindow, ResultLinks links,
                int background = assetnames::kSniperResultBackground);

protected:
    void Prepare() override;
    // A lost game has fewer shots than any cleared board, so its row would
    // top the table: only a cleared board counts.
    bool StoresRow() const override { return game_.score != 0 && Won(); }
    int RowValue() const override { return kSniperBase - game_.score; }

private:
    std::string DefaultName() const;

    SpriteText* shots_ = nullptr;
    OClip* lostBanner_ = nullptr;
};

} // namespace pelloria
