#include "game/RecordingCheck.h"
#include "game/PlayedRecording.h"
#include "game/PuzzleProgress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

namespace pelloria {
namespace {

using testing::PlayRecordedGame;

CheckedGame Check(std::vector<std::uint8_t> bytes) { return CheckRecording(std::move(bytes), {}); }

TEST(RecordingCheck, AGenuineGameCountsWithTheScoreItShowed) {
    for (std::uint32_t seed : {1u, 77u, 0xDEADBEEFu}) {
        const auto game = PlayRecordedGame(seed);
        ASSERT_GT(game.shown, 0) << seed;
        const CheckedGame checked = Check(game.bytes);
        EXPECT_EQ(checked.refusal, "") << seed;
        EXPECT_EQ(checked.value, game.shown) << seed;
        EXPECT_EQ(checked.category, ModeOf(kStrategy).resultCategories[kEasyRide]);
        EXPECT_EQ(checked.seed, seed);
        EXPECT_EQ(checked.seedOrigin, CheckedSeed::kOffline);
    }
}

// A cleared level counts by its shots, in the table of that level of that
// pack; a level not cleared counts nothing.
TEST(RecordingCheck, APuzzleLevelCountsItsShotsInTheTableOfItsPackAndLevel) {
    const Level level = testing::ShippedLevel(3);
    const CheckedGame cleared = Check(testing::PuzzleRecording(level, level.solution));
    EXPECT_EQ(cleared.refusal, "");
    EXPECT_EQ(cleared.mode, kPuzzle);
    EXPECT_EQ(cleared.value, static_cast<std::int64_t>(level.solution.size()));
    EXPECT_EQ(cleared.category, PuzzleCategory("Pelloria", level));
    EXPECT_TRUE(IsPuzzleCategory(cleared.category));

    const Level other = testing::ShippedLevel(4);
    const std::set<int> tables{
        cleared.category, Check(testing::PuzzleRecording(level, level.solution, "Mine")).category,
        Check(testing::PuzzleRecording(other, other.solution)).category};
    EXPECT_EQ(tables.size(), 3u) << "another pack or level has a table of its own";

    std::vector<CellPoint> short1 = level.solution;
    short1.pop_back();
    EXPECT_EQ(Check(testing::PuzzleRecording(level, short1)).refusal, "the game was not finished");
}

// Each change a sender could make to a genuine recording is refused, saying why.
TEST(RecordingCheck, ATamperedRecordingIsRefusedWithItsReason) {
    const auto game = PlayRecordedGame(2026);
    using Bytes = std::vector<std::uint8_t>;
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason; // empty: any reason
    };
    Bytes colour = game.bytes;
    colour[kRecordingHeaderSize] =
        static_cast<std::uint8_t>((colour[kRecordingHeaderSize] + 1) % 4);
    Bytes late = game.bytes;
    AppendClick(late, {kFieldLeft + 100, kFieldTop + 100});
    Bytes mode = game.bytes;
    mode[4] = kSniper;
    Bytes cut(game.bytes.begin(), game.bytes.end() - static_cast<std::ptrdiff_t>(kClickRecordSize));
    Bytes older = PlayRecordedGame(2026, kSeededVersion - 1).bytes;
    Bytes versus = game.bytes;
    versus[4] = kVersus;
    Bytes garbage(200, 0xAB);
    const Case cases[] = {
        {"one colour changed", colour, "its colours do not follow its seed"},
        {"a click after the end", late, "records follow the end of the game"},
        {"the mode changed", mode, ""},
        {"cut short", cut, "the game was not finished"},
        {"no seed", older, "it was recorded by an older version, without the seed of its colours"},
        {"no recording", garbage, "it is not a recording of Pelloria"},
    };
    for (const Case& c : cases) {
        const CheckedGame checked = Check(c.bytes);
        EXPECT_NE(checked.refusal, "") << c.what;
        if (*c.reason) {
            EXPECT_EQ(checked.refusal, c.reason) << c.what;
        }
        EXPECT_EQ(checked.value, 0) << c.what;
    }
}

// A recording made to keep the check busy (the most records, each a turn)
// is stopped when its time is up, and one too large is not played at all.
TEST(RecordingCheck, AHostileRecordingIsHeldToItsBudget) {
    std::vector<std::uint8_t> bytes = PlayRecordedGame(5, RecordingVersionFor(kStrategy), 0).bytes;
    while (bytes.size() + kClickRecordSize <= kRecordingHeaderSize + kMaxCheckedRecords * 2) {
        AppendClick(bytes, {1, 1}); // outside the field: each costs a step, never ends the game
    }
    ModelReplayBudget spent;
    spent.deadline = std::chrono::steady_clock::now();
    EXPECT_EQ(CheckRecording(bytes, spent).refusal, "it took longer to check than any game may");
    AppendClick(bytes, {1, 1});
    AppendClick(bytes, {1, 1});
    EXPECT_EQ(Check(bytes).refusal, "it is too large for a game");
}

// --verify plays what the check plays: a colour its seed does not give is refused.
TEST(RecordingCheck, TheVerifierRefusesColoursThatDoNotFollowTheSeed) {
    std::vector<std::uint8_t> bytes = PlayRecordedGame(9).bytes;
    const auto file = std::filesystem::temp_directory_path() / "pelloria-seed-check-test.dat";
    const auto write = [&] {
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };
    write();
    EXPECT_EQ(ReplayOnModel(file).refusal, "");
    bytes[16] ^= 1; // the seed
    write();
    const ModelReplayResult strayed = ReplayOnModel(file);
    std::filesystem::remove(file);
    EXPECT_TRUE(strayed.coloursStray);
    EXPECT_NE(strayed.refusal, "");
}

} // namespace
} // namespace pelloria
