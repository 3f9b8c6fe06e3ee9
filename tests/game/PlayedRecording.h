#pragma once

#include "game/RecordedGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelloria::testing {

// A Strategy game on Easy Ride whose clicks come from a generator of their
// own. With `mostShots` 0, only the board and the first balls.
inline PlayedRecording PlayRecordedGame(std::uint32_t seed,
                                        int version = RecordingVersionFor(kStrategy),
                                        int mostShots = 3000, GameSeed origin = {}) {
    PlayedRecording game = RecordStrategyGame(seed, version, mostShots, origin);
    EXPECT_TRUE(game.ended || mostShots == 0);
    return game;
}

// A Puzzle recording of `level` from the pack named `pack`, at place
// `index`, shooting at `aims` as the game records them.
inline std::vector<std::uint8_t> PuzzleRecording(const Level& level,
                                                 const std::vector<CellPoint>& aims,
                                                 const std::string& pack = "Pelloria",
                                                 int index = 3) {
    RecordingHeader header;
    header.mode = kPuzzle;
    header.version = RecordingVersionFor(kPuzzle);
    header.seed.seed = level.balls.seed;
    header.puzzle = PuzzleTag{pack, index, level};
    std::vector<std::uint8_t> bytes;
    AppendHeader(bytes, header);
    for (const CellPoint& aim : aims) {
        AppendClick(bytes, {aim.x, aim.y});
    }
    return bytes;
}

// A level of the pack the game ships.
inline Level ShippedLevel(std::size_t index) {
    const LevelPackReading reading =
        ReadLevelPackFile(PELLORIA_SOURCE_DIR "/assets/levels/pelloria.levels");
    EXPECT_TRUE(reading.Ok()) << reading.error;
    return reading.pack.levels.at(index);
}

} // namespace pelloria::testing
