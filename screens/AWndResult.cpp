/*
 * Shows the end-of-game result window and, on OK, adds the finished game's row to the profile
 * store before saving and starting the next game. The protected constructor builds the common part
 * through Build: background, name label and field, OK and Cancel. The public constructor adds
 * score, bonus and total plus the won and lost banners on top of it, while AWndResult2 adds a
 * shots line and one game-over banner instead. Open copies the finished game, then Prepare fills
 * the numbers and the field, and ShowGuideNote may hide the field again. Both Confirm and Cancel
 * end in Finish, which closes the window, saves and asks for a new game.
 */
#include "screens/AWndResult.h"

#include "engine/EnterFieldClp.h"
#include "game/ModePlay.h"
#include "packnames/AssetNames.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"

#include <algorithm>

namespace pelloria {

namespace {

namespace names = assetnames;

// Where the numbers go, right-aligned on one edge well inside the border; the
// labels stand left of them.
constexpr int kNumbersRight = 540;
constexpr int kScoreY = 107, kBonusY = 172, kTotalY = 247, kShotsY = 149;
constexpr int kTitleY = 16;
constexpr int kLabelX = 60;
constexpr int kFieldX = 240, kFieldY = 296, kFieldWidth = 336, kFieldHeight = 30;
constexpr int kButtonY = 332;
constexpr int kOkX = 170, kCancelX = 320;

} // namespace

// The score, bonus and total digits start at x 0; SetNumber right-aligns them once their text is
// known. Both banners are added, and Prepare shows one of them.
AWndResult::AWndResult(OMainWindow* mainWindow, ResultLinks links)
    : AWndResult(mainWindow, std::move(links), names::kResultBackground) {
    AddSpriteText(names::kLabelFont, kLabelX, kScoreY, Tr("SCORE"));
    AddSpriteText(names::kLabelFont, kLabelX, kBonusY, Tr("BONUS"));
    AddSpriteText(names::kLabelFont, kLabelX, kTotalY, Tr("TOTAL"));
    score_ = AddSpriteText(names::kDigitFont, 0, kScoreY, "0");
    bonus_ = AddSpriteText(names::kDigitFont, 0, kBonusY, "0");
    totalText_ = AddSpriteText(names::kDigitFont, 0, kTotalY, "0");
    for (auto [title, picture] : {std::pair{&wonTitle_, names::kBannerYouWin},
                                  std::pair{&lostTitle_, names::kBannerGameOver}}) {
        auto banner = LoadClip<OClip>(names::FileName(names::kGeneralFile, picture), missingFile_);
        banner->x = (kWidth - banner->width) / 2;
        banner->y = kTitleY;
        *title = AddSprite(std::move(banner));
    }
    SortByDepth();
}

// The common part shared with AWndResult2, which skips the public constructor's numbers and
// titles.
AWndResult::AWndResult(OMainWindow* mainWindow, ResultLinks links, int background)
    : ADialog(mainWindow, kWidth, kHeight), links_(std::move(links)) {
    AddBackground(background);
    Build();
}

void AWndResult::Build() {
    nameLabel_ = AddSpriteText(names::kLabelFont, kLabelX, kFieldY - 6, Tr("NAME"));
    field_ = AddNameField(kFieldX, kFieldY, kFieldWidth, kFieldHeight, kLongestName);
    AddButton(names::kButtonOk, kOkX, kButtonY, kOkId);
    AddButton(names::kButtonCancel, kCancelX, kButtonY, kCancelId);
}

// game_ is copied first because Prepare and ShowGuideNote read it, and ShowGuideNote comes after
// Prepare because it may hide the field that Prepare shows.
void AWndResult::Open(OEngine** activeSlot, const FinishedGame& game) {
    game_ = game;
    Prepare();
    ShowGuideNote();
    CenterInMainWindow();
    SortByDepth();
    ADialog::Open(activeSlot);
}

void AWndResult::Prepare() {
    // The total shown and stored is score plus bonus: 1200 and 300 give 1500.
    total_ = game_.score + game_.bonus;
    SetNumber(*score_, game_.score);
    SetNumber(*bonus_, game_.bonus);
    SetNumber(*totalText_, total_);
    Show(wonTitle_, Won());
    Show(lostTitle_, !Won());
    Show(field_, true); // after a game with the guide, which hid it
    Show(nameLabel_, true);
    field_->SetText(links_.store ? links_.store->current.name : "");
    field_->SetFocus(true);
}

// The text is set first so its width is known: a 60-pixel number is placed at x 480.
void AWndResult::SetNumber(SpriteText& number, int value) {
    number.SetText(std::to_string(value));
    number.x = kNumbersRight - number.width;
}

// Without a store nothing is written. The typed name is remembered for AWndResult2's next default,
// and a hidden field writes "Anonymous". The date comes from links_.today when it is set.
void AWndResult::AddRow() {
    if (!links_.store) {
        return;
    }
    ProfileStore& store = *links_.store;
    rememberedName_ = field_->GetText();
    const std::string typed = field_->visible ? rememberedName_ : Tr("Anonymous");
    const std::string date = links_.today ? links_.today() : TodayScoreDate();
    store.scores.AddScoreLine(ScoreLine(date, ScorePlayerField(store.current.name, typed),
                                        store.ScoreCategory(), RowValue()));
}

void AWndResult::Finish() {
    Close(0);
    // The row and the end of its game go to the disk as one step now: a kill
    // before the next game's first save must neither lose the row nor bring
    // the finished game back.
    if (links_.store) {
        links_.store->SaveTurn();
    }
    if (links_.startNewGame) {
        links_.startNewGame();
    }
}

// A game played with the aim guide has no row in the top 10, nor at the
// result server, which only ever sees rows of the table: say so, and ask
// for no name that would go nowhere.
void AWndResult::ShowGuideNote() {
    Drop(guideNote_);
    Drop(dailyNote_);
    if (!dailyText_.empty()) {
        TextStyle style;
        style.textColour = 0x123A5A;
        style.flags = TextStyle::kBold;
        style.points = 13;
        dailyNote_ =
            AddSystemText(dailyText_, style, 0, kGuideNoteY + (game_.guideUsed ? kNoteLine : 0));
        dailyNote_->x = (kWidth - dailyNote_->width) / 2;
    }
    if (!game_.guideUsed) {
        return;
    }
    Show(field_, false);
    Show(nameLabel_, false);
    field_->SetFocus(false);
    TextStyle style;
    style.textColour = 0x8A1538;
    style.flags = TextStyle::kBold;
    style.points = 13;
    guideNote_ = AddSystemText(Tr(kGuideNote), style, 0, kGuideNoteY);
    guideNote_->x = (kWidth - guideNote_->width) / 2;
}

// A row is added only when StoresRow holds and the guide was not used; both paths then finish.
void AWndResult::Confirm() {
    if (StoresRow() && !game_.guideUsed) {
        AddRow();
    }
    Finish();
}

void AWndResult::Cancel() { Finish(); }

// Buttons are told apart by their id.
void AWndResult::OnButtonCommand(OClipControl* control) {
    if (control->id == kOkId) {
        Confirm();
    } else if (control->id == kCancelId) {
        Cancel();
    }
}

// Enter confirms and Escape cancels. A paste key goes to the name field, Tab is swallowed, and
// anything else reaches the dialog.
void AWndResult::OnKeyDown(int key, int modifiers) {
    if (key == kKeyReturn) {
        Confirm();
    } else if (key == kKeyEscape) {
        Cancel();
    } else if (!field_->TakePasteKey(key, modifiers) && key != kKeyTab) {
        ADialog::OnKeyDown(key, modifiers);
    }
}

// The shots variant: one shots line, and a game-over banner placed 20 pixels above the name field,
// where Prepare hides the field after a loss.
AWndResult2::AWndResult2(OMainWindow* mainWindow, ResultLinks links, int background)
    : AWndResult(mainWindow, std::move(links), background) {
    AddSpriteText(names::kLabelFont, kLabelX, kShotsY, Tr("SHOTS"));
    shots_ = AddSpriteText(names::kDigitFont, 0, kShotsY, "0");
    auto banner =
        LoadClip<OClip>(names::FileName(names::kGeneralFile, names::kBannerGameOver), missingFile_);
    banner->x = (kWidth - banner->width) / 2;
    banner->y = kFieldY - 20;
    lostBanner_ = AddSprite(std::move(banner));
    SortByDepth();
}

// The name is the one typed last time, or else the typed name of the player's best row in this
// category. A blank name, or any of the four skill level names in either form, becomes the current
// level's name, with level 0 when there is no store; "   " therefore becomes that level's name.
std::string AWndResult2::DefaultName() const {
    std::string name = rememberedName_;
    const ProfileStore* store = links_.store;
    if (name.empty() && store) {
        const ScoreRow* best =
            BestRowOf(store->scores, store->ScoreCategory(), store->current.name);
        name = best ? TypedName(*best) : "";
    }
    const bool blank = name.find_first_not_of(' ') == std::string::npos;
    bool levelName = false;
    for (int level = 0; level < 4; ++level) {
        // Names typed in another language count as well.
        levelName =
            levelName || name == SkillLevelName(level) || name == SkillLevelName(level, true);
    }
    if (blank || levelName) {
        name = SkillLevelName(store ? store->options.level : 0);
    }
    return name;
}

// Here the shots are the total; the name field and its focus are given only after a win.
void AWndResult2::Prepare() {
    total_ = game_.score;
    SetNumber(*shots_, game_.score);
    Show(field_, Won());
    Show(nameLabel_, Won());
    Show(lostBanner_, !Won());
    field_->SetText(DefaultName());
    field_->SetFocus(Won());
}

} // namespace pelloria
