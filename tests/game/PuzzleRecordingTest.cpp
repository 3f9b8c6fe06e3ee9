/*
 * Checks Puzzle recordings, where the level itself travels inside the header. A header built from
 * a shipped level must decode back unchanged, and the level's stored solution replayed on the
 * model must win. The test also checks that headers with damaged level fields are refused, never
 * won. ShippedLevel reads the shipped pack, PuzzleHeader tags a level with the pack name and a
 * place, and Recording appends one click record per aim after the header.
 */
#include "game/ModelReplay.h"
#include "game/RecordingFormat.h"

#include <gtest/gtest.h>

namespace pelloria {
namespace {

Level ShippedLevel(std::size_t index) {
    const LevelPackReading reading =
        ReadLevelPackFile(PELLORIA_SOURCE_DIR "/assets/levels/pelloria.levels");
    EXPECT_TRUE(reading.Ok()) << reading.error;
    return reading.pack.levels.at(index);
}

RecordingHeader PuzzleHeader(const Level& level) {
    RecordingHeader header;
    header.mode = kPuzzle;
    header.version = RecordingVersionFor(kPuzzle);
    header.seed.seed = level.balls.seed;
    header.puzzle = PuzzleTag{"Pelloria", 3, level};
    return header;
}

std::vector<std::uint8_t> Recording(const RecordingHeader& header,
                                    const std::vector<CellPoint>& aims) {
    std::vector<std::uint8_t> bytes;
    AppendHeader(bytes, header);
    for (const CellPoint& aim : aims) {
        AppendClick(bytes, {aim.x, aim.y});
    }
    return bytes;
}

TEST(PuzzleRecording, TheHeaderHoldsTheLevelAndItsSolutionClearsItOnTheRules) {
    const Level level = ShippedLevel(3);
    const RecordingHeader header = PuzzleHeader(level);
    const std::vector<std::uint8_t> bytes = Recording(header, level.solution);
    // The size check confirms that nothing but click records follows the header, one per aim.
    ASSERT_EQ(bytes.size(), kPuzzleHeaderSize + level.solution.size() * kClickRecordSize);

    RecordingHeader read;
    ASSERT_TRUE(DecodeHeader(bytes.data(), bytes.size(), read));
    EXPECT_TRUE(read.Valid());
    EXPECT_EQ(read, header);
    EXPECT_EQ(read.Size(), kPuzzleHeaderSize);

    const ModelReplayResult played = ReplayOnModel(bytes, {});
    EXPECT_EQ(played.refusal, "");
    ASSERT_EQ(played.lines.size(), 1u);
    EXPECT_EQ(played.lines[0].result, GameEnd::kWon);
    // Score counts the shots fired, and misses left is the budget minus those shots; for example,
    // a budget of 5 with 3 aims leaves 2.
    EXPECT_EQ(played.lines[0].score, static_cast<int>(level.solution.size()));
    EXPECT_EQ(played.lines[0].missesLeft, level.shots - static_cast<int>(level.solution.size()));

    // Without its last aim the solution no longer clears the level.
    std::vector<CellPoint> changed = level.solution;
    // Without its last aim, the solution no longer clears the level.
    changed.pop_back();
    const ModelReplayResult missed = ReplayOnModel(Recording(header, changed), {});
    ASSERT_EQ(missed.lines.size(), 1u);
    EXPECT_NE(missed.lines[0].result, GameEnd::kWon);
}

// A header whose level is damaged is no recording to play, and never crashes the check.
TEST(PuzzleRecording, ADamagedLevelInTheHeaderIsRefused) {
    const Level level = ShippedLevel(0);
    const std::vector<std::uint8_t> good = Recording(PuzzleHeader(level), level.solution);
    const std::size_t tag = kRecordingHeaderSize;
    // The level's numeric fields follow the name field, 4 bytes each, in the order index, shots,
    // kind, seed, listed count, which is how the cases below reach them at offsets 0, 4, 8 and 16.
    const std::size_t numbers = tag + kMaxNameBytes; // index, shots, kind, seed, listed
    // Writes a 32-bit value low byte first into a copy of the bytes, so every case starts from the
    // good recording.
    const auto put = [](std::vector<std::uint8_t> bytes, std::size_t at, std::int32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes.at(at + static_cast<std::size_t>(i)) =
                static_cast<std::uint8_t>(value >> (8 * i));
        }
        return bytes;
    };
    std::vector<std::uint8_t> floating = good;
    // Empties the board cell one row above the header's last byte, leaving the ball below it
    // without support.
    floating[kPuzzleHeaderSize - 1 - kColumns] = 0; // a ball with nothing above it
    std::fill_n(floating.begin() + tag + kMaxNameBytes + 20 + kMaxListedBalls, kColumns * 3, 0xFF);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"cut short in the level", {good.begin(), good.begin() + tag + 40}},
        {"a negative place", put(good, numbers, -1)},
        {"no shots", put(good, numbers + 4, 0)},
        {"a budget beyond any level's", put(good, numbers + 4, kMaxShotBudget + 1)},
        {"no ball rule", put(good, numbers + 8, 7)},
        {"a ball list too long", put(good, numbers + 16, kMaxListedBalls + 1)},
        {"a board that cannot be played", floating},
    };
    for (const auto& c : cases) {
        // Each case must produce a non-empty refusal, and no line that does come back may be a
        // win.
        const ModelReplayResult played = ReplayOnModel(c.bytes, {});
        EXPECT_NE(played.refusal, "") << c.what;
        for (const GameSummary& line : played.lines) {
            EXPECT_NE(line.result, GameEnd::kWon) << c.what;
        }
    }
}

} // namespace
} // namespace pelloria
