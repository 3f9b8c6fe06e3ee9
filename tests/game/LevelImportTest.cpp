/*
 * Tests the importer of text levels written as alternating rows of eight and seven space-separated
 * symbols: where the rows land in the wide board, how symbols become colours, which levels are
 * dropped with a note and which texts are refused whole.
 */
#include "game/LevelImport.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

// Reads a level's cell by row and by column within the imported rows, which start
// kImportFirstColumn cells in.
int At(const Level& level, int row, int narrowColumn) {
    return level
        .cells[static_cast<std::size_t>(row * kColumns + kImportFirstColumn + narrowColumn)];
}

TEST(LevelImportTest, RowsOfEightAndSevenLandInTheMiddleWithTheirOffset) {
    const LevelImport imported = ImportRowLevels("; a comment line\n"
                                                 "1 1 2 2 3 3 4 4\r\n"
                                                 " 1 2 2 3 3 4 -\n"
                                                 "\n"
                                                 "LEVEL 2\n"
                                                 "- . 4 4 _ - - 5\n");
    ASSERT_EQ(imported.error, "");
    EXPECT_TRUE(imported.notes.empty());
    ASSERT_EQ(imported.levels.size(), 2u);
    const Level& first = imported.levels[0];
    EXPECT_EQ(first.name, "Level 1");
    // Symbols take colours in the order they first appear, across levels.
    EXPECT_EQ(At(first, 0, 0), 0);
    EXPECT_EQ(At(first, 0, 2), 1);
    EXPECT_EQ(At(first, 0, 7), 3);
    EXPECT_EQ(At(first, 1, 0), 0); // the short row sits in the odd row, half a ball right
    EXPECT_EQ(At(first, 1, 6), kEmpty);
    EXPECT_EQ(first.cells[static_cast<std::size_t>(kImportFirstColumn - 1)], kEmpty);
    const Level& second = imported.levels[1];
    EXPECT_EQ(At(second, 0, 2), 3);
    EXPECT_EQ(At(second, 0, 7), 4);
    EXPECT_EQ(At(second, 0, 0), kEmpty);
}

TEST(LevelImportTest, LevelsThatDoNotFitAreLeftOutWithTheReason) {
    struct Case {
        std::string text;
        std::string note;
    };
    const std::string wide = "1 1 2 2 3 3 4 4\n";
    const std::string narrow = " 1 2 2 3 3 4 4\n";
    std::string deep;
    for (int i = 0; i < 6; ++i) {
        deep += wide + narrow;
    }
    // deep is six pairs of rows, twelve in all; seven distinct digits make one colour more than
    // six.
    const std::vector<Case> cases = {
        {"1 1 2 2 3 3 4\n", "level 1: row 1 holds 7 cells, not 8"},
        {wide + wide, "level 1: row 2 holds 8 cells, not 7"},
        {deep, "level 1: 12 rows, more than the 11"},
        {"1 2 3 4 5 6 7 -\n", "level 1: more than 6 colours"},
        {"- - - - - - - -\n 1 1 - - - - -\n", "level 1: a ball does not hang from the top row"},
        {"- - - - - - - -\n", "level 1: the board holds no ball"},
    };
    for (const Case& c : cases) {
        // A blank line and one good row follow each bad level; the note must start with the
        // expected text, and the good level is still numbered 2.
        const LevelImport imported = ImportRowLevels(c.text + "\n" + wide);
        ASSERT_EQ(imported.notes.size(), 1u) << c.text;
        EXPECT_EQ(imported.notes[0].rfind(c.note, 0), 0u) << imported.notes[0];
        ASSERT_EQ(imported.levels.size(), 1u) << "the good level after it still comes";
        EXPECT_EQ(imported.levels[0].name, "Level 2");
    }
}

TEST(LevelImportTest, AFileWithoutLevelsIsRefused) {
    for (const std::string& text : {std::string(), std::string("\x89PNG\r\n\x1a\n"),
                                    std::string("12345678\n"), std::string("1 1 2\n")}) {
        const LevelImport imported = ImportRowLevels(text);
        EXPECT_EQ(imported.error, "no level in rows of 8 and 7 cells");
        EXPECT_TRUE(imported.levels.empty());
    }
}

} // namespace
} // namespace pelloria
