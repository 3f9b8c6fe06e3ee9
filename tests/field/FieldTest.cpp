#include "field/FieldRash.h"
#include "field/FieldTestSupport.h"
#include "persist/ConfigTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <tuple>

namespace pelloria {
namespace {

using testing::CellAt;
using testing::TestField;

TEST(FieldGeometry, CellsAndRowParity) {
    TestField t;
    EXPECT_EQ(t.field.CellPosition(0), (CellPoint{9, 9}));
    EXPECT_EQ(t.field.CellPosition(16), (CellPoint{521, 9}));
    EXPECT_EQ(t.field.CellPosition(17), (CellPoint{25, 41}));  // odd rows half a ball right
    EXPECT_EQ(t.field.CellPosition(33), (CellPoint{537, 41})); // reaching x = 569
    EXPECT_EQ(t.field.CellPosition(271), (CellPoint{537, 489}));

    // A ball pushed down one row keeps its column and takes the new parity.
    t.Set({"", "", ".....1"});
    const CellPoint before = t.field.CellPosition(CellAt(5, 2));
    EXPECT_TRUE(t.field.PushRowsDown(1));
    EXPECT_EQ(t.field.Cells()[CellAt(5, 3)], 1);
    EXPECT_EQ(t.field.CellPosition(CellAt(5, 3)).x, before.x + 16);
    // Its neighbours above are now (5, 2) and (6, 2): a group forms with them.
    t.field.Cells()[CellAt(5, 2)] = 1;
    t.field.Cells()[CellAt(6, 2)] = 1;
    t.field.Cells()[CellAt(4, 2)] = 2;
    EXPECT_EQ(t.field.MarkGroup(5, 3, -1, false), 3);
}

TEST(FieldGroups, SearchOrderFixesTheBurstOrder) {
    TestField t;
    t.Set({"111", "1"});
    EXPECT_TRUE(t.field.BurstFrom(1, 3));
    EXPECT_EQ(
        std::vector<int>(t.field.View().GroupList().begin(), t.field.View().GroupList().end()),
        (std::vector<int>{1, 2, 0, 17}));
    EXPECT_EQ(t.Rows(2), (std::vector<std::string>{".................", "................."}));
    EXPECT_EQ(t.field.View().State(), ViewState::kBursting);
    EXPECT_EQ(t.game.chainResets, 2); // the burst, then its falls, count from a fresh chain
}

TEST(FieldGroups, SmallGroupsLoneBallsAndBlackBalls) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int cell;
        bool bursts;
    };
    const Case cases[] = {
        {"a pair stays", {"22.3"}, 0, false}, {"a lone ball stays", {"2.3"}, 0, false},
        {"three burst", {"222"}, 2, true},    {"black never joins", {"2626", ".2"}, 0, false},
        {"empty cell", {".2"}, 0, false},
    };
    for (const Case& c : cases) {
        TestField t;
        t.Set(c.board);
        const auto before = t.Rows();
        EXPECT_EQ(t.field.BurstFrom(c.cell, 3), c.bursts) << c.name;
        if (!c.bursts) {
            EXPECT_EQ(t.Rows(), before) << c.name; // no marks left behind
            EXPECT_TRUE(t.field.View().GroupList().empty()) << c.name;
        }
    }
}

TEST(FieldGroups, LooseClustersFallWholeAndBlackBallsHold) {
    TestField t;
    // Column 3 of row 0 bursts; the mixed cluster below hangs only from it.
    // The 4 at the right hangs from the top through black balls only.
    t.Set({"...1.....6", "..11.....6", "..1235...4", "...44"});
    ASSERT_TRUE(t.field.BurstFrom(CellAt(3, 0), 3));
    // The board and the counts are decided as the ball lands, before anything shows.
    const std::vector<std::string> after{".........6.......", ".........6.......",
                                         ".........4.......", "................."};
    EXPECT_EQ(t.Rows(4), after);
    EXPECT_EQ(t.game.burstScores, 4);
    EXPECT_EQ(t.game.fallScores, 5);
    EXPECT_TRUE(t.game.afterShots.empty());
    EXPECT_TRUE(t.burst.empty());
    t.FinishAnimations();
    EXPECT_EQ(t.burst, (std::vector<int>{3, 20, 19, 36}));
    // Falling order: from cell 271 down.
    EXPECT_EQ(t.fallen, (std::vector<int>{CellAt(4, 3), CellAt(3, 3), CellAt(5, 2), CellAt(4, 2),
                                          CellAt(3, 2)}));
    EXPECT_EQ(t.Rows(4), after);
    EXPECT_EQ(t.game.afterShots, (std::vector<bool>{true})); // after the falls were shown

    // Nothing loose: AfterShot comes at once.
    t.game.afterShots.clear();
    EXPECT_FALSE(t.field.DropLoose());
    EXPECT_EQ(t.game.afterShots, (std::vector<bool>{true}));
}

// What hangs from the top row, found ball by ball through the view's neighbours.
std::vector<bool> HangingByHand(const std::vector<int>& cells) {
    std::vector<bool> hanging(kCells, false);
    std::vector<int> todo;
    for (int column = 0; column < kColumns; ++column) {
        if (cells[column] != kEmpty) {
            hanging[column] = true;
            todo.push_back(column);
        }
    }
    while (!todo.empty()) {
        const int cell = todo.back();
        todo.pop_back();
        for (int direction = 0; direction < 6; ++direction) {
            const CellPoint next = Neighbour(cell % kColumns, cell / kColumns, direction);
            const int index = CellAt(next.x, next.y);
            if (OnBoard(next.x, next.y) && cells[index] != kEmpty && !hanging[index]) {
                hanging[index] = true;
                todo.push_back(index);
            }
        }
    }
    return hanging;
}

TEST(FieldGroups, WhatFallsIsEveryBallNoLongerReachingTheTop) {
    std::mt19937 random(3602);
    std::uniform_real_distribution<double> share(0.3, 0.8);
    std::uniform_int_distribution<int> colour(0, 6);
    for (int board = 0; board < 300; ++board) {
        TestField t;
        // Thin boards cut into many pieces, full ones into few; winding chains from the top
        // reach far down and back up.
        std::bernoulli_distribution filled(share(random));
        for (int cell = 0; cell < kCells; ++cell) {
            if (filled(random)) {
                t.field.Cells()[cell] = colour(random);
                t.field.View().CreateSprite(cell, t.field.Cells()[cell]);
            }
        }
        const std::vector<int> before = t.field.Cells();
        const std::vector<bool> hanging = HangingByHand(before);
        std::vector<int> loose;
        std::vector<int> after = before;
        for (int cell = kCells - 1; cell >= 0; --cell) {
            if (before[cell] != kEmpty && !hanging[cell]) {
                loose.push_back(cell);
                after[cell] = kEmpty;
            }
        }
        EXPECT_EQ(t.field.DropLoose(), !loose.empty()) << board;
        t.FinishAnimations();
        EXPECT_EQ(t.fallen, loose) << board; // from cell 271 down
        EXPECT_EQ(t.field.Cells(), after) << board;

        FieldRash copy; // the same without a view
        copy.Cells() = before;
        EXPECT_EQ(copy.DropLoose(), !loose.empty()) << board;
        EXPECT_EQ(copy.Cells(), after) << board;

        FieldRash searched; // the any-colour search from the top row reaches the same balls
        searched.Cells() = before;
        for (int column = 0; column < kColumns; ++column) {
            searched.MarkGroup(column, 0, -1, true);
        }
        for (int cell = 0; cell < kCells; ++cell) {
            EXPECT_EQ(searched.Cells()[cell] >= kMarkOffset, hanging[cell]) << board << " " << cell;
        }
    }
}

TEST(FieldEnd, WinsLossesAndOverflow) {
    {
        TestField t; // only black balls left: they drop and the game is won
        t.Set({"6.6", ".6"});
        bool won = false;
        EXPECT_TRUE(t.field.EndTest(won));
        EXPECT_TRUE(won);
        EXPECT_EQ(t.dropped, (std::vector<int>{CellAt(1, 1), 2, 0}));
        EXPECT_EQ(t.game.colours, 0);
        EXPECT_EQ(t.Rows(2), (std::vector<std::string>{".................", "................."}));
    }
    {
        TestField t; // a coloured ball on top and a ball in the last row
        std::vector<std::string> rows(16, "");
        rows[0] = "1";
        rows[15] = "...2";
        t.Set(rows);
        bool won = true;
        EXPECT_TRUE(t.field.EndTest(won));
        EXPECT_FALSE(won);
        EXPECT_FALSE(t.field.PushRowsDown(1)); // the row-15 ball is lost over the bottom
        t.Set({"1"});
        EXPECT_FALSE(t.field.EndTest(won));
    }
}

TEST(FieldRows, NewRowsDrawOneColourPerCellInOrder) {
    TestField t;
    t.game.marathon = true;
    t.game.removed = 1;
    t.game.levelNumber = 2; // black when the roll is <= 2 + 4 + 1 = 7
    t.Set({"1"});
    ASSERT_TRUE(t.field.PushRowsDown(2));
    EXPECT_EQ(t.field.Cells()[CellAt(0, 2)], 1);
    // Per cell: a colour (slot 3, id 3), then a roll: 7 is black, 8 is not.
    for (int i = 0; i < 34; ++i) {
        t.game.script.push_back(3);
        t.game.script.push_back(i == 5 ? 7 : 8);
    }
    t.game.draws.clear();
    t.field.FillNewRows();
    ASSERT_EQ(t.game.draws.size(), 68u);
    EXPECT_EQ(t.game.draws[0], 6);
    EXPECT_EQ(t.game.draws[1], 100);
    EXPECT_EQ(t.Rows(3)[0], "33333633333333333");
    EXPECT_EQ(t.Rows(3)[1], "33333333333333333");
    // Decided now, they show appearing once the old balls have slid down.
    EXPECT_EQ(t.field.View().State(), ViewState::kMoving);
    t.FinishAnimations();
    EXPECT_EQ(t.moved.size(), 2u); // the 1, one row at a time
    EXPECT_EQ(t.appeared.size(), 34u);
    EXPECT_EQ(t.game.draws.size(), 68u) << "the rows are drawn once";
}

// The pushes of one step slide as one piece: its moves are shuffled whole
// again at each push, each row's run on its own, with the game's generator
// (a run of n moves takes n - 1 numbers). A copy that tries shots draws none.
TEST(FieldRows, PushesBeforeTheSlideShowsShareOneShuffledList) {
    struct Case {
        const char* name;
        int pushes;
        bool tryingCopy;
        int draws;
        std::vector<int> moved; // sorted
    };
    const Case cases[] = {
        {"one push", 1, false, 2, {0, 1, 2}},
        {"two pushes", 2, false, 2 + 4, {0, 1, 2, 17, 18, 19}},
        {"three pushes", 3, false, 2 + 4 + 6, {0, 1, 2, 17, 18, 19, 34, 35, 36}},
        {"a copy trying shots", 2, true, 0, {}},
    };
    for (const Case& c : cases) {
        TestField t;
        t.Set({"111"});
        FieldRash copy;
        copy.NewBoard(true);
        copy.CopyCells(t.field);
        Field& field = c.tryingCopy ? static_cast<Field&>(copy) : t.field;
        GameSrand(5);
        for (int push = 0; push < c.pushes; ++push) {
            ASSERT_TRUE(field.PushRowsDown(1)) << c.name;
        }
        const int next = GameRand();
        GameSrand(5);
        for (int draw = 0; draw < c.draws; ++draw) {
            GameRand();
        }
        EXPECT_EQ(next, GameRand()) << c.name;
        EXPECT_EQ(field.Cells()[CellAt(2, c.pushes)], 1) << c.name;
        t.FinishAnimations();
        std::sort(t.moved.begin(), t.moved.end());
        EXPECT_EQ(t.moved, c.moved) << c.name;
    }
}

TEST(FieldRows, StartRowsAndTheMoveList) {
    TestField t;
    GameSrand(1);
    t.field.NewBoard(false);
    EXPECT_EQ(t.game.draws.size(), 153u);
    for (int i = 0; i < kCells; ++i) {
        EXPECT_EQ(t.field.Cells()[i] != kEmpty, i < 153) << i;
    }
    EXPECT_EQ(t.field.View().State(), ViewState::kBoardAppearing);
}

TEST(FieldRestore, SavedCellsComeBackAndBadValuesStopTheRestore) {
    TestField t;
    t.game.slots = {2, 0, 1, 3, 4, 5, 6}; // slot k holds colour id slots[k]
    t.Set({"0126"});
    ConfigTree tree;
    t.field.SaveCells(tree);
    std::vector<std::int32_t> stored = tree.GetIntArray("GameOrig.Field");
    ASSERT_EQ(stored.size(), 272u);
    EXPECT_EQ(std::vector<std::int32_t>(stored.begin(), stored.begin() + 5),
              (std::vector<std::int32_t>{1, 2, 0, 6, -1}));

    TestField back;
    back.game.slots = t.game.slots;
    back.field.NewBoard(true);
    back.field.LoadCells(tree);
    EXPECT_EQ(back.Rows(), t.Rows());
    EXPECT_EQ(back.created, (std::vector<int>{0, 1, 2, 3}));

    tree.SetIntArray("GameOrig.Field", {1, 7, 1});
    TestField stopped;
    stopped.field.NewBoard(true);
    stopped.field.LoadCells(tree);
    EXPECT_EQ(stopped.Rows(1)[0], "1................");

    tree.SetIntArray("GameOrig.Field", {});
    EXPECT_FALSE(stopped.field.LoadCells(tree)); // no board: the game starts a new one
}

// The empty cell whose corner is nearest to (x, y), the lower one on a tie, looked for
// everywhere; 0 when none is nearer than 2,000,000 squared pixels.
int NearestEmptyByHand(const std::vector<int>& cells, int x, int y) {
    long long best = 2000000;
    int nearest = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        const long long dx = static_cast<long long>(CellCorner(cell).x) - x;
        const long long dy = static_cast<long long>(CellCorner(cell).y) - y;
        if (cells[cell] == kEmpty && dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = cell;
        }
    }
    return nearest;
}

TEST(FieldCells, NearestEmptyCellIsTheNearestLookedForEverywhere) {
    std::mt19937 random(3603);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    // Points on the board, halfway between rows and columns (ties), and far off it.
    std::uniform_int_distribution<int> x(-40, 620), y(-40, 560), halves(0, 17);
    std::uniform_int_distribution<int> far(-3000000, 3000000);
    for (int board = 0; board < 300; ++board) {
        FieldRash field;
        field.Cells().assign(kCells, kEmpty);
        std::bernoulli_distribution filled(share(random));
        for (int& cell : field.Cells()) {
            cell = filled(random) ? 1 : kEmpty;
        }
        for (int point = 0; point < 20; ++point) {
            CellPoint at{x(random), y(random)};
            if (point % 4 == 1) {
                at = {kFieldLeft + 16 * halves(random), kFieldTop + 16 * halves(random)};
            } else if (point % 4 == 2) {
                at = {far(random), far(random)};
            }
            EXPECT_EQ(field.NearestEmptyCell(at.x, at.y),
                      NearestEmptyByHand(field.Cells(), at.x, at.y))
                << board << " at " << at.x << "," << at.y;
        }
    }
    FieldRash field;
    field.Cells().assign(kCells, kEmpty);
    for (const int far : {INT_MIN, INT_MAX}) {
        EXPECT_EQ(field.NearestEmptyCell(far, far), 0);
        EXPECT_EQ(field.NearestEmptyCell(300, far), 0);
    }
}

TEST(FieldCells, NearestEmptyCellAndRandomRemoval) {
    TestField t;
    EXPECT_EQ(t.field.NearestEmptyCell(25, 9), 0); // a tie goes to the lower index
    t.Set({"1"});
    EXPECT_EQ(t.field.NearestEmptyCell(25, 9), 1);
    t.field.Cells().assign(kCells, 2);
    EXPECT_EQ(t.field.NearestEmptyCell(300, 300), 0); // a full board answers 0

    t.Set({"12", "3"});
    int removed = 0;
    while (t.field.RemoveRandomBall()) {
        ++removed;
    }
    EXPECT_EQ(removed, 3);
    EXPECT_EQ(t.exploded.size(), 3u);
    std::vector<int> colours;
    EXPECT_EQ(t.field.ColoursPresent(colours), 0);
    t.Set({"1262", "5"});
    EXPECT_EQ(t.field.ColoursPresent(colours), 3);
    EXPECT_EQ(colours, (std::vector<int>{1, 2, 5}));
    // Asked for enough, it stops there; colours already known count.
    for (const auto& [known, enough, found] :
         {std::tuple{std::vector<int>{}, 2, std::vector<int>{1, 2}},
          std::tuple{std::vector<int>{2}, 2, std::vector<int>{2, 1}},
          std::tuple{std::vector<int>{}, 9, std::vector<int>{1, 2, 5}}}) {
        colours = known;
        EXPECT_EQ(t.field.ColoursPresent(colours, enough), static_cast<int>(found.size()));
        EXPECT_EQ(colours, found);
    }
}

TEST(FieldRash, TriesShotsWithoutAView) {
    TestField t;
    t.Set({"112", "1"});
    FieldRash copy;
    copy.CopyCells(t.field);
    EXPECT_EQ(copy.BurstGroup(0, 4), 3); // too small: unmarked, kept
    EXPECT_EQ(copy.Cells(), t.field.Cells());
    EXPECT_EQ(copy.BurstGroup(2, 3), 1);
    EXPECT_EQ(copy.BurstGroup(0, 3), 3);
    EXPECT_FALSE(copy.DropLoose()); // the 2 is in the top row
    EXPECT_EQ(copy.Cells()[2], 2);
    t.Set({});
    t.field.Cells()[CellAt(0, 14)] = 1;
    copy.CopyCells(t.field);
    EXPECT_FALSE(copy.PushRowsDown(1));
    EXPECT_EQ(copy.Cells()[CellAt(0, 15)], 1);
    EXPECT_EQ(copy.rowsAdded, 1) << "a copy notes its rows as the board does";
}

} // namespace
} // namespace pelloria
