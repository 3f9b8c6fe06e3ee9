/*
 * Tests how puzzle progress is kept and how player-made levels are saved. Best shot counts are
 * stored per level in a config tree, keyed by the level's board and balls rather than by its name
 * or place in a pack. Unlocking decides which levels of a pack stand open. Saving writes a
 * player's level into a pack file that the pack finder then lists after the shipped pack. Pair and
 * Pairs build small one-colour levels whose single stored aim is meant to clear them, and the
 * PlayerPacksTest fixture writes a three-level shipped pack under a per-process temporary folder
 * that it removes afterwards.
 */
#include "game/PuzzleProgress.h"

#include "game/PuzzleSolver.h"
#include "persist/ConfigTree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

// A level cleared by one shot straight up: a pair in the middle of the top
// row, `colour` balls only; `column` moves the pair to tell levels apart.
Level Pair(int colour, int column = 8) {
    Level level;
    level.name = "Pair " + std::to_string(colour);
    level.cells[static_cast<std::size_t>(column)] = colour;
    level.cells[static_cast<std::size_t>(column + 1)] = colour;
    // A budget of 3 leaves room beyond the single shot the solution uses.
    level.shots = 3;
    // The list holds only the pair's colour, so every shot comes in that colour.
    level.balls.kind = BallRule::Kind::kList;
    level.balls.list = {colour};
    level.solution = {{288, 300}};
    return level;
}

LevelPack Pairs(int count) {
    LevelPack pack;
    pack.name = "Pairs";
    for (int i = 0; i < count; ++i) {
        // Colours cycle 0 to 5 and the pair moves one column right every six levels, so no two
        // levels share a board; for example, level 7 is colour 1 at columns 5 and 6.
        pack.levels.push_back(Pair(i % 6, 4 + i / 6));
    }
    return pack;
}

TEST(PuzzleProgressTest, BestResultsSurviveTheOptionsAndFollowTheLevelNotItsPlace) {
    const LevelPack pack = Pairs(4);
    PuzzleProgress progress;
    EXPECT_FALSE(progress.Best(pack.levels[1]));
    // Record returns true only when the count beats the stored best, and a lower count is better:
    // 7 is a first best, 9 is not, and 5 is.
    EXPECT_TRUE(progress.Record(pack.levels[1], 7));
    EXPECT_FALSE(progress.Record(pack.levels[1], 9)) << "a worse game is no best";
    EXPECT_TRUE(progress.Record(pack.levels[1], 5));
    EXPECT_TRUE(progress.Record(pack.levels[3], 2));

    ConfigTree tree;
    tree.SetInt("Game.Options.Level", 2);
    // These entries belong to no level here, and two of them are malformed; Load must read past
    // them without disturbing the bests of the known levels.
    tree.SetInt("Game.Puzzle.Best.0123456789abcdef", 4); // a level of a pack not here
    tree.SetString("Game.Puzzle.Best.not-a-key", "4");
    tree.SetString("Game.Puzzle.Best.fedcba9876543210", "many");
    progress.Save(tree);
    PuzzleProgress read;
    read.Load(tree);
    EXPECT_EQ(read.Best(pack.levels[1]), 5);
    EXPECT_EQ(read.Best(pack.levels[3]), 2);
    EXPECT_FALSE(read.Cleared(pack.levels[0]));
    // Save writes into the shared tree without clearing keys it does not own.
    EXPECT_EQ(tree.GetInt("Game.Options.Level", 0), 2) << "other options stay";

    // Same board and balls in another pack, under another name and place.
    Level renamed = pack.levels[3];
    renamed.name = "Elsewhere";
    renamed.solution.clear();
    EXPECT_EQ(read.Best(renamed), 2);
    Level otherBalls = pack.levels[3];
    otherBalls.balls.list = {3, 3};
    EXPECT_FALSE(read.Cleared(otherBalls));
    // A different ball list gives a different key, so the best for the original level does not
    // carry over.
    EXPECT_NE(LevelKey(otherBalls), LevelKey(pack.levels[3]));
}

TEST(PuzzleProgressTest, ClearedLevelsAndTheNextThreeStandOpen) {
    const LevelPack pack = Pairs(8);
    PuzzleProgress progress;
    // Renders Unlocked as one mark per level, 'o' for open and '-' for locked.
    const auto open = [&] {
        std::string marks;
        for (bool on : progress.Unlocked(pack)) {
            marks += on ? 'o' : '-';
        }
        return marks;
    };
    EXPECT_EQ(open(), "ooo-----");
    EXPECT_EQ(progress.NextLevel(pack, 0), 1u);
    progress.Record(pack.levels[0], 1);
    EXPECT_EQ(open(), "oooo----");
    progress.Record(pack.levels[2], 1);
    // Cleared levels stay open, and so do the first three uncleared ones: with 0 and 2 cleared,
    // those are 1, 3 and 4, so clearing level 2 opens only level 4.
    EXPECT_EQ(open(), "ooooo---");
    EXPECT_EQ(progress.NextLevel(pack, 2), 3u);
    // Nothing past 4 is open and uncleared, so the search goes back to the first open uncleared
    // level; level 0 is skipped because it is cleared.
    EXPECT_EQ(progress.NextLevel(pack, 4), 1u) << "back to the first open one";
    for (const Level& level : pack.levels) {
        progress.Record(level, 1);
    }
    EXPECT_EQ(open(), "oooooooo");
    // With every level cleared there is no next level, and the result converts to false.
    EXPECT_FALSE(progress.NextLevel(pack, 7));
}

class PlayerPacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("pelloria-packs-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "shipped");
        std::ofstream(root_ / "shipped" / "pelloria.levels") << FormatLevelPack(Pairs(3));
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

// The editor's save: proven levels go into the player's pack, which the
// level select then lists after the shipped one; the level reads back alike.
TEST_F(PlayerPacksTest, ProvenLevelsAreSavedAndListedBesideTheShippedPack) {
    // The save/levels folders do not exist yet; the pack read back below shows that a successful
    // save creates them, and an empty string means success.
    const fs::path mine = root_ / "save" / "levels" / "mine.levels";
    Level made = Pair(4);
    made.name = "Made by me";
    EXPECT_EQ(SavePlayerLevel(mine, "My levels", made), "");
    Level second = Pair(2);
    EXPECT_EQ(SavePlayerLevel(mine, "My levels", second), "");
    made.solution = {{288, 300}, {288, 300}};
    made.shots = 4;
    // Made keeps its board, so this save replaces the first entry instead of adding a third level.
    EXPECT_EQ(SavePlayerLevel(mine, "My levels", made), "") << "alike: takes the old one's place";

    const std::vector<FoundPack> found =
        FindLevelPacks(root_ / "shipped", root_ / "save" / "levels");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_FALSE(found[0].players);
    EXPECT_EQ(found[0].pack.levels.size(), 3u);
    EXPECT_TRUE(found[1].players);
    ASSERT_EQ(found[1].error, "");
    EXPECT_EQ(found[1].pack.name, "My levels");
    ASSERT_EQ(found[1].pack.levels.size(), 2u);
    const Level& back = found[1].pack.levels[0];
    EXPECT_EQ(back.name, "Made by me");
    EXPECT_TRUE(back.SameBoard(made));
    EXPECT_EQ(back.shots, 4);
    // The level read back must play its solution to the same final state as the level that was
    // saved.
    EXPECT_EQ(PlayAims(back, back.solution).state, PlayAims(made, made.solution).state);
    EXPECT_EQ(CheckLevel(back), "");
}

TEST_F(PlayerPacksTest, UnprovenLevelsAndDamagedPacksAreNeverWritten) {
    const fs::path mine = root_ / "mine.levels";
    struct Case {
        Level level;
        std::string fault;
    };
    std::vector<Case> cases;
    // Each broken level must return an error mentioning its fault and leave no file behind.
    cases.push_back({Pair(1), ""});
    cases.back().level.solution = {{20, 450}};
    cases.back().fault = "the solution";
    cases.push_back({Pair(1), "the budget"});
    cases.back().level.shots = 0;
    cases.push_back({Pair(1), "outside the field"});
    cases.back().level.solution = {{288, 600}};
    cases.push_back({Pair(1), "a name must be"});
    cases.back().level.name = "new\nline";
    cases.push_back({Pair(1), "does not hang"});
    cases.back().level.cells[5 * kColumns] = 2;
    for (const Case& c : cases) {
        EXPECT_NE(SavePlayerLevel(mine, "Mine", c.level).find(c.fault), std::string::npos)
            << c.fault;
        EXPECT_FALSE(fs::exists(mine));
    }

    // A file that is not a pack must be left exactly as it was, which the read below checks.
    std::ofstream(mine) << "my notes, not a pack\n";
    EXPECT_NE(SavePlayerLevel(mine, "Mine", Pair(1)).find("is no level pack"), std::string::npos);
    std::ifstream in(mine);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "my notes, not a pack\n");
    // Only the notes file is found as a pack file here; it comes back with an error and no levels.
    const std::vector<FoundPack> found = FindLevelPacks(root_, root_ / "none");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].error, "");
    EXPECT_TRUE(found[0].pack.levels.empty());
}

} // namespace
} // namespace pelloria
