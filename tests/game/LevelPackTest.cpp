/*
 * Tests the text format of level packs and the puzzle model that plays their levels. A pack starts
 * with a version line and a pack line, then levels bounded by level and end, each with keys for
 * shots, balls, board rows beginning with a bar, and solution aims; a damaged pack yields an error
 * and no levels at all. File reading refuses non-files and oversize files before parsing, and the
 * model checks that a level's stored solution clears it.
 */
#include "game/LevelPack.h"
#include "game/PuzzleModel.h"
#include "game/PuzzleSolver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace pelloria {
namespace {

// Two balls of one colour in the middle of the top row: a ball of that
// colour shot straight up joins them and the board is clear.
Level Pair() {
    Level level;
    level.name = "Pair";
    level.cells[8] = level.cells[9] = 0;
    level.shots = 3;
    level.balls.kind = BallRule::Kind::kList;
    level.balls.list = {0};
    level.solution = {{288, 300}};
    return level;
}

std::string Pack(std::string_view levels) {
    return "pelloria-levels 1\npack Test\n" + std::string(levels);
}

// Pair in text form: 17 cells to a row, row 0 starting right after the bar, colour 0 written r at
// cells 8 and 9.
constexpr std::string_view kGoodLevel = "level Pair\nshots 3\nballs list r\n"
                                        "|. . . . . . . . r r . . . . . . .\n"
                                        "solution 288,300\nend\n";

TEST(LevelPackTest, WrittenPackReadsBackTheSameLevels) {
    LevelPack pack;
    pack.name = "Round trip";
    pack.levels.push_back(Pair());
    Level second;
    second.name = "Odd rows: stagger";
    // Three rows of colours cycling 0 to 5 cover even and odd rows; cell 17, the first of row 1,
    // holds 17 % 6 = 5 and cell 18 holds 0, which the text shows as c then r.
    for (int cell = 0; cell < 3 * kColumns; ++cell) {
        second.cells[static_cast<std::size_t>(cell)] = cell % 6;
    }
    second.shots = kMaxShotBudget;
    // Edge values that must survive the text: the largest 32-bit seed, the largest shot budget and
    // aims near the field's edges.
    second.balls.seed = 4294967295u;
    second.difficulty = 0.625;
    second.solution = {{10, 10 + 1}, {569, 486}};
    pack.levels.push_back(second);

    const std::string text = FormatLevelPack(pack);
    EXPECT_NE(text.find("\n| c r y g b p c"), std::string::npos) << "odd rows sit one space in";
    const LevelPackReading reading = ParseLevelPack(text);
    ASSERT_TRUE(reading.Ok()) << reading.error;
    EXPECT_EQ(reading.pack.name, "Round trip");
    ASSERT_EQ(reading.pack.levels.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Level& read = reading.pack.levels[i];
        const Level& written = pack.levels[i];
        EXPECT_EQ(read.name, written.name);
        EXPECT_TRUE(read.SameBoard(written));
        EXPECT_EQ(read.shots, written.shots);
        EXPECT_EQ(read.solution, written.solution);
        EXPECT_DOUBLE_EQ(read.difficulty, written.difficulty);
    }
    // Formatting what was read gives the same bytes, so the format is stable across a read and a
    // write.
    EXPECT_EQ(FormatLevelPack(reading.pack), text);
}

TEST(LevelPackTest, CommentsBlankLinesAndWindowsLineEndsAreRead) {
    std::string text = Pack("# a comment\n\n" + std::string(kGoodLevel));
    std::string crlf;
    // Every line end becomes CR LF, to check that the reader strips the CR.
    for (char c : text) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const LevelPackReading reading = ParseLevelPack(crlf);
    ASSERT_TRUE(reading.Ok()) << reading.error;
    EXPECT_TRUE(reading.pack.levels.front().SameBoard(Pair()));
}

TEST(LevelPackTest, DamagedOrHostilePacksAreRefusedWithTheLineAndNoLevels) {
    const std::string row = "|. . . . . . . . r r . . . . . . .\n";
    const std::string odd = "| . . . . . . . . r r . . . . . . .\n";
    const std::string head = "level L\nshots 3\nballs list r\n";
    const std::string tail = "solution 288,300\nend\n";
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", "not a level pack"},
        {"\x7F"
         "ELF\x02\x01\x01",
         "not a level pack"},
        {"pelloria-levels 2\n" + std::string(kGoodLevel), "version 2 comes from a newer"},
        {"pelloria-levels one\n", "unreadable version"},
        {Pack(""), "no levels"},
        {Pack(head + odd + tail), "line 6: row 1 must start \"|\""},
        {Pack(head + row + row + tail), "row 2 must start \"| \""},
        {Pack(head + "|. . r\n" + tail), "does not hold 17 cells"},
        {Pack(head + "|. . . . . . . . x r . . . . . . .\n" + tail), "\"x\" is no cell"},
        {Pack(head + "|. . . . . . . .  rr . . . . . . .\n" + tail), "is no cell"},
        {Pack(head +
              [&] {
                  std::string rows;
                  for (int i = 0; i < 6; ++i) {
                      rows += row + odd;
                  }
                  return rows;
              }() +
              tail),
         "more than 11 rows"},
        {Pack("level L\nshots 0\nballs list r\n" + row + tail), "\"shots\" must be 1 to 200"},
        {Pack("level L\nshots 201\nballs list r\n" + row + tail), "\"shots\" must be 1 to 200"},
        {Pack("level L\nshots 1\nballs list r\n" + row + "solution 288,300 288,300\nend\n"),
         "more shots than"},
        {Pack(head + row + "solution 288,600\nend\n"), "no point X,Y inside the field"},
        {Pack(head + row + "solution 288;300\nend\n"), "no point X,Y inside the field"},
        {Pack(head + row + tail + "shots 3\n"), "\"shots\" outside a level"},
        {Pack(head + "shots 4\n" + row + tail), "\"shots\" twice"},
        {Pack(head + row + "solution 288,300\n"), "has no \"end\""},
        {Pack(head + row + "end\n"), "has no \"solution\""},
        {Pack("level L\nshots 3\n" + row + tail), "has no \"balls\""},
        {Pack("level L\nshots 3\nballs list r q\n" + row + tail), "names no colour with \"q\""},
        {Pack("level L\nshots 3\nballs random -1\n" + row + tail), "needs a seed"},
        {Pack("level L\nshots 3\nballs sometimes\n" + row + tail), "\"balls\" must be"},
        {Pack("level L\x1b[2J\n" + head + row + tail), "control character"},
        {Pack("level " + std::string(49, 'n') + "\n" + row + tail), "longer than 48 bytes"},
        {Pack(head + row + "speed 9\n" + tail), "unknown key \"speed\""},
        {Pack(head + row + "shots 3\n" + row + tail), "twice"},
        {Pack(head + row + "difficulty 1.5\n" + tail), "\"difficulty\" must be 0 to 1"},
        {Pack(head + row + "difficulty nan\n" + tail), "\"difficulty\" must be 0 to 1"},
        {Pack(head + row + "solution " + std::string(5000, '1') + "\nend\n"), "longer than 4096"},
        {Pack(std::string(kGoodLevel) + "pack Late\n"), "\"pack\" must come once"},
    };
    for (const Case& c : cases) {
        const LevelPackReading reading = ParseLevelPack(c.text);
        // Only a part of the message is matched; the reading must also keep no level, even when
        // good ones came before the error.
        EXPECT_NE(reading.error.find(c.message), std::string::npos)
            << "for:\n"
            << c.text << "\nanswered: " << reading.error;
        EXPECT_TRUE(reading.pack.levels.empty()) << c.text;
    }
}

TEST(LevelPackTest, FilesThatAreNoPacksAreRefusedBeforeReading) {
    namespace fs = std::filesystem;
    // The process id keeps the folder apart from other test runs.
    const fs::path folder =
        fs::temp_directory_path() / ("pelloria-levels-" + std::to_string(getpid()));
    fs::create_directories(folder);
    EXPECT_EQ(ReadLevelPackFile(folder).error, "not a regular file");
    EXPECT_EQ(ReadLevelPackFile(folder / "missing").error, "not a regular file");
    const fs::path big = folder / "big.levels";
    // A valid pack padded with kMaxPackBytes more bytes: its size alone refuses it.
    std::ofstream(big) << Pack(kGoodLevel) << std::string(kMaxPackBytes, '#');
    EXPECT_EQ(ReadLevelPackFile(big).error, "larger than a level pack can be");
    const fs::path good = folder / "good.levels";
    std::ofstream(good) << Pack(kGoodLevel);
    EXPECT_TRUE(ReadLevelPackFile(good).Ok());
    fs::remove_all(folder);
}

TEST(PuzzleModelTest, TheSolutionClearsAndTheBudgetEndsAGame) {
    const Level pair = Pair();
    EXPECT_EQ(CheckLevel(pair), "");
    // The stored aim of 288,300 joins the pair and clears the board in one shot.
    const PuzzleOutcome cleared = PlayAims(pair, pair.solution);
    EXPECT_EQ(cleared.state, PuzzleState::kCleared);
    EXPECT_EQ(cleared.shots, 1);

    // Shots into the far corner never reach the pair: the budget runs out.
    const std::vector<CellPoint> wide = {{20, 400}, {560, 400}, {20, 400}, {560, 400}};
    const PuzzleOutcome lost = PlayAims(pair, wide);
    EXPECT_EQ(lost.state, PuzzleState::kLost);
    EXPECT_EQ(lost.shots, pair.shots);
    // A solution that does not clear the level makes CheckLevel report a fault.
    EXPECT_NE(CheckLevel([&] {
                  Level changed = pair;
                  changed.solution = {{20, 400}};
                  return changed;
              }()),
              "");
}

TEST(PuzzleModelTest, RandomBallsComeOnlyInColoursStillOnTheBoardAndRepeat) {
    Level level;
    level.shots = 50;
    level.cells[0] = 1;
    level.cells[16] = 4;
    level.balls.seed = 99;
    // Two models of one level with the same seed must deal the same launcher and waiting balls
    // shot for shot, and only in colours 1 and 4, the two on the board.
    PuzzleModel first(level);
    PuzzleModel second(level);
    for (int shot = 0; shot < 6 && first.State() == PuzzleState::kPlaying; ++shot) {
        EXPECT_TRUE(first.Launcher() == 1 || first.Launcher() == 4);
        EXPECT_EQ(first.Launcher(), second.Launcher());
        EXPECT_EQ(first.Waiting(), second.Waiting());
        first.Shoot(288, 100);
        second.Shoot(288, 100);
    }
}

TEST(PuzzleModelTest, BoardsThatCannotBePlayedAreNamed) {
    struct Case {
        int cell;
        int colour;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {-1, 0, "the board holds no ball"},
        {3 * kColumns + 5, 2, "a ball does not hang from the top row"},
        {kLevelRows * kColumns, 2, "a ball below row 11"},
        {4, 7, "a cell holds no colour a level may use"},
    };
    for (const Case& c : cases) {
        Level level;
        level.shots = 5;
        if (c.cell >= 0) {
            level.cells[static_cast<std::size_t>(c.cell)] = c.colour;
            // The other cases also get a top-row ball of colour 1 at cell 0; the colour case
            // leaves it out, so its board holds only the bad ball.
            if (c.cell != 4) {
                level.cells[0] = 1;
            }
        }
        EXPECT_EQ(LevelFault(level), c.fault);
    }
}

} // namespace
} // namespace pelloria
