#pragma once

#include "game/Game.h"
#include "game/MissIndicator.h"

namespace pelloria {

// Strategy, Sniper and Marathon: rows come down when the misses run out.
class GameOrig : public Game {
public:
    explicit GameOrig(GameHost& host);
    ~GameOrig() override;

    void Start(bool restoring, int score, int oldBonus, int levelNumber) override;
    void OnClick(int x, int y) override;
    void Resume() override;
    void AfterShot(bool hit) override;
    int RandomColour(int n) override;
    void OnGameFinished() override;
    void OnFieldSettled() override;

    const MissIndicator& Indicator() const { return indicator_; }
    OClip* Title() const { return title_; }
    // Marathon's board number on the screen, or null.
    OClip* BoardNumber() const { return boardNumber_; }

protected:
    MissIndicator& EditIndicator() { return indicator_; }
    // Another title than the mode's in the settings.
    void ReplaceTitle(GamePicture picture);

private:
    void CountMiss();
    void ShowBoardNumber();

    static constexpr int kBoardNumberFont = 2;
    static constexpr int kBoardNumberY = 510;

    MissIndicator indicator_;
    OClip* title_ = nullptr;
    OClip* boardNumber_ = nullptr;
};

} // namespace pelloria
