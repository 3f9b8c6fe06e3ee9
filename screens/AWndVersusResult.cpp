#include "screens/AWndVersusResult.h"

#include "game/ModePlay.h"
#include "packnames/AssetNames.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"

#include <algorithm>

namespace pelloria {

namespace {

namespace names = assetnames;

constexpr int kTitleY = 16;
constexpr int kStrengthY = 70, kWhyY = 92;
constexpr int kHeadY = 116;
constexpr int kShotsY = 140, kSentY = 168;
constexpr int kLabelCentre = 170, kPlayerCentre = 340, kComputerCentre = 470;
constexpr int kRecordTitleY = 206, kRecordNameY = 232, kRecordY = 254;
constexpr int kRecordLeft = 75, kRecordPitch = 150; // four columns, one a strength
constexpr int kNoteY = 288, kReasonY = 306;
constexpr int kButtonY = 332;
constexpr int kNoteColour = 0x8A1538;
constexpr const char* kTopTenNote = TrNoop("Matches against the computer do not enter the top 10:");
constexpr const char* kTopTenReason = TrNoop("their scores depend on how the computer plays.");

} // namespace

AWndVersusResult::AWndVersusResult(OMainWindow* mainWindow, std::function<void()> startNewGame)
    : ADialog(mainWindow, kWidth, kHeight), startNewGame_(std::move(startNewGame)) {
    AddBackground(names::kResultBackground);
    for (auto [title, picture] : {std::pair{&wonTitle_, names::kBannerYouWin},
                                  std::pair{&lostTitle_, names::kBannerGameOver}}) {
        auto banner = LoadClip<OClip>(names::FileName(names::kGeneralFile, picture), missingFile_);
        banner->x = (kWidth - banner->width) / 2;
        banner->y = kTitleY;
        *title = AddSprite(std::move(banner));
    }
    OClipButton* ok = AddButton(names::kButtonOk, 0, kButtonY, kOkId);
    if (ok) {
        ok->x = (kWidth - ok->width) / 2;
    }
    SortByDepth();
}

void AWndVersusResult::Open(OEngine** activeSlot, const VersusResult& result) {
    Prepare(result);
    CenterInMainWindow();
    SortByDepth();
    ADialog::Open(activeSlot);
}

void AWndVersusResult::Line(const std::string& text, int centreX, int y, int points, bool bold,
                            int colour) {
    TextStyle style;
    style.textColour = colour;
    style.flags = bold ? TextStyle::kBold : 0;
    style.points = points;
    OClip* line = AddSystemText(text, style, 0, y);
    line->x = std::max(0, centreX - line->width / 2);
    lines_.push_back(line);
}

void AWndVersusResult::Prepare(const VersusResult& result) {
    for (OClip*& line : lines_) {
        Drop(line);
    }
    lines_.clear();
    Show(wonTitle_, result.won);
    Show(lostTitle_, !result.won);
    const int strength = std::clamp(result.strength, 0, 3);
    Line(Format(Tr("Against the computer at %s"), SkillLevelName(strength)), kWidth / 2, kStrengthY,
         16, true);
    if (!result.why.empty()) {
        Line(result.why, kWidth / 2, kWhyY, 13, false);
    }
    Line(Tr("You"), kPlayerCentre, kHeadY, 14, true);
    Line(Tr("Computer"), kComputerCentre, kHeadY, 14, true);
    Line(Tr("Shots"), kLabelCentre, kShotsY, 15, false);
    Line(Tr("Balls sent"), kLabelCentre, kSentY, 15, false);
    for (int side = 0; side < 2; ++side) {
        const int centre = side == 0 ? kPlayerCentre : kComputerCentre;
        Line(std::to_string(result.shots[side]), centre, kShotsY, 16, true);
        Line(std::to_string(result.sent[side]), centre, kSentY, 16, true);
    }
    Line(Tr("Your record against the computer (won : lost)"), kWidth / 2, kRecordTitleY, 13, true);
    for (int level = 0; level < 4; ++level) {
        const int centre = kRecordLeft + kRecordPitch * level;
        const bool now = level == strength;
        Line(SkillLevelName(level), centre, kRecordNameY, 12, now);
        Line(Format("%d : %d", result.wins[level], result.losses[level]), centre, kRecordY, 14,
             now);
    }
    // Why the score of a match is nowhere else to be seen.
    Line(Tr(kTopTenNote), kWidth / 2, kNoteY, 12, true, kNoteColour);
    Line(Tr(kTopTenReason), kWidth / 2, kReasonY, 12, true, kNoteColour);
}

void AWndVersusResult::Confirm() {
    Close(0);
    if (startNewGame_) {
        startNewGame_();
    }
}

void AWndVersusResult::OnButtonCommand(OClipControl* control) {
    if (control->id == kOkId) {
        Confirm();
    }
}

void AWndVersusResult::OnKeyDown(int key, int modifiers) {
    if (key == kKeyReturn || key == kKeyEscape) {
        Confirm();
    } else {
        ADialog::OnKeyDown(key, modifiers);
    }
}

} // namespace pelloria
