#pragma once

#include "engine/PathPoint.h"
#include "field/FieldGame.h"
#include "field/FieldGeometry.h"
#include "field/FieldView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pelloria {

class ConfigTree;

// A planned flight and the cell it ends in.
struct ShotPlan {
    ShotPath path;
    int cell = 0;
};

// The board of one game: 16 rows of 17 hexagonally packed cells, each empty
// (-1) or holding a ball's colour id (0..5, 6 black). It answers the rules'
// questions and makes every change, announcing each to its view.
class Field {
public:
    using ViewFactory = std::function<std::unique_ptr<FieldView>(Field&)>;

    // `game` may be null for fields that only try shots.
    Field(FieldGame* game, const ViewFactory& makeView);
    virtual ~Field();
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // An empty board, filled with its starting rows unless a saved one
    // is about to be loaded into it.
    virtual void NewBoard(bool restoring);
    // An empty board that takes `cells` (colour ids, a designed level's), shown appearing.
    void LayOutBoard(const std::vector<int>& cells);
    virtual void ClearBoard();
    // A shot passes a ball it comes closer to than a full ball's width, so
    // players can aim through narrow gaps; every recorded click flies so.
    virtual double HitFactor() const { return 0.7; }
    virtual void Update(int elapsedMs);
    // Bursts the group at `cell` when it has at least `minimum` balls, and
    // drops what that cuts loose: both are counted now and given to the view
    // as pieces to show.
    virtual bool BurstFrom(int cell, int minimum);
    virtual void FillStartRows() = 0;
    CellPoint CellPosition(int cell) const { return CellCorner(cell); }
    // Marks and counts the group at (column, row); colour -1 starts a search.
    virtual int MarkGroup(int column, int row, int colour, bool anyColour) = 0;
    // Drops every ball no longer connected to the top row, without scoring;
    // with none, the turn goes on at once.
    virtual bool DropLoose();

    // Plans the whole flight towards (targetX, targetY) into `path` and sets
    // the target cell. Defined in PlanShot.cpp.
    void PlanShot(int targetX, int targetY, double fromX, double fromY, double slope,
                  ShotPath& path);
    // The flight of a shot from the launcher towards (targetX, targetY),
    // leaving the board as it is: the shot and the aim guide both ask this.
    ShotPlan PlanLauncherShot(int targetX, int targetY) const;
    int NearestEmptyCell(int x, int y) const;
    bool IsEmpty(int cell) const;
    void Attach(int cell, int colourId, ABall* ball);
    bool PushRowsDown(int rows);
    // Fills the rows pushed in since the last fill, drawing a colour for
    // every cell of them, filled or not; false when none was pushed. The
    // view gets the balls to show appearing.
    bool FillRows(const std::function<int()>& drawColour);
    // The same with the game's colours.
    void FillNewRows();
    // FillNewRows once the rules have pushed all the rows of their step, and
    // only when balls slid down to make room (a push into an empty board
    // waits for the next). The rows are decided now; the view shows them
    // appearing after the slide.
    void FillPushedRows();
    // Adds the colours on the board that `colours` lacks and answers how many it holds; stops
    // once it holds `enough`.
    int ColoursPresent(std::vector<int>& colours, int enough = kCells) const;
    bool EndTest(bool& won);
    bool RemoveRandomBall();
    bool RollBlack();
    void SaveCells(ConfigTree& tree) const;
    // False when the tree holds no board: the game starts a new one.
    bool LoadCells(ConfigTree& tree);

    // The group size at `cell`; the group is emptied when it reaches `minimum`.
    int BurstGroup(int cell, int minimum);

    // The view has shown all it was given in `finished`: the turn goes on.
    void AnimationEnded(ViewState finished);
    void SettleNewRows();
    // The burst and its falls, or the falls after new rows, have been shown.
    void FallsDone();

    std::vector<int>& Cells() { return cells_; }
    const std::vector<int>& Cells() const { return cells_; }
    bool HasBoard() const { return cells_.size() == kCells; }
    FieldView& View() { return *view_; }
    const FieldView& View() const { return *view_; }
    FieldGame* Game() const { return game_; }

    int targetCell = 0;
    int rowsAdded = 0;     // rows pushed down and not yet filled
    bool rowsSlid = false; // balls slid down to make room for them

protected:
    // One bit per column (bit 0 column 0), one word per row.
    using RowBits = std::array<std::uint32_t, kRows>;
    // Empties every ball that no longer hangs from the top row, reporting
    // each (from cell 271 down to 0); answers whether any fell.
    bool RemoveLoose(const std::function<void(int)>& onLoose);
    // Which of `balls` hang together with a ball of the top row.
    virtual RowBits HangingBalls(const RowBits& balls) const = 0;
    int groupCounter_ = 0;
    // Shuffles the balls of a new board and hands them to the view to show appearing.
    void QueueBoardAppearing(std::vector<TurnEvent> appear);

private:
    struct Contact {
        double distance = 99999999999.0; // none
        int x = 0;
        int y = 0;
    };
    Contact NearestBallContact(int targetX, int targetY, double fromX, double fromY, double slope,
                               double intercept) const;
    // The cells holding a ball.
    RowBits FilledCells() const;
    // Each answers the cell the flight ends in.
    int PlanLeg(int targetX, int targetY, double fromX, double fromY, double slope, ShotPath& path,
                int depth) const;
    int SnapToCell(ShotPath& path) const;
    int NewBallColour();
    void ResetChain();
    int ScoreNow() const;
    void QueueSlide(std::vector<TurnEvent> slide);
    // Each ball counts (and scores) as the rules decide it, not as it shows.
    void CountBurst();
    void CountFall(bool black, bool scoring);
    // Empties every loose ball, counting each: one fall event per ball.
    std::vector<TurnEvent> TakeLoose(bool scoring);

    FieldGame* game_;
    std::unique_ptr<FieldView> view_;
    std::vector<int> cells_;
};

} // namespace pelloria
