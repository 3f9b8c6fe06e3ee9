/*
 * Plays Strategy, Sniper and Marathon on top of Game. It keeps a recording of clicks and random
 * colours, shows the mode's title, Marathon's board number and a miss indicator, and turns each
 * missed shot into a miss count that may bring rows down. Start opens or continues the recording
 * before the base start, so any colour drawn during the base start goes into it.
 */
#include "game/GameOrig.h"

#include "engine/OClip.h"
#include "game/GameHost.h"
#include "game/MissRule.h"
#include "platform/Translate.h"

#include <algorithm>

namespace pelloria {

GameOrig::GameOrig(GameHost& host) : Game(host), indicator_(host) {
    title_ = AddModeTitle(-100);
    NameRecordings();
}

// The recording is closed before the two sprites are taken out of the host's list, which holds
// them.
GameOrig::~GameOrig() {
    recorder_.CloseRecording();
    host_.RemoveSprite(title_);
    host_.RemoveSprite(boardNumber_);
}

void GameOrig::ReplaceTitle(GamePicture picture) {
    host_.RemoveSprite(title_);
    title_ = AddModeTitle(-100, picture);
}

// A Marathon board's number stays above the mode's title: the banner at the
// start of a board goes after a second.
void GameOrig::ShowBoardNumber() {
    host_.RemoveSprite(boardNumber_);
    boardNumber_ = nullptr;
    if (!IsMarathon()) {
        return;
    }
    std::unique_ptr<OClip> label =
        host_.NewLabel(Format(Tr("Level %d"), LevelNumber() + 1), kBoardNumberFont);
    // Centred under the title's width: a 200-wide title at x 100 and a 60-wide label give x 100 +
    // 70 = 170.
    label->x = title_->x + (title_->width - label->width) / 2;
    label->y = kBoardNumberY;
    label->z = title_->z;
    boardNumber_ = host_.AddSprite(std::move(label));
    host_.SortByDepth();
}

void GameOrig::Start(bool restoring, int score, int oldBonus, int levelNumber) {
    if (!restoring) {
        recorder_.CloseRecording();
        // A Marathon game is one recording across its levels: the next
        // level goes on with the file of the level before.
        if (IsMarathon() && levelNumber > 0) {
            recorder_.ContinueRecording(Level(), Mode());
        } else {
            StartSeededRecording();
        }
    }
    Game::Start(restoring, score, oldBonus, levelNumber);
    ShowBoardNumber();
    indicator_.Clear();
    indicator_.Show(missesLeft_, missesAllowed_);
}

// Only a click that can start a shot is recorded (a ready turn, an idle board, inside the field),
// but every click still goes to Shoot.
void GameOrig::OnClick(int x, int y) {
    if (state_ == TurnState::kReady && Board().View().State() == ViewState::kIdle &&
        InField(x, y)) {
        recorder_.RecordClick(x, y, false);
    }
    Shoot(x, y);
}

void GameOrig::Resume() {
    Game::Resume();
    indicator_.Clear();
    indicator_.Show(missesLeft_, missesAllowed_);
}

void GameOrig::AfterShot(bool hit) {
    Game::AfterShot(hit);
    if (!hit) {
        CountMiss();
    }
}

void GameOrig::CountMiss() {
    pelloria::CountMiss(
        missesLeft_, missesAllowed_, Level(), [this] { AddRows(); },
        [this] { return NumberOfColours(); });
}

// Each colour drawn is written to the recording as 16 bits, so a replay can hand back the same
// sequence.
int GameOrig::RandomColour(int n) {
    const int value = Game::RandomColour(n);
    recorder_.RecordColour(static_cast<std::uint16_t>(value));
    return value;
}

void GameOrig::OnGameFinished() {
    recorder_.FinishRecording();
    Game::OnGameFinished();
}

void GameOrig::OnFieldSettled() {
    Game::OnFieldSettled();
    indicator_.Show(missesLeft_, missesAllowed_);
}

} // namespace pelloria
