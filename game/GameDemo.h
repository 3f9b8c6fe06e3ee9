#pragma once

#include "game/GameOrig.h"
#include "platform/Clock.h"
#include "platform/GameRandom.h"

#include <functional>

namespace pelloria {

struct Options;

// The game playing itself: Strategy (or Marathon) on "Novice", every shot
// chosen by trying aiming points on copies of the board. It records and
// saves nothing and starts a new game whenever one ends.
class GameDemo : public GameOrig {
public:
    // `clock` paces the frames the shot search lets run while it thinks.
    explicit GameDemo(GameHost& host, MillisecondClock clock = TimeMs);

    // The settings a demonstration plays with: "Novice", and Strategy
    // unless Marathon is selected.
    static void PrepareSettings(Options& options);
    // The screen's own tick (its sprites and picture), run with the game's
    // frames while a shot is searched.
    void SetScreenTick(std::function<void(int)> tick) { screenTick_ = std::move(tick); }

    void Start(bool restoring, int score, int oldBonus, int levelNumber) override;
    void OnClick(int, int) override {}
    void OnFrame(int elapsedMs) override;
    bool IsBusy() const override { return true; } // paced by its own timer
    void Resume() override;
    void SaveState() override {}
    std::string RecordName() const override { return "GameDemo"; }
    // The demonstration's colours come from the game's generator, never the
    // colour stream a player's game is seeded with.
    int RandomColour(int n) override { return n == 0 ? 0 : GameRand() % n; }
    void OnGameFinished() override { Start(false, 0, 0, 0); }

private:
    // What the shot search asks of the game: the launcher's colour, and
    // frames of the game and its screen while it thinks.
    class SearchLink : public FieldGame {
    public:
        explicit SearchLink(GameDemo& demo) : demo_(demo) {}
        int RandomColour(int n) override { return demo_.RandomColour(n); }
        int NumberOfColours() const override { return demo_.NumberOfColours(); }
        void SetNumberOfColours(int) override {} // the search changes no game
        int SlotColourId(int slot) const override { return demo_.SlotColourId(slot); }
        int ColoursRemoved() override { return demo_.ColoursRemoved(); }
        int LevelNumber() const override { return demo_.LevelNumber(); }
        bool IsMarathon() const override { return demo_.IsMarathon(); }
        void ResetChain() override {}
        void AfterShot(bool) override {}
        std::string RecordName() const override { return demo_.RecordName(); }
        int LauncherColourId() const override;
        void KeepAliveFrame(int elapsedMs) override;

    private:
        GameDemo& demo_;
    };

    void TakeShot();

    MillisecondClock clock_;
    std::function<void(int)> screenTick_;
    SearchLink searchLink_{*this};
    int shotTimerMs_ = 0;
};

} // namespace pelloria
