/*
 * Tests of the board driver that run it on string streams and compare its exact output. Drive runs
 * a whole command script through RunBoardDriver and returns everything printed. Board builds a
 * "board" command whose rows after the given top rows are all empty. Because the expectations are
 * literal text, these tests fix the output format, the shot geometry, the order of bursts and
 * falls, and the error lines.
 */
#include "tools/board/BoardDriver.h"

#include "platform/GameRandom.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pelloria {
namespace {

// Each call runs a new driver, so the board, colours and mode start from their defaults every
// time; a test that needs a seed sets it in its own script.
std::string Drive(const std::string& commands) {
    std::istringstream in(commands);
    std::ostringstream out;
    RunBoardDriver(in, out);
    return out.str();
}

// Each row is cut or padded with '.' to exactly 17 characters, so Board({"..x"}) gives the row
// "..x.............." and any row past the given ones is all dots.
std::string Board(const std::vector<std::string>& top) {
    std::string text = "board\n";
    for (int row = 0; row < 16; ++row) {
        std::string line = row < static_cast<int>(top.size()) ? top[row] : "";
        line.resize(17, '.');
        text += line + "\n";
    }
    return text;
}

TEST(BoardDriver, ShootBurstsAndDropsAsTheGameDoes) {
    // The vertical shot meets (8, 1) and rests at (8, 2), joining the two 1s;
    // the 5 hung from them alone and falls.
    const std::string out = Drive(Board({".......2", ".......115"}) + "shoot 288 100 1\n");
    // Cells are numbered row * 17 + column: 42 is row 2 column 8, where the shot rests. The burst
    // lists that cell first and then 25 and 24, the two 1s. Cell 26 holds the 5, which hung from
    // them and falls.
    EXPECT_EQ(out, "target 42\nburst 42 25 24\nfall 26\n" + Board({".......2"}));
    // Without a burst nothing falls, not even a ball that touches nothing.
    EXPECT_EQ(Drive("shoot 288 100 3\n"), "target 8\nburst\nfall\n" + Board({"........3"}));
}

TEST(BoardDriver, PlanPrintsEveryPointAndTheTarget) {
    EXPECT_EQ(Drive("plan 288 100\n"), "point 272.000000 49.000000 0.000000 10.000000\n"
                                       "point 265.000000 9.000000 0.000000 5.000000\n"
                                       "target 8\n");
}

TEST(BoardDriver, GuidePrintsCornersAsCentresAndTheCellThePlanTakes) {
    // Off the left wall at y 342, then up to the ceiling: the cell is the plan's.
    const std::string guide = Drive("guide 100 400\n");
    // rfind with position 0 succeeds only at the start of the text, so this checks that the output
    // begins with the launcher and the bounce off the left wall.
    EXPECT_EQ(guide.rfind("point 288.000000 543.000000\npoint 25.000000 342.000000\n", 0), 0u)
        << guide;
    EXPECT_NE(guide.find("\ncell 13\n"), std::string::npos) << guide;
    // The guide and the plan must agree on the cell, or the guide would show the player a landing
    // place the shot does not reach.
    EXPECT_NE(Drive("plan 100 400\n").find("target 13"), std::string::npos);
}

TEST(BoardDriver, NewBoardsFollowTheSeed) {
    const std::string first = Drive("seed 5\nnew\nprint\n");
    const std::string second = Drive("seed 5\nnew\nprint\n");
    const std::string other = Drive("seed 6\nnew\nprint\n");
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    // Nine full rows of colours 0..3 with "colours 4"; black balls in Marathon.
    const std::string four = Drive("colours 4\nnew\nprint\n");
    EXPECT_EQ(four.find_first_of("456"), std::string::npos);
    const std::string marathon = Drive("mode 3\nmarathon-level 40\nnew\nprint\n");
    // Marathon level 40 must put the black ball, colour id 6, on a new board.
    EXPECT_NE(marathon.find('6'), std::string::npos);
}

TEST(BoardDriver, PushReportsOverflowAndEndTells) {
    std::vector<std::string> rows(16, ".................");
    rows[0] = "1";
    rows[15] = "2";
    // The ball in row 15 makes "end" report the game over, and then "push 1" has nowhere to put
    // it, so the push answers "ok 0".
    const std::string out = Drive(Board(rows) + "end\npush 1\n");
    EXPECT_EQ(out.substr(0, out.find('\n')), "over 1 won 0");
    EXPECT_NE(out.find("ok 0\n"), std::string::npos);
    EXPECT_EQ(Drive("push 1\n").substr(0, 5), "ok 1\n");
}

TEST(BoardDriver, BadCommandsAnswerOneErrorLineAndGoOn) {
    // The six errors: the unknown "fly", "plan" with one argument, the non-number "a", colour 9,
    // which is inside shoot's range but not a colour id, 99 rows for push, and the 'x' on the
    // board.
    const std::string out =
        Drive("fly\nplan 1\nplan a b\nshoot 1 2 9\npush 99\n" + Board({"..x"}) + "print\n");
    std::istringstream lines(out);
    std::string line;
    int errors = 0;
    while (std::getline(lines, line) && line.rfind("error: ", 0) == 0) {
        ++errors;
    }
    EXPECT_EQ(errors, 6) << out;
    EXPECT_EQ(line, "board"); // the driver went on, and the bad board changed nothing
}

TEST(BoardDriver, LongLinesAndHugeNumbersAreRefusedPlainly) {
    // A 5 MiB line is refused. The 20-digit seed overflows long long. "colours +3" is accepted
    // with no error. "2x" is refused. The last part is a board whose row 0 is 5000 zeros: substr(6
    // + 17) drops "board\n" and the first row of dots, so the zeros take the first row's place
    // before its line feed.
    const std::string out = Drive(std::string(5u << 20, 'x') + "\nseed 99999999999999999999\n" +
                                  "colours +3\nplan 1 2x\nboard\n" + std::string(5000, '0') +
                                  Board({}).substr(6 + 17) + "print\n"); // the first row too long
    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> errors;
    while (std::getline(lines, line) && line.rfind("error: ", 0) == 0) {
        errors.push_back(line);
    }
    ASSERT_EQ(errors.size(), 4u) << out;
    EXPECT_EQ(errors[0], "error: line longer than 4096 bytes");
    EXPECT_EQ(errors[1], "error: number out of range: 99999999999999999999");
    EXPECT_EQ(errors[2], "error: '2x' is not a number");
    EXPECT_NE(errors[3].find("row 0"), std::string::npos) << errors[3];
    EXPECT_EQ(line, "board");
}

} // namespace
} // namespace pelloria
