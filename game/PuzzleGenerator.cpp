/*
 * Generates a puzzle pack by drawing random boards and rejecting duplicates and faulty boards. It
 * keeps only boards the strongest computer player clears within a shot limit. Each kept board gets
 * that player's aims as its solution, a budget a few shots above it, a rated difficulty and a name
 * from its shape. All randomness comes from one Dice seeded by the options, taken in a fixed
 * order, and the finished pack is sorted by difficulty.
 */
#include "game/PuzzleGenerator.h"

#include "game/PuzzleSolver.h"
#include "platform/GameRandom.h"

#include <algorithm>
#include <array>

namespace pelloria {

namespace {

// The outlines a board may take; each gives the name its levels carry.
enum class Shape { kBlock, kPyramid, kFunnel, kColumns, kLattice, kWings };
constexpr std::array<const char*, 6> kShapeNames = {"Wall",    "Pyramid", "Funnel",
                                                    "Pillars", "Lattice", "Wings"};

class Dice {
public:
    explicit Dice(std::uint32_t seed) : random_(seed) {}
    // 0..n-1.
    int Below(int n) { return n <= 1 ? 0 : (random_.Next() << 15 | random_.Next()) % n; }
    bool Chance(int percent) { return Below(100) < percent; }
    std::uint32_t Seed() {
        return static_cast<std::uint32_t>(random_.Next()) << 15 |
               static_cast<std::uint32_t>(random_.Next());
    }

private:
    GameRandomState random_;
};

bool InShape(Shape shape, int column, int row, int rows) {
    const int middle = kColumns / 2;
    const int off = column < middle ? middle - column : column - middle;
    // Row 0 is whole in every shape (for the pyramid, its bound there is the largest distance), so
    // the other balls have a top row to hang from.
    switch (shape) {
    case Shape::kBlock: return true;
    // row * 8 / rows climbs from 0 towards 8 going down the board. The pyramid's allowed distance
    // from the middle therefore shrinks row by row, while the funnel's central gap widens.
    case Shape::kPyramid: return off <= kColumns / 2 - row * 8 / std::max(rows, 1);
    case Shape::kFunnel: return off >= row * 8 / std::max(rows, 1) - 1 || row == 0;
    // Below row 0, columns 3, 7, 11 and so on stay empty, leaving gaps between the pillars.
    case Shape::kColumns: return row == 0 || column % 4 != 3;
    case Shape::kLattice: return row % 3 == 0 || (column + row) % 3 == 0;
    case Shape::kWings: return row == 0 || off >= 3;
    }
    return true;
}

// A board of `colours` colours in `rows` rows: neighbours often share a
// colour, so that groups form, and the left half may mirror the right.
Level MakeBoard(Dice& dice, Shape shape, int rows, int colours, bool mirrored) {
    // A Fisher-Yates shuffle of the six colours, so a board of n colours uses a random n of them.
    std::array<int, 6> palette = {0, 1, 2, 3, 4, 5};
    for (int i = 5; i > 0; --i) {
        std::swap(palette[static_cast<std::size_t>(i)],
                  palette[static_cast<std::size_t>(dice.Below(i + 1))]);
    }
    Level level;
    // clump is the percent chance, 35 to 74, that a cell copies an already filled neighbour
    // instead of its drawn colour. The colour is drawn either way, so the dice advance the same.
    const int clump = 35 + dice.Below(40);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (!InShape(shape, column, row, rows)) {
                continue;
            }
            const int cell = row * kColumns + column;
            int colour = palette[static_cast<std::size_t>(dice.Below(colours))];
            if (dice.Chance(clump)) {
                const CellPoint from = Neighbour(column, row, dice.Below(3)); // west or above
                if (OnBoard(from.x, from.y) &&
                    level.cells[static_cast<std::size_t>(from.y * kColumns + from.x)] != kEmpty) {
                    colour = level.cells[static_cast<std::size_t>(from.y * kColumns + from.x)];
                }
            }
            level.cells[static_cast<std::size_t>(cell)] = colour;
        }
    }
    if (mirrored) {
        for (int row = 0; row < rows; row += 2) { // even rows mirror exactly
            for (int column = 0; column < kColumns / 2; ++column) {
                // Column c is copied to column kColumns-1-c, gaps included, so the right half of
                // these rows is replaced.
                level.cells[static_cast<std::size_t>(row * kColumns + kColumns - 1 - column)] =
                    level.cells[static_cast<std::size_t>(row * kColumns + column)];
            }
        }
    }
    // Shape gaps and mirroring can leave balls unjoined to the top row. DropLoose removes them, so
    // the level returned passes the hanging check in BoardFault.
    FieldRash board;
    board.Cells().assign(level.cells.begin(), level.cells.end());
    board.DropLoose();
    std::copy(board.Cells().begin(), board.Cells().end(), level.cells.begin());
    return level;
}

// The most shots a proven level may take: more is no puzzle but a chore.
constexpr std::size_t kLongestSolution = 60;

} // namespace

bool ProveLevel(Level& level, int margin, int trials, std::uint32_t seed) {
    // The budget is opened to the maximum before the master plays, so the attempt is not cut short
    // by an earlier budget.
    level.shots = kMaxShotBudget;
    const PuzzleAttempt best = AttemptLevel(level, Contestant::kMaster, 1);
    if (!best.cleared || best.aims.size() > kLongestSolution) {
        return false;
    }
    level.solution = best.aims;
    // The budget is the solution's length plus the margin, capped; a 12-shot solution with margin
    // 3 gives 15.
    level.shots = std::min(kMaxShotBudget, static_cast<int>(best.aims.size()) + margin);
    // Rated only after the final budget is set, since the rating plays the level as it will be
    // stored.
    level.difficulty = RateLevel(level, trials, seed).difficulty;
    return true;
}

LevelPack GenerateLevels(const GeneratorOptions& options) {
    Dice dice(options.seed);
    LevelPack pack;
    pack.name = options.packName;
    std::array<int, kShapeNames.size()> named{};
    int tried = 0;
    // A bound, so that a generator that finds nothing ends rather than spins.
    const long most = 200L * options.count;
    while (static_cast<int>(pack.levels.size()) < options.count && tried < most) {
        // Later levels are drawn bigger and more colourful; the rating, not
        // this, orders the pack.
        const int stage = static_cast<int>(pack.levels.size()) * 4 / std::max(options.count, 1);
        const auto shape = static_cast<Shape>(dice.Below(static_cast<int>(kShapeNames.size())));
        // From 3 to 9 rows before the cap at kLevelRows - 2, and 2 + stage + 0..1 colours, at most
        // 6.
        const int rows = 3 + stage + dice.Below(4);
        const int colours = std::min(6, 2 + stage + dice.Below(2));
        // The dice are used in a fixed order: shape, rows, colours, mirroring, board, ball seed,
        // then margin and rating seed. Reordering any of them changes every pack a seed makes.
        Level level =
            MakeBoard(dice, shape, std::min(rows, kLevelRows - 2), colours, dice.Chance(40));
        level.balls.seed = dice.Seed();
        ++tried;
        // Reported before the board is judged, so every board drawn counts in tried, whether it is
        // kept or not.
        if (options.progress) {
            options.progress(static_cast<int>(pack.levels.size()), tried);
        }
        // Boards count as alike when their cells match, whatever their ball seed.
        const bool alike =
            std::any_of(pack.levels.begin(), pack.levels.end(),
                        [&](const Level& other) { return other.cells == level.cells; });
        if (alike || !BoardFault(level).empty()) {
            continue;
        }
        const int margin = 2 + dice.Below(4);
        if (!ProveLevel(level, margin, options.trials, dice.Seed())) {
            continue;
        }
        const auto shapeIndex = static_cast<std::size_t>(shape);
        // The count is per shape and covers kept levels only, so the second Pyramid kept is named
        // "Pyramid 2".
        level.name =
            std::string(kShapeNames[shapeIndex]) + " " + std::to_string(++named[shapeIndex]);
        pack.levels.push_back(std::move(level));
    }
    // A stable sort keeps generation order among equal difficulties, so a seed always gives the
    // same order.
    std::stable_sort(pack.levels.begin(), pack.levels.end(),
                     [](const Level& a, const Level& b) { return a.difficulty < b.difficulty; });
    return pack;
}

} // namespace pelloria
