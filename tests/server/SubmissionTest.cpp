/*
 * Checks that a line built by SubmissionLine and ScrambleSubmission reads back through
 * ReadSubmission for every mode and level, with category titles and ranking direction on the way.
 * It also checks how names are normalised and which reason each kind of damaged or foreign input
 * yields, and it checks the sender hash. ReasonFor turns any read into a single string, so the
 * case table can match reasons by substring.
 */
#include "server/Submission.h"

#include "server/AddressHash.h"
#include "server/Categories.h"
#include "submission/ResultSubmission.h"

#include <gtest/gtest.h>

namespace pelloria::results {
namespace {

// Yields the SubmissionError's reason, or "accepted" when ReadSubmission returned a Submission.
std::string ReasonFor(std::string_view gameCode, std::string_view scrambled) {
    const auto read = ReadSubmission(gameCode, scrambled);
    const auto* error = std::get_if<SubmissionError>(&read);
    return error ? error->reason : "accepted";
}

TEST(Submission, EveryCategoryAndModeReadsBackWhatTheGameScrambled) {
    for (int mode = 0; mode < 4; ++mode) {
        for (int level = 0; level < 4; ++level) {
            const int category = SubmissionCategory(mode, level);
            // Mode 2 takes a small value. The other modes add the category to the score, so each
            // category reads back a distinct value and a swapped category would show.
            const int value = mode == 2 ? 37 : 123456 + category;
            const std::string line =
                SubmissionLine(value, category, "ANNA-" + std::to_string(mode));
            // "plo" is the game code that accepts. Below, "plx" and an empty code are refused with
            // a "game code" reason.
            const auto read = ReadSubmission("plo", ScrambleSubmission(line));
            ASSERT_TRUE(std::holds_alternative<Submission>(read)) << line;
            const auto& submission = std::get<Submission>(read);
            EXPECT_EQ(submission.category, category);
            EXPECT_EQ(submission.value, value);
            EXPECT_EQ(submission.name, "ANNA-" + std::to_string(mode));
            // ModeOf and LevelOf must undo SubmissionCategory for all sixteen pairs.
            EXPECT_EQ(ModeOf(category), mode);
            EXPECT_EQ(LevelOf(category), level);
        }
    }
    EXPECT_EQ(CategoryTitle(SubmissionCategory(2, 0)), "Sniper \u00b7 Easy Ride");
    EXPECT_EQ(CategoryTitle(SubmissionCategory(0, 2)), "Strategy \u00b7 Expert");
    // Mode 2 ranks lower values first and mode 3 does not, whatever the level.
    EXPECT_TRUE(LowerIsBetter(SubmissionCategory(2, 3)));
    EXPECT_FALSE(LowerIsBetter(SubmissionCategory(3, 0)));
}

// A name of spaces only becomes "Anonymous". A name that matches a level title, such as "Easy
// Ride" in category 15, is kept as sent.
TEST(Submission, ABlankNameIsAnonymousAndTheLevelNamesTheGameSuppliesAreKept) {
    EXPECT_EQ(
        std::get<Submission>(ReadSubmission("plo", ScrambleSubmission(SubmissionLine(5, 1, "  "))))
            .name,
        "Anonymous");
    EXPECT_EQ(std::get<Submission>(
                  ReadSubmission("plo", ScrambleSubmission(SubmissionLine(5, 15, "Easy Ride"))))
                  .name,
              "Easy Ride");
}

TEST(Submission, DamagedOrForeignParametersSayWhatWasWrong) {
    const std::string good = ScrambleSubmission(SubmissionLine(5000, 2, "ANNA"));
    std::string wrongCheck = good;
    // Swapping '0' and '1' always changes the character at index 2, so this single altered
    // character must be caught as damage.
    wrongCheck[2] = wrongCheck[2] == '0' ? '1' : '0';
    std::string letter = good;
    // A lowercase letter at index 7 must also count as damage.
    letter[7] = 'a';
    const auto scrambled = [](const std::string& line) { return ScrambleSubmission(line); };
    // Bounds traced by the cases: a cut or lengthened scramble is damaged, and there must be
    // exactly five tab-separated fields with "plo" fourth. Signs and leading zeros are refused.
    // 4294967297 is 2^32 + 1, so it must not wrap to the valid category 1. Names may not hold
    // control or non-ASCII bytes, and 101 characters is one too many.
    const struct {
        std::string gameCode, scrambled, reason;
    } cases[] = {
        {"plo", good.substr(0, good.size() - 3), "damaged"},
        {"plo", good.substr(0, good.size() - 1), "damaged"},
        {"plo", wrongCheck, "damaged"},
        {"plo", letter, "damaged"},
        {"plo", good + "999", "damaged"},
        {"plo", "", "no result"},
        {"plx", good, "game code"},
        {"", good, "game code"},
        {"plo", std::string(5000, '1'), "too long"},
        {"plo", scrambled("5000\t2\tANNA\tpla\texe"), "not from this game"},
        {"plo", scrambled("5000\t2\tANNA\tplo"), "five fields"},
        {"plo", scrambled("5000\t2\tAN\tNA\tplo\texe"), "five fields"},
        {"plo", scrambled("50a0\t2\tANNA\tplo\texe"), "score must be a number from 1 to"},
        {"plo", scrambled("-50\t2\tANNA\tplo\texe"), "score must be"},
        {"plo", scrambled("0\t2\tANNA\tplo\texe"), "score must be"},
        {"plo", scrambled("99999999999999999999\t2\tANNA\tplo\texe"), "score must be"},
        {"plo", scrambled("1000000000\t2\tANNA\tplo\texe"), "score must be"},
        {"plo", scrambled("10000000\t7\tANNA\tplo\texe"), "shots must be"},
        {"plo", scrambled("007\t7\tANNA\tplo\texe"), "shots must be"},
        {"plo", scrambled("5000\t0\tANNA\tplo\texe"), "category"},
        {"plo", scrambled("5000\t17\tANNA\tplo\texe"), "category"},
        {"plo", scrambled("5000\t4294967297\tANNA\tplo\texe"), "category"},
        {"plo", scrambled("5000\t+2\tANNA\tplo\texe"), "category"},
        {"plo", scrambled("5000\t2\tAN\x01NA\tplo\texe"), "characters"},
        {"plo", scrambled("5000\t2\tAN\xc3\xa4NA\tplo\texe"), "characters"},
        {"plo", scrambled("5000\t2\t" + std::string(101, 'A') + "\tplo\texe"), "longer"},
    };
    // Only a substring of the reason is required, so reasons may carry extra detail such as the
    // allowed range.
    for (const auto& c : cases) {
        EXPECT_NE(ReasonFor(c.gameCode, c.scrambled).find(c.reason), std::string::npos)
            << c.scrambled << ": " << ReasonFor(c.gameCode, c.scrambled);
    }
    // These are the upper limits that still pass: 9999999 in category 7 (one below the refused
    // 10000000) and a 100-character name.
    EXPECT_EQ(ReasonFor("plo", good), "accepted");
    EXPECT_EQ(ReasonFor("plo", scrambled("9999999\t7\t" + std::string(100, 'A') + "\tplo\texe")),
              "accepted");
}

// The sender's hash is HMAC-SHA-256 (checked against a published test vector) cut to 32
// digits, under whichever secret it is given, also when secrets change on one thread.
TEST(Submission, SendersAreHashedUnderTheSecretGiven) {
    // A 20-byte key of 0x0b with the message "Hi There" is a published HMAC-SHA-256 case. The
    // expected string is its first 32 hex digits.
    const std::string key(20, '\x0b');
    const std::string vector = "b0344c61d8db38535ca8afceaf0bf12b";
    // The second turn follows hashing under another secret, so a result that held on to the
    // previous secret would fail here.
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_EQ(HashAddress(key, "Hi There"), vector);
        EXPECT_NE(HashAddress("another secret", "Hi There"), vector);
        EXPECT_NE(HashAddress(key, "Hi There!"), vector);
        // Even an empty secret and empty address give the full 32 characters.
        EXPECT_EQ(HashAddress("", "").size(), 32u);
    }
}

} // namespace
} // namespace pelloria::results
