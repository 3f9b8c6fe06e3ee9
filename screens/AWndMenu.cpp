// The game menu: choosing the mode and the skill level.

#include "screens/AWndMenu.h"

#include "engine/EnterFieldClp.h"
#include "game/DailyGames.h"
#include "game/ModePlay.h"
#include "game/SeedSource.h"
#include "packnames/AssetNames.h"
#include "platform/KeyCodes.h"
#include "platform/Translate.h"
#include "screens/AScrollText.h"
#include "screens/PackFile.h"
#include "screens/ServerField.h"

#include <cctype>

namespace pelloria {

namespace {

namespace names = assetnames;

// Mode pictures stand in one row, each kModePitch to the right of the last. Only modes with a
// picture take a place, so the third picture starts at 14 + 2 * 164 = 342.
constexpr int kModeTop = 56;
constexpr int kModeLeft = 14;
constexpr int kModePitch = 164;
constexpr int kLevelX = 14;
constexpr int kLevelTop = 254;
constexpr int kLevelPitch = 35;
constexpr int kLabelX = 54;
constexpr int kMarkX = 196; // room for the longer level names of other languages
constexpr int kButtonY = 456;

// Where the modes without a picture have their boxes, in the table's order.
struct BoxPlace {
    int x, y, labelWidth;
};
// The modes without a picture take these places in turn, in mode order, each with its label
// kLabelX - kLevelX = 40 pixels right of the box. A third such mode would get no box.
constexpr std::array<BoxPlace, 2> kBoxPlaces{{{kLevelX, 414, 290}, {300, 232, 300}}};
constexpr int kAboutX = 300;
constexpr int kAboutY = 262, kAboutHeight = 100;
constexpr int kDailyY = 372;
constexpr int kDailyLabelX = 340;
constexpr int kArchiveX = 270;
// Versus shows its ways in the place of the description and the daily row: against the
// computer on a line of its own, the online ways under it, the code to join beside its way and
// the server's address below.
struct WayPlace {
    int x, y, labelWidth;
};
// Indexed by way number, so a way's box, its label and its id kWayIdBase + way all follow the
// order of the way names in AddWays.
constexpr std::array<WayPlace, kVersusWays> kWayPlaces{
    {{kAboutX, 262, 300}, {kAboutX, 298, 115}, {kAboutX, 334, 70}, {470, 298, 160}}};
constexpr int kWayIdBase = 30;
// The code field is five characters of 28 pixels plus 8, so 148 pixels wide.
constexpr int kCodeX = 420, kCodeY = 338, kCodeWidth = 5 * 28 + 8, kFieldHeight = 23;
constexpr int kServerY = 378, kServerLabelWidth = 100, kServerX = kAboutX + kServerLabelWidth;
constexpr int kServerWidth = 270, kLongestServer = 40;
// How many play a new match: a box for each count, under the server.
constexpr int kPlayersY = 414, kPlayersLabelWidth = 136, kPlayersX = kAboutX + kPlayersLabelWidth;
// Player-count boxes step 56 pixels from kPlayersX = 300 + 136 = 436, with ids from 40 upward.
constexpr int kPlayersPitch = 56, kPlayersIdBase = 40;
// The only characters the server field accepts: letters, digits, hyphen, dot and space.
constexpr const char* kServerCharacters =
    "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM1234567890-. ";

} // namespace

// Each control gets an id by its kind: 1 + mode for a picture, 20 + mode for a mode box, 5 + level
// for a skill level, and the way and player-count ids from their bases.
AWndMenu::AWndMenu(OMainWindow* mainWindow, Options& options, const GameLink& game,
                   AWndRest& question)
    : ADialog(mainWindow, kWidth, kHeight), options_(options), game_(game), question_(question) {
    auto background = loader_.General(names::kMenuBackground, 0, 0);
    background->z = kBackgroundDepth;
    background->panel = true;
    AddSprite(std::move(background));
    int place = 0;
    std::size_t boxPlace = 0;
    for (int mode = 0; mode < kModeCount; ++mode) {
        const int picture = PlayOf(mode).menuPicture;
        if (picture == kNoMenuPicture) {
            if (boxPlace < kBoxPlaces.size()) {
                const BoxPlace at = kBoxPlaces[boxPlace++];
                boxes_[static_cast<std::size_t>(mode)] = AddControl(loader_.Load<ADialogCheckBox>(
                    PackFile(names::kGeneralFile, names::kCheckBox), at.x, at.y, 20 + mode));
                AddSprite(MakeLabel(mode == kVersus ? Tr("Versus") : Tr("Puzzle levels"),
                                    at.x + kLabelX - kLevelX, at.y + 6, at.labelWidth, 22));
            }
            continue;
        }
        auto area = loader_.Load<OClipButton>(PackFile(names::kGeneralFile, picture),
                                              kModeLeft + place * kModePitch, kModeTop, 1 + mode);
        modes_[static_cast<std::size_t>(mode)] = AddControl(std::move(area));
        ++place;
    }
    AddSprite(MakeLabel(Tr("Skill level"), kLevelX, kLevelTop - 30, 200, 24, 15));
    // Skill levels stack downward 35 pixels apart, so level 2 sits at y = 254 + 70 = 324, with its
    // name and its mark picture beside the box.
    for (int level = 0; level < kLevels; ++level) {
        const int y = kLevelTop + kLevelPitch * level;
        levels_[static_cast<std::size_t>(level)] = AddControl(loader_.Load<ADialogCheckBox>(
            PackFile(names::kGeneralFile, names::kCheckBox), kLevelX, y, 5 + level));
        AddSprite(MakeLabel(SkillLevelName(level), kLabelX, y + 6, kMarkX - kLabelX - 4, 22));
        AddSprite(loader_.General(names::kLevelMarks + level, kMarkX, y + 6));
    }
    const TextStyle style = MakeTextStyle(0x123A5A, 0x010203, 0, 14, "Arial");
    about_ = AddSprite(std::make_unique<AScrollText>(&style, kAboutX, kAboutY, 360, kAboutHeight,
                                                     std::string_view{}, kAlignLeft, false));
    daily_ = AddControl(loader_.Load<ADialogCheckBox>(
        PackFile(names::kGeneralFile, names::kCheckBox), kAboutX, kDailyY, kDailyId));
    AddWays();
    archive_ = AddControl(loader_.Button(names::kButtonArchive, kArchiveX, kButtonY, kArchiveId));
    accept_ = AddControl(loader_.Button(names::kButtonOk, 410, kButtonY, kAcceptId));
    cancel_ = AddControl(loader_.Button(names::kButtonCancel, 540, kButtonY, kCancelId));
    SortByDepth();
}

// Every Versus control is made once here; ShowWays later shows or hides it.
void AWndMenu::AddWays() {
    const std::array<const char*, kVersusWays> names = {Tr("against the computer"), Tr("create"),
                                                        Tr("join"), Tr("quick match")};
    for (int way = 0; way < kVersusWays; ++way) {
        const auto at = static_cast<std::size_t>(way);
        const WayPlace place = kWayPlaces[at];
        ways_[at] = AddControl(loader_.Load<ADialogCheckBox>(
            PackFile(names::kGeneralFile, names::kCheckBox), place.x, place.y, kWayIdBase + way));
        wayLabels_[at] = AddSprite(
            MakeLabel(names[at], place.x + kLabelX - kLevelX, place.y + 6, place.labelWidth, 22));
    }
    code_ =
        AddNameField(kCodeX, kCodeY, kCodeWidth, kFieldHeight, static_cast<int>(kMatchCodeLength));
    code_->onFull = nullptr; // a code is never longer: nothing to explain
    serverLabel_ = AddSprite(MakeLabel(Tr("Server"), kAboutX, kServerY + 2, kServerLabelWidth, 22));
    server_ = AddNameField(kServerX, kServerY, kServerWidth, kFieldHeight, kLongestServer);
    server_->allowedCharacters = kServerCharacters;
    playersLabel_ =
        AddSprite(MakeLabel(Tr("Players"), kAboutX, kPlayersY + 6, kPlayersLabelWidth - 4, 22));
    // Box `at` stands for at + 2 players, so the last of the four is 5 players at x = 436 + 3 * 56
    // = 604.
    for (std::size_t at = 0; at < kPlayerCounts; ++at) {
        const int x = kPlayersX + kPlayersPitch * static_cast<int>(at);
        playerBoxes_[at] = AddControl(
            loader_.Load<ADialogCheckBox>(PackFile(names::kGeneralFile, names::kCheckBox), x,
                                          kPlayersY, kPlayersIdBase + static_cast<int>(at)));
        playerLabels_[at] =
            AddSprite(MakeLabel(std::to_string(at + 2), x + kLabelX - kLevelX, kPlayersY + 6,
                                kPlayersPitch - kLabelX + kLevelX, 22));
    }
}

// The level and mode in use at opening are kept, both to compare against on accept and to go back
// to if the player declines to give up the game. A ticked daily board and a typed code do not
// outlive a closing, and shownServer_ records the field's text so StartOnline can tell whether the
// player changed it.
void AWndMenu::Open(OEngine** activeSlot) {
    rememberedLevel_ = options_.level;
    rememberedMode_ = options_.gameType;
    chosenMode_ = options_.gameType;
    dailyDay_.reset();
    chosenWay_ = options_.versusWay;
    if (code_) {
        code_->SetText("");
    }
    if (server_) {
        shownServer_ = ServerFieldText(options_.versusServer);
        server_->SetText(shownServer_);
    }
    ShowChoice();
    ADialog::Open(activeSlot);
}

// The chosen mode stands out, the others fade; one level box is checked.
void AWndMenu::ShowChoice() {
    // A picture area fades unless it is the chosen mode; a null entry is a mode drawn as a box.
    for (int mode = 0; mode < kModeCount; ++mode) {
        if (OClipButton* area = modes_[static_cast<std::size_t>(mode)]) {
            SetFaded(*area, mode != chosenMode_);
        }
    }
    for (int level = 0; level < kLevels; ++level) {
        if (ADialogCheckBox* box = levels_[static_cast<std::size_t>(level)]) {
            box->SetChecked(level == options_.level);
        }
    }
    for (int mode = 0; mode < kModeCount; ++mode) {
        if (ADialogCheckBox* box = boxes_[static_cast<std::size_t>(mode)]) {
            box->SetChecked(mode == chosenMode_);
        }
    }
    // The description changes only for a chosen game mode; otherwise the last one shown stays.
    if (about_ && IsGameMode(chosenMode_)) {
        about_->SetText(Tr(PlayOf(chosenMode_).about), kAlignLeft);
        about_->DrawFromPixel(0);
    }
    ShowDaily();
    ShowWays();
}

// Versus trades the description and the daily row for its ways.
void AWndMenu::ShowWays() {
    // What is shown depends on the way: the player counts only when creating, the code only when
    // joining, and the server for every way but the computer. The code field takes focus when
    // joining; the server field never does here.
    const bool versus = chosenMode_ == kVersus;
    for (OClip* daily : std::initializer_list<OClip*>{about_, daily_, dailyLabel_, dailyState_}) {
        if (daily) {
            Show(daily, !versus);
        }
    }
    for (std::size_t way = 0; way < ways_.size(); ++way) {
        if (ways_[way]) {
            Show(ways_[way], versus);
            Show(wayLabels_[way], versus);
            ways_[way]->SetChecked(static_cast<int>(way) == chosenWay_);
        }
    }
    const bool online = versus && chosenWay_ != kVersusComputer;
    const bool joining = versus && chosenWay_ == kVersusJoin;
    const bool creating = versus && chosenWay_ == kVersusCreate;
    Show(playersLabel_, creating);
    for (std::size_t at = 0; at < kPlayerCounts; ++at) {
        if (playerBoxes_[at]) {
            Show(playerBoxes_[at], creating);
            Show(playerLabels_[at], creating);
            playerBoxes_[at]->SetChecked(static_cast<int>(at) + 2 == chosenPlayers_);
        }
    }
    if (code_ && server_) {
        Show(code_, joining);
        Show(serverLabel_, online);
        Show(server_, online);
        code_->SetFocus(joining);
        server_->SetFocus(false);
    }
}

// Online means Versus by any way but against the computer.
bool AWndMenu::OnlineChosen() const {
    return chosenMode_ == kVersus && chosenWay_ != kVersusComputer;
}

bool AWndMenu::StartOnline() {
    // Only a join needs a code, and it must be exactly kMatchCodeLength characters; any other
    // length keeps the menu open with the code field focused.
    std::string code = chosenWay_ == kVersusJoin && code_ ? code_->GetText() : "";
    if (chosenWay_ == kVersusJoin && code.size() != kMatchCodeLength) {
        code_->SetFocus(true);
        return false;
    }
    // The server is checked only when its text differs from the one shown at opening. An empty
    // field is let through, but a text that yields no server keeps the menu open.
    const bool newServer = server_ && server_->GetText() != shownServer_;
    if (newServer && !server_->GetText().empty() && ServerFromField(server_->GetText()).empty()) {
        server_->SetFocus(true); // no name and port of a server
        code_->SetFocus(false);
        return false;
    }
    // The typed code is upper-cased before use, so "ab3cd" is sent as "AB3CD".
    for (char& c : code) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // From here the start goes ahead: the menu closes and the demonstration ends before the
    // options take Versus and its way.
    Close(0);
    GameLink::Run(game_.leaveDemonstration);
    options_.gameType = kVersus;
    options_.versusWay = chosenWay_;
    // An address the field cannot show (one written into the options by hand) stays unless
    // the player wrote another.
    if (newServer) {
        options_.versusServer = ServerFromField(server_->GetText());
    }
    // A new match is made for the chosen count of players; joining and the quick match pass 2.
    if (game_.playOnline) {
        game_.playOnline(code, chosenWay_ == kVersusCreate ? chosenPlayers_ : 2);
    }
    return true;
}

// The day's board with its date, and whether a game of it now would be ranked.
void AWndMenu::ShowDaily() {
    // Both daily labels are dropped and made again on each call, then sorted by depth.
    Drop(dailyLabel_);
    Drop(dailyState_);
    const std::time_t now = clock();
    // With no board ticked, the label shows today's UTC day. A chosen mode that has no daily board
    // is shown as Strategy.
    const DayDate day = dailyDay_.value_or(UtcDay(now));
    const int mode = IsDailyMode(chosenMode_) ? chosenMode_ : kStrategy;
    if (daily_) {
        daily_->SetChecked(dailyDay_.has_value());
    }
    dailyLabel_ = AddSprite(MakeLabel(Format(Tr("Daily challenge: %s"), DayText(day).c_str()),
                                      kDailyLabelX, kDailyY + 6, 320, 22));
    // The game counts as ranked only when the seed for that day and mode comes from the daily
    // source. Otherwise the text says why it is practice, telling today's day apart from any
    // other.
    const bool ranked = DailyStartSeed(options_.daily, day, mode, now).origin == SeedOrigin::kDaily;
    std::string state;
    if (ranked) {
        state = Format(Tr("Ranked game of %s."), Tr(ModeOf(mode).name));
        if (const std::string streak = StreakText(options_.daily, now); !streak.empty()) {
            state += " " + streak;
        }
    } else {
        state = day == UtcDay(now) ? Tr("Practice: its ranked game is played.")
                                   : Tr("Practice: a past day is never ranked.");
    }
    dailyState_ = AddSprite(MakeLabel(state, kDailyLabelX, kDailyY + 28, 320, 20, 12));
    SortByDepth();
}

// A day from the archive needs a daily mode, so any other chosen mode turns to Strategy.
void AWndMenu::ChooseDailyDay(const DayDate& day) {
    dailyDay_ = day;
    if (!IsDailyMode(chosenMode_)) {
        chosenMode_ = kStrategy;
    }
    ShowChoice();
}

// Each kind of control only records its choice here. The window is redrawn once at the end, unless
// the archive opens, accept runs or cancel closes.
void AWndMenu::OnButtonCommand(OClipControl* control) {
    for (int mode = 0; mode < kModeCount; ++mode) {
        if (control && control == modes_[static_cast<std::size_t>(mode)]) {
            chosenMode_ = mode;
            if (!IsDailyMode(mode)) {
                dailyDay_.reset(); // only the daily modes have a board of the day
            }
        }
    }
    // The daily box unticks a chosen board, or else ticks today's UTC board.
    if (control && control == daily_) {
        if (dailyDay_) {
            dailyDay_.reset();
        } else {
            ChooseDailyDay(UtcDay(clock()));
        }
    }
    if (control && control == archive_) {
        if (openArchive) {
            openArchive();
        }
        return;
    }
    for (std::size_t way = 0; way < ways_.size(); ++way) {
        if (control && control == ways_[way]) {
            chosenWay_ = static_cast<int>(way);
        }
    }
    for (std::size_t at = 0; at < kPlayerCounts; ++at) {
        if (control && control == playerBoxes_[at]) {
            chosenPlayers_ = static_cast<int>(at) + 2;
        }
    }
    // A level is written into the options at once, unlike a mode.
    for (int level = 0; level < kLevels; ++level) {
        if (control == levels_[static_cast<std::size_t>(level)]) {
            options_.level = level;
        }
    }
    for (int mode = 0; mode < kModeCount; ++mode) {
        if (control && control == boxes_[static_cast<std::size_t>(mode)]) {
            // A box turns its mode on, and off again to the mode played before (or Strategy).
            const bool wasOn = chosenMode_ == mode;
            // Clicking the box of the chosen mode falls back to the remembered mode, or to
            // Strategy when the remembered mode is this one. With Puzzle remembered, Versus on
            // then off gives Puzzle; with Versus remembered, Versus off gives Strategy.
            chosenMode_ = !wasOn ? mode : (rememberedMode_ == mode ? kStrategy : rememberedMode_);
            if (!IsDailyMode(chosenMode_)) {
                dailyDay_.reset();
            }
        }
    }
    if (control == accept_) {
        Accept();
    } else if (control == cancel_) {
        Close(0); // a level clicked meanwhile stays, for the next game
    } else {
        ShowChoice();
    }
}

// Return accepts, as the OK button does.
void AWndMenu::OnKeyDown(int key, int modifiers) {
    if (key == kKeyEscape) {
        Close(0);
    } else if (key == kKeyReturn) {
        Accept();
    } else {
        ADialog::OnKeyDown(key, modifiers);
    }
}

// Reads the game type from the options, so it must run after any new game type is stored.
void AWndMenu::OpenLevelSelect() {
    if (options_.gameType == kPuzzle) {
        GameLink::Run(game_.levelSelect);
    }
}

// Online and daily starts ask first when a game would be given up. The same mode at the same
// level, or Puzzle at any level, just closes; a changed level restarts at once unless the game has
// a score. A new mode asks first while a game is under way.
void AWndMenu::Accept() {
    if (OnlineChosen()) {
        if (game_.GameHasScore()) {
            AskFirst();
        } else {
            StartOnline();
        }
        return;
    }
    options_.versusWay = chosenWay_;
    if (dailyDay_) {
        // A daily board is always a new game.
        if (game_.GameUnderWay()) {
            AskFirst();
        } else {
            StartChosenGame();
        }
        return;
    }
    if (chosenMode_ == rememberedMode_) {
        if (options_.level == rememberedLevel_ || chosenMode_ == kPuzzle) {
            Close(0); // a puzzle's level comes from its select, not from the skill level
            OpenLevelSelect();
        } else if (!game_.GameHasScore()) {
            Close(0);
            GameLink::Run(game_.leaveDemonstration);
            GameLink::Run(game_.restartGame);
        } else {
            AskFirst();
        }
        return;
    }
    if (game_.GameUnderWay()) {
        AskFirst();
        return;
    }
    StartChosenGame();
}

void AWndMenu::AskFirst() { question_.Ask(this, AWndRest::kNewGame); }

// A No puts back the level and mode from opening and redraws, leaving the menu open. A Yes goes on
// where Accept stopped: the daily board, then online play, then a new game for a changed mode or a
// restart for a changed level.
void AWndMenu::OnAnswer(AWndRest&, int, int answer) {
    if (answer != AWndRest::kYes) {
        options_.level = rememberedLevel_;
        chosenMode_ = rememberedMode_;
        ShowChoice();
        return;
    }
    if (dailyDay_) {
        StartChosenGame();
        return;
    }
    if (OnlineChosen()) {
        StartOnline();
        return;
    }
    Close(0);
    if (chosenMode_ != rememberedMode_) {
        options_.gameType = chosenMode_;
        GameLink::Run(game_.newGame);
    } else {
        GameLink::Run(game_.restartGame);
    }
    OpenLevelSelect();
}

// The chosen mode's new game, on the chosen daily board when one is ticked.
void AWndMenu::StartChosenGame() {
    GameLink::Run(game_.leaveDemonstration);
    Close(0);
    options_.gameType = chosenMode_;
    if (dailyDay_) {
        OfferGameSeed(DailyStartSeed(options_.daily, *dailyDay_, chosenMode_, clock()));
    }
    GameLink::Run(game_.newGame);
    OpenLevelSelect();
}

} // namespace pelloria
