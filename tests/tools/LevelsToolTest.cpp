/*
 * Tests of the levels tool, run through RunLevelsTool. Call gathers its status and both output
 * streams into a ToolRun. The fixture gives each process its own temporary folder, and Write
 * stores a LevelPack there as FormatLevelPack text. The tests cover generate, check, import and
 * the pack the game ships. In these runs the status is 0 on success, 1 when check finds a bad
 * level in a readable pack, and 2 for a wrong command line or an input that cannot be read.
 */
#include "tools/levels/LevelsTool.h"

#include "game/LevelPack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pelloria {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string out, err;
};

ToolRun Call(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunLevelsTool(args, out, err);
    return {status, out.str(), err.str()};
}

class LevelsToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the process id so that concurrent test processes stay apart.
        folder_ = fs::temp_directory_path() / ("pelloria-levels-tool-" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Write(const char* name, const LevelPack& pack) {
        const fs::path path = folder_ / name;
        std::ofstream(path) << FormatLevelPack(pack);
        return path.string();
    }

    fs::path folder_;
};

// A small pack made by the generator is proven by the checker; changing one
// stored solution, or repeating a board, makes the checker fail on that level.
TEST_F(LevelsToolTest, GeneratedLevelsPassAndAChangedSolutionFails) {
    const std::string made = (folder_ / "made.levels").string();
    // One trial per level keeps the generator quick enough for a unit test.
    const ToolRun generated =
        Call({"generate", "--count", "4", "--seed", "7", "--trials", "1", "--output", made});
    ASSERT_EQ(generated.status, 0) << generated.err;
    const ToolRun check = Call({"check", made});
    EXPECT_EQ(check.status, 0) << check.err;
    // Check prints the number of levels it read on standard output; the reasons for failures go to
    // standard error.
    EXPECT_EQ(check.out, "4 levels\n");

    LevelPack pack = ReadLevelPackFile(made).pack;
    ASSERT_EQ(pack.levels.size(), 4u);
    // The levels must be sorted by difficulty, and no two neighbours may share a board.
    for (std::size_t i = 1; i < pack.levels.size(); ++i) {
        EXPECT_LE(pack.levels[i - 1].difficulty, pack.levels[i].difficulty);
        EXPECT_FALSE(pack.levels[i - 1].SameBoard(pack.levels[i]));
    }

    LevelPack changed = pack;
    // The last shot of the third stored solution is replaced, so that solution no longer clears
    // the board.
    changed.levels[2].solution.back() = {20, 480}; // the last shot misses
    const ToolRun failed = Call({"check", Write("changed.levels", changed)});
    // The count is still printed, but the status is 1 and the error names the level 1-based, so
    // levels[2] appears as "level 3".
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "4 levels\n");
    EXPECT_NE(failed.err.find("level 3 \"" + pack.levels[2].name + "\": the solution"),
              std::string::npos)
        << failed.err;

    LevelPack repeated = pack;
    // The copy of the first level lands fifth, so the error names level 5 as the same board as
    // level 1.
    repeated.levels.push_back(pack.levels[0]);
    const ToolRun twice = Call({"check", Write("twice.levels", repeated)});
    EXPECT_EQ(twice.status, 1);
    EXPECT_NE(twice.err.find("level 5 \"" + pack.levels[0].name + "\": the same board as level 1"),
              std::string::npos)
        << twice.err;
}

TEST_F(LevelsToolTest, TheSameSeedMakesTheSamePack) {
    const ToolRun first = Call({"generate", "--count", "2", "--seed", "11", "--trials", "1"});
    const ToolRun second = Call({"generate", "--count", "2", "--seed", "11", "--trials", "1"});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, second.out);
    // A different seed must change the output; otherwise the seed would have no effect.
    EXPECT_NE(first.out, Call({"generate", "--count", "2", "--seed", "12", "--trials", "1"}).out);
}

TEST_F(LevelsToolTest, WrongCommandLinesAndUnreadablePacksGetStatusTwo) {
    const fs::path damaged = folder_ / "damaged.levels";
    std::ofstream(damaged) << "pelloria-levels 1\nlevel A\nshots many\n";
    // Each case must end with status 2, print nothing on standard output and explain itself on
    // standard error. The cases include a generate line without --seed, a count of 0, a seed that
    // is not a number, an unknown option value and an output folder that does not exist.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"dance"},
        {"check"},
        {"check", (folder_ / "missing").string()},
        {"check", damaged.string()},
        {"generate", "--count", "3"},
        {"generate", "--count", "0", "--seed", "1"},
        {"generate", "--count", "2", "--seed", "x"},
        {"generate", "--count", "2", "--seed", "1", "--colour", "red"},
        {"generate", "--count", "2", "--seed", "1", "--output", (folder_ / "no/such/dir").string()},
    };
    for (const auto& args : cases) {
        const ToolRun run = Call(args);
        // The first word and the number of arguments tell which case failed.
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]) << " " << args.size();
        EXPECT_TRUE(run.out.empty());
        EXPECT_FALSE(run.err.empty());
    }
    EXPECT_NE(Call({"check", damaged.string()}).err.find("line 3: \"shots\" must be"),
              std::string::npos);
}

// Levels in rows of 8 and 7 become a pack that the checker proves; one that
// no player clears within reason is left out and said so.
TEST_F(LevelsToolTest, ImportedLevelsComeWithSolutionsThatTheCheckerProves) {
    const fs::path rows = folder_ / "mine.txt";
    // Three levels separated by blank lines, in rows of 8 and 7 cells with '-' for an empty cell.
    // The third level's only row holds 2 cells, so it is left out.
    std::ofstream(rows)
        << "1 1 2 2 3 3 4 4\n 1 2 2 3 3 4 4\n\n- - 1 1 1 1 - -\n - 2 2 2 2 2 -\n\n1 2\n";
    const std::string pack = (folder_ / "mine.levels").string();
    const ToolRun imported = Call({"import", rows.string(), "--output", pack});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.err.find("level 3: row 1 holds 2 cells"), std::string::npos);
    // The report on standard error counts the imported levels against those read, and the status
    // stays 0.
    EXPECT_NE(imported.err.find("2 of 3 levels imported"), std::string::npos);
    const LevelPackReading reading = ReadLevelPackFile(pack);
    ASSERT_TRUE(reading.Ok()) << reading.error;
    // The pack takes its name from the input file's stem, "mine".
    EXPECT_EQ(reading.pack.name, "mine");
    EXPECT_EQ(Call({"check", pack}).out, "2 levels\n");
    EXPECT_EQ(Call({"check", pack}).status, 0);
    for (const Level& level : reading.pack.levels) {
        // Each imported level allows three shots more than its stored solution uses.
        EXPECT_EQ(level.shots, static_cast<int>(level.solution.size()) + 3);
    }

    std::ofstream(rows) << "nothing here\n";
    EXPECT_EQ(Call({"import", rows.string()}).status, 2);
    EXPECT_EQ(Call({"import", (folder_ / "missing.txt").string()}).status, 2);
}

// The pack the game ships: at least a hundred levels, each proven by the
// checker, the easiest first, every one rated.
TEST(ShippedLevelsTest, TheShippedPackPassesTheCheckerInOrderOfDifficulty) {
    // The path is a string literal built by concatenation with the source-folder macro, so the
    // test reads the pack in the source tree.
    const std::string path = PELLORIA_SOURCE_DIR "/assets/levels/pelloria.levels";
    const ToolRun check = Call({"check", path});
    EXPECT_EQ(check.status, 0) << check.err;
    const LevelPackReading reading = ReadLevelPackFile(path);
    ASSERT_TRUE(reading.Ok()) << reading.error;
    const std::vector<Level>& levels = reading.pack.levels;
    EXPECT_GE(levels.size(), 100u);
    EXPECT_EQ(check.out, std::to_string(levels.size()) + " levels\n");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // A difficulty below 0 marks a level that was never rated.
        EXPECT_GE(levels[i].difficulty, 0) << levels[i].name << " was never rated";
        if (i > 0) {
            EXPECT_LE(levels[i - 1].difficulty, levels[i].difficulty) << levels[i].name;
        }
    }
}

} // namespace
} // namespace pelloria
