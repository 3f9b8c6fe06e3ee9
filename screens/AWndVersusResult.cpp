/*
 * Shows how a Versus match ended: a won or lost banner, then either a two-sided comparison with
 * the computer or one online opponent, or a table of places for more than two players. Prepare
 * drops every line of an earlier opening and rebuilds them through Line, which fits each text to a
 * width and collects it in lines_. The OK button, Return and Escape all go through Confirm, which
 * closes the window and then starts a new game through startNewGame_.
 */
#include "screens/AWndVersusResult.h"

#include "engine/TextWatch.h"
#include "game/ModePlay.h"
#include "packnames/AssetNames.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"

#include <algorithm>
#include <array>

namespace pelloria {

namespace {

namespace names = assetnames;

constexpr int kTitleY = 16;
constexpr int kStrengthY = 70, kWhyY = 92;
constexpr int kHeadY = 116;
constexpr int kShotsY = 140, kSentY = 168;
constexpr int kLabelCentre = 170, kPlayerCentre = 340, kComputerCentre = 470;
constexpr int kMargin = 20, kSideWidth = 124; // a side's column, clear of the other's
constexpr int kRecordTitleY = 206, kRecordNameY = 232, kRecordY = 254;
constexpr int kRecordLeft = 75, kRecordPitch = 150; // four columns, one a strength
constexpr int kNoteY = 288, kReasonY = 306;
constexpr int kButtonY = 332;
constexpr int kNoteColour = 0x8A1538;
// The table of a match of more than two: a row a player, under a head.
constexpr int kTableHeadY = 118, kTableTop = 142, kTablePitch = 22, kTableRecordY = 258;
constexpr int kPlaceCentre = 62, kNameCentre = 200, kNameWidth = 200;
constexpr std::array<int, 3> kCountCentres{355, 440, 525};
constexpr int kCountWidth = 84, kOwnColour = 0x0E6B2E, kSmallestPoints = 10;
constexpr const char* kTopTenNote = TrNoop("Matches against the computer do not enter the top 10:");
constexpr const char* kTopTenReason = TrNoop("their scores depend on how the computer plays.");

} // namespace

AWndVersusResult::AWndVersusResult(OMainWindow* mainWindow, std::function<void()> startNewGame)
    : ADialog(mainWindow, kWidth, kHeight), startNewGame_(std::move(startNewGame)) {
    AddBackground(names::kResultBackground);
    // Both banners are loaded once here; Prepare shows only the one that fits the result.
    for (auto [title, picture] : {std::pair{&wonTitle_, names::kBannerYouWin},
                                  std::pair{&lostTitle_, names::kBannerGameOver}}) {
        auto banner = LoadClip<OClip>(names::FileName(names::kGeneralFile, picture), missingFile_);
        banner->x = (kWidth - banner->width) / 2;
        banner->y = kTitleY;
        *title = AddSprite(std::move(banner));
    }
    OClipButton* ok = AddButton(names::kButtonOk, 0, kButtonY, kOkId);
    // A missing OK button is skipped; otherwise it is centred along the bottom.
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

OClip* AWndVersusResult::Line(const std::string& text, int centreX, int y, int points, bool bold,
                              int colour, int widest, bool name) {
    TextStyle style;
    style.textColour = colour;
    style.flags = bold ? TextStyle::kBold : 0;
    style.points = points;
    // Measured before it is shown: smaller letters first, then a name too long even so (one
    // edited by hand, or another player's) loses its end, a whole character at a time.
    std::string cut = text;
    std::string shown = text;
    // Each pass measures the text as it would now be drawn. A 14-point text that is too wide tries
    // 13, 12, 11 and 10 points before any character is cut.
    while (TextPicture(shown, style)->Width() > widest && !cut.empty()) {
        if (style.points > kSmallestPoints) {
            --style.points;
            continue;
        }
        // Trailing continuation bytes (10xxxxxx) go first, then the pop_back below removes their
        // lead byte, so a two-byte letter is cut as a whole. The loop stops when cut is empty,
        // leaving only the ellipsis.
        while (cut.size() > 1 && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) {
            cut.pop_back();
        }
        cut.pop_back();
        shown = cut + "\u2026";
    }
    OClip* line = AddSystemText(shown, style, 0, y);
    // Only lines given a width under kWidth that are not names report to TellShownText whether
    // they were shown uncut.
    if (widest < kWidth && !name) {
        TellShownText(text, cut == text, "a line of the Versus result");
    }
    // The left edge never goes past the window's left side.
    line->x = std::max(0, centreX - line->width / 2);
    lines_.push_back(line);
    return line;
}

void AWndVersusResult::PrepareTable(const VersusResult& result) {
    // A table lists the players by place, with their shots, balls sent and balls received.
    Line(Format(Tr("Online match of %d players"), static_cast<int>(result.table.size())),
         kWidth / 2, kStrengthY, 16, true);
    if (!result.why.empty()) {
        Line(result.why, kWidth / 2, kWhyY, 13, false);
    }
    Line(Tr("Place"), kPlaceCentre, kTableHeadY, 14, true, 0x123A5A, 2 * kPlaceCentre);
    Line(Tr("Player"), kNameCentre, kTableHeadY, 14, true, 0x123A5A, kNameWidth);
    const std::array<std::string, 3> heads{Tr("Shots"), Tr("Sent"), Tr("Received")};
    for (std::size_t column = 0; column < heads.size(); ++column) {
        Line(heads[column], kCountCentres[column], kTableHeadY, 14, true, 0x123A5A, kCountWidth);
    }
    int y = kTableTop;
    // Rows start at 142 and go 22 lower each, so the fourth row sits at 142 + 66 = 208.
    for (const VersusPlace& row : result.table) {
        // The player's own row stands out.
        const bool own = row.side == result.ownSide;
        const int colour = own ? kOwnColour : 0x123A5A;
        // Only the player's own row is bold and coloured.
        Line(std::to_string(row.place), kPlaceCentre, y, 14, own, colour);
        Line(row.name, kNameCentre, y, 14, own, colour, kNameWidth, true);
        const std::array<int, 3> counts{row.shots, row.sent, row.received};
        for (std::size_t column = 0; column < counts.size(); ++column) {
            Line(std::to_string(counts[column]), kCountCentres[column], y, 14, own, colour);
        }
        y += kTablePitch;
    }
    Line(result.record, kWidth / 2, kTableRecordY, 13, true);
}

void AWndVersusResult::Prepare(const VersusResult& result) {
    // Lines from an earlier opening are dropped, so reopening does not stack texts.
    for (OClip*& line : lines_) {
        Drop(line);
    }
    lines_.clear();
    Show(wonTitle_, result.won);
    Show(lostTitle_, !result.won);
    // More than two entries take the table layout and skip the rest.
    if (result.table.size() > 2) {
        PrepareTable(result);
        return;
    }
    const bool online = !result.opponent.empty();
    // Clamped to the four record columns and skill names.
    const int strength = std::clamp(result.strength, 0, 3);
    Line(online ? Format(Tr("Online match against %s"), result.opponent.c_str())
                : Format(Tr("Against the computer at %s"), SkillLevelName(strength)),
         kWidth / 2, kStrengthY, 16, true, 0x123A5A, kWidth - 2 * kMargin);
    if (!result.why.empty()) {
        Line(result.why, kWidth / 2, kWhyY, 13, false);
    }
    Line(Tr("You"), kPlayerCentre, kHeadY, 14, true);
    if (online) {
        Line(result.opponent, kComputerCentre, kHeadY, 14, true, 0x123A5A, kSideWidth, true);
    } else {
        Line(Tr("Computer"), kComputerCentre, kHeadY, 14, true);
    }
    Line(Tr("Shots"), kLabelCentre, kShotsY, 15, false);
    Line(Tr("Balls sent"), kLabelCentre, kSentY, 15, false);
    for (int side = 0; side < 2; ++side) {
        const int centre = side == 0 ? kPlayerCentre : kComputerCentre;
        Line(std::to_string(result.shots[side]), centre, kShotsY, 16, true);
        Line(std::to_string(result.sent[side]), centre, kSentY, 16, true);
    }
    // An online match ends after the record line, with no computer record or top-10 note.
    if (online) {
        // A person's match: the online record, and nothing of the computer's top-10 rule.
        Line(result.record, kWidth / 2, kRecordNameY, 14, true);
        return;
    }
    Line(Tr("Your record against the computer (won : lost)"), kWidth / 2, kRecordTitleY, 13, true);
    for (int level = 0; level < 4; ++level) {
        // The four columns stand at 75, 225, 375 and 525; the one for the played strength is bold.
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
    // Closes first, so the new game starts with this window already closed.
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
