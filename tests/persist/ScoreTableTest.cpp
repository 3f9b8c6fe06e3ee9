/*
 * Checks a table that parses tab-separated date, player, category and score rows into a collection
 * ordered by score, saves only the ten best rows of each player and category pair with the highest
 * first, and deletes a category for everyone or for one player. Rows that saving leaves out stay
 * in the collection.
 */
#include "persist/ScoreTable.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

// Builds one stored row; for example Line("Ann", "12", 5) gives "1-2-126\tAnn\t12\t5".
std::string Line(const std::string& player, const std::string& category, int score,
                 const std::string& date = "1-2-126") {
    return date + "\t" + player + "\t" + category + "\t" + std::to_string(score);
}

TEST(ScoreTable, ParsesOnlyRowsOfFourFields) {
    ScoreTable table;
    table.ParseScores("1-1-100\tAnn\t12\t500\r\n"
                      "too\tfew\t3\n"
                      "too\tmany\t1\t2\t3\n"
                      "\n"
                      "2-1-100\tBob\t12\t-7x\n"
                      "3-1-100\tCid\t13\t42"); // the end of the text ends a row too
    // Only three rows pass: the short, long and empty lines are dropped, the \r does not spoil
    // 500, and "-7x" still reads as -7.
    ASSERT_EQ(table.GetRows().size(), 3u);
    // Rows run by ascending score: -7, then 42, then 500.
    auto it = table.GetRows().begin();
    EXPECT_EQ(it->second.player, "Bob");
    EXPECT_EQ(it->second.score, -7);
    ++it;
    EXPECT_EQ(it->second.score, 42);
    ++it;
    EXPECT_EQ(it->second.date, "1-1-100");
    EXPECT_EQ(it->second.category, "12");
    EXPECT_EQ(it->second.score, 500);

    // A single added line keeps tabs in its last field; fewer fields are refused.
    EXPECT_TRUE(table.AddScoreLine("d\tp\t12\t9\textra"));
    // The last field "9\textra" is read as score 9, the key it is found under.
    EXPECT_EQ(table.GetRows().find(9)->second.category, "12");
    EXPECT_FALSE(table.AddScoreLine("d\tp\t12"));
}

TEST(ScoreTable, WritesTheTenBestOfEachPlayerAndCategory) {
    ScoreTable table;
    const std::string ann = ScorePlayerField("Ann", "Annie");
    const std::string bob = ScorePlayerField("Bob", "B");
    for (int i = 1; i <= 15; ++i) {
        table.AddScoreLine(Line(ann, "12", i * 10));
    }
    table.AddScoreLine(Line(ann, "13", 1));
    table.AddScoreLine(Line(bob, "12", 2));
    std::string expected;
    // Ann's fifteen rows in category 12 are cut to 150 down to 60, while her single row in 13 and
    // Bob's row are kept.
    for (int i = 15; i >= 6; --i) {
        expected += Line(ann, "12", i * 10) + "\n";
    }
    expected += Line(bob, "12", 2) + "\n" + Line(ann, "13", 1) + "\n";
    EXPECT_EQ(table.SerializeScores(), expected);
    EXPECT_EQ(table.GetRows().size(), 17u); // all rows stay until the next save and load

    ScoreTable reread;
    reread.ParseScores(table.SerializeScores());
    EXPECT_EQ(reread.SerializeScores(), expected);
}

TEST(ScoreTable, EqualScoresAreWrittenInReverseOrder) {
    ScoreTable table;
    table.AddScoreLine(Line("first", "1", 100));
    table.AddScoreLine(Line("second", "1", 100));
    table.AddScoreLine(Line("low", "1", 5));
    // Saving walks from the highest score down, so of the two rows at 100 the later one is written
    // first.
    EXPECT_EQ(table.SerializeScores(), Line("second", "1", 100) + "\n" + Line("first", "1", 100) +
                                           "\n" + Line("low", "1", 5) + "\n");
    // In the collection the later row follows the earlier one.
    auto range = table.GetRows().equal_range(100);
    EXPECT_EQ(range.first->second.player, "first");
}

TEST(ScoreTable, DeletesACategoryForEveryoneOrOnlyTheCurrentPlayer) {
    ScoreTable table;
    table.AddScoreLine(Line(ScorePlayerField("Ann", "x"), "12", 1));
    table.AddScoreLine(Line(ScorePlayerField("Ann", ""), "12", 2));
    table.AddScoreLine(Line(ScorePlayerField("Anna", "x"), "12", 3));
    table.AddScoreLine(Line(ScorePlayerField("Ann", "x"), "13", 4));
    table.AddScoreLine(Line("Ann", "12", 5)); // short field: compared whole
    table.AddScoreLine(Line("Ann ", "12", 6));

    ScoreTable onlyAnn = table;
    onlyAnn.DeleteScores("12", std::string("Ann"));
    std::vector<int> left;
    for (const auto& [score, row] : onlyAnn.GetRows()) {
        left.push_back(score);
    }
    // Rows 1, 2 and 5 go: the padded fields naming Ann, whatever follows the padding, and the bare
    // "Ann". "Anna", "Ann " and the category 13 row stay.
    EXPECT_EQ(left, (std::vector<int>{3, 4, 6}));

    table.DeleteScores("12", std::nullopt);
    ASSERT_EQ(table.GetRows().size(), 1u);
    EXPECT_EQ(table.GetRows().begin()->first, 4);
}

TEST(ScoreTable, FieldHelpers) {
    // The first name is padded with spaces to 100 characters, then the second is appended.
    EXPECT_EQ(ScorePlayerField("Ann", "Annie"), "Ann" + std::string(97, ' ') + "Annie");
    EXPECT_EQ(ScoreDate(5, 12, 126), "5-12-126");
}

} // namespace
} // namespace pelloria
