#pragma once

#include "game/Game.h"
#include "game/PuzzleChoice.h"
#include "game/PuzzleDeal.h"

#include <optional>

namespace pelloria {

// Puzzle: a designed level from a pack, its balls dealt by the level's rule
// as the rules alone deal them. No rows come down; the level is cleared when
// the board is empty and lost when the budget is spent or a ball rests in the
// bottom row. A cleared level leads to the next open one, a lost one starts again.
class GamePuzzle : public Game {
public:
    explicit GamePuzzle(GameHost& host);
    ~GamePuzzle() override;

    void Start(bool restoring, int score, int oldBonus, int levelNumber) override;
    void OnClick(int x, int y) override;
    void OnFrame(int elapsedMs) override;
    // A level is short: it is played from its start again rather than kept.
    void Resume() override;
    void SaveState() override {}
    void AfterShot(bool) override {} // no colour leaves play, no row comes
    void OnGameFinished() override;
    void LoadLauncher(int slot) override;
    void LoadWaiting(int slot) override;
    bool BoardEnded(bool& won) override;
    int Bonus() override { return 0; }
    int ColoursRemoved() override { return 0; }

    bool PlaysTrial() const { return trial_.has_value(); }
    // The level on the board, none when no pack could be read.
    const std::optional<PuzzleTag>& Playing() const { return playing_; }
    int ShotsLeft() const;
    OClip* Title() const { return title_; }

protected:
    void DealBoard(bool restoring) override;
    int ColoursAtStart() const override { return kBlackBall; } // every colour a level may use
    std::string StartBanner() const override;
    // The level to play: the player's choice; a replay's is in its recording.
    virtual std::optional<PuzzleTag> ChooseLevel();
    // A cleared level: its result is kept and the next open level chosen.
    void KeepResult();

private:
    std::vector<int> ColoursOnBoard() const;
    void ShowShotsLeft();

    // A level from the editor is played once: not kept, not recorded, and
    // its end goes back to the editor with the aims that were shot.
    std::optional<pelloria::Level> trial_;
    std::vector<CellPoint> trialAims_;
    bool trialTold_ = false;
    // Kept from the board's end: by the time the celebration is clicked
    // away, the turn's state says only that the game finished.
    bool cleared_ = false;
    std::optional<PuzzleTag> playing_;
    std::optional<PuzzleDeal> deal_;
    PuzzleChoice choice_;
    OClip* title_ = nullptr;
    OClip* shotsLabel_ = nullptr;
    int shownShotsLeft_ = -1;
};

} // namespace pelloria
