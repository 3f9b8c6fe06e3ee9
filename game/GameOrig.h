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

protected:
    MissIndicator& EditIndicator() { return indicator_; }

private:
    void CountMiss();

    MissIndicator indicator_;
    OClip* title_ = nullptr;
};

} // namespace pelloria
