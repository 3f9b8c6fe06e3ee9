#pragma once

#include "game/LevelPack.h"
#include "persist/ModeTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game recording: a header (skill level, game mode, then the tag "PLRV"
// and the format's version) followed by untagged little-endian records in
// the order they happened. A reader knows what comes next because the
// replayed game asks for the same values in the same order as the recorded
// one did. Older recordings have no tag and no version: their header ends
// after the mode, and they read as version 0.

namespace pelloria {

// 1: the tagged header; a lost waiting ball may be recorded (kPauseEventX).
// 2: Versus, whose recordings also hold what the computer did (VersusEvent).
// 3: the seed of the game's colours and where it came from (SeedOrigin):
//    every colour record is the one the seed gives, so colours cannot be chosen.
// 4: Puzzle, whose header also holds the level played (PuzzleTag): a replay
//    and a check play that level whatever has become of its pack since.
// The newest version this game reads; each mode is written with the version
// its table record names (RecordingVersionFor).
inline constexpr std::int32_t kRecordingVersion = 4;
inline constexpr std::int32_t kSeededVersion = 3;
inline constexpr std::int32_t kPuzzleVersion = 4;
inline constexpr std::size_t kRecordingHeaderSize = 28; // a seeded one
// The pack's name, the level's place, budget, ball rule and the rows it may fill.
inline constexpr std::size_t kPuzzleTagSize =
    kMaxNameBytes + 5 * 4 + kMaxListedBalls + kLevelRows * kColumns;
inline constexpr std::size_t kPuzzleHeaderSize = kRecordingHeaderSize + kPuzzleTagSize;
inline constexpr std::size_t kLargestHeaderSize = kPuzzleHeaderSize;
inline constexpr std::size_t kVersionedHeaderSize = 16;  // versions 1 and 2
inline constexpr std::size_t kUnversionedHeaderSize = 8; // level and mode only
inline constexpr std::uint8_t kRecordingTag[4] = {'P', 'L', 'R', 'V'};
inline constexpr std::size_t kColourRecordSize = 2; // uint16 RandomColour result
inline constexpr std::size_t kClickRecordSize = 8;  // int32 x, int32 y
inline constexpr std::size_t kTimedRecordSize = 10; // int32 x, int32 y, uint8 left, uint8 allowed
// A timed record with this x is the row timer adding y rows.
inline constexpr std::int32_t kRowsEventX = 9999;
// A timed record with this x says that the pause exploded the waiting ball:
// written at the first point after it where the game looks at that ball (y
// names which, a WaitingCheck), read by a replay at the same point. Never the
// first bytes of a colour (0..6) or click record, so a reader can look ahead.
inline constexpr std::int32_t kPauseEventX = 9998;

// Where the game looks at its waiting ball: before pruning the colours
// after a shot, when the board has settled, and while loading the next balls.
enum class WaitingCheck : std::int32_t { kPrune = 1, kSettled = 2, kLoading = 3 };

// The version a recording of `mode` is written with.
inline constexpr std::int32_t RecordingVersionFor(int mode) {
    return ModeOf(mode).recordingVersion;
}
static_assert(std::ranges::all_of(kModeRecords,
                                  [](const ModeRecord& mode) {
                                      return mode.recordingVersion <= kRecordingVersion;
                                  }),
              "every mode is written with a version this game reads");

// The oldest version that can hold a game of `mode`: a mode that came with a
// newer version has no older recordings.
inline constexpr std::int32_t OldestRecordingVersionFor(int mode) {
    return ModeOf(mode).firstRecordingVersion;
}

// Where a game's seed came from: picked by the game itself (offline, so
// possibly picked among many), issued once by the result server, or derived
// from the day of a daily challenge; or a daily board played again, or on a
// past day, which is practice and never ranked. Stored: the numbers never change.
enum class SeedOrigin : std::int32_t { kOffline = 0, kServer = 1, kDaily = 2, kDailyPractice = 3 };

// The seed of a game's colours with its origin. `originValue` is the server's
// ticket number, or the daily challenge's day as YYYYMMDD, or 0 offline.
struct GameSeed {
    std::uint32_t seed = 1;
    SeedOrigin origin = SeedOrigin::kOffline;
    std::int32_t originValue = 0;
    bool operator==(const GameSeed&) const = default;
};

// The key prefix and file stem of a game mode (Strategy and Marathon share one).
inline constexpr std::string_view RecordNameForMode(int mode) { return ModeOf(mode).recordName; }

// The level a Puzzle recording plays, and where it came from.
struct PuzzleTag {
    std::string pack; // the pack's name
    int index = 0;    // the level's place in it, from 0
    Level level;      // its name, difficulty and solution are not recorded

    bool operator==(const PuzzleTag& other) const {
        return pack == other.pack && index == other.index && level.SameBoard(other.level) &&
               level.shots == other.level.shots;
    }
};

// Set in the mode word of a game in which the aim guide was on at a shot.
inline constexpr std::int32_t kGuideUsedBit = 0x100;

struct RecordingHeader {
    std::int32_t level = 0;                           // skill level 0..3
    std::int32_t mode = 0;                            // a game mode
    std::int32_t version = RecordingVersionFor(mode); // what the game writes for the mode
    bool guideUsed = false;
    GameSeed seed{}; // from version 3 on
    // A Puzzle recording's level (from version 4 on); DecodeHeader refuses a
    // Puzzle header without one.
    std::optional<PuzzleTag> puzzle{};

    // Level and mode in range, and a version this game can read that can
    // hold the mode (Versus only from the version that records the computer's side).
    bool Valid() const {
        return IsSkillLevel(level) && IsGameMode(mode) && version <= kRecordingVersion &&
               version >= OldestRecordingVersionFor(mode) &&
               (!Seeded() || (seed.origin >= SeedOrigin::kOffline &&
                              seed.origin <= SeedOrigin::kDailyPractice)) &&
               (mode != kPuzzle || puzzle.has_value());
    }
    bool Seeded() const { return version >= kSeededVersion; }
    // Where the first record starts.
    std::size_t Size() const {
        if (puzzle) {
            return kPuzzleHeaderSize;
        }
        return version == 0 ? kUnversionedHeaderSize
                            : (Seeded() ? kRecordingHeaderSize : kVersionedHeaderSize);
    }
    bool SameGame(const RecordingHeader& other) const {
        return level == other.level && mode == other.mode;
    }
    bool operator==(const RecordingHeader&) const = default;
};

struct ClickRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const ClickRecord&) const = default;
};

// An Arcade click, or (x = kRowsEventX) the row timer adding y rows; both
// carry the misses counters as they were recorded.
struct TimedRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t left = 0;
    std::uint8_t allowed = 0;

    bool IsRowsEvent() const { return x == kRowsEventX; }
    bool IsPauseEvent() const { return x == kPauseEventX; }
    bool operator==(const TimedRecord&) const = default;
};

// What the other side of a Versus match did, in its place among the player's
// records: the computer took `a` of the balls the player sent it, or shot at
// (a, b), or `a` of the computer's balls reached the player's board. The tag's
// low half is 0xFFFF, which no colour (below 0x8000) and no click or timed
// record (x within the screen, 9998, 9999) starts with, so that a reader can
// look ahead for one wherever the recorded game may have written it.
enum class VersusEventKind : std::int32_t {
    kComputerTakes = 0x0001FFFF,
    kComputerShoots = 0x0002FFFF,
    kPlayerTakes = 0x0003FFFF,
};
inline constexpr std::size_t kVersusEventSize = 12; // int32 tag, int32 a, int32 b

struct VersusEvent {
    VersusEventKind kind = VersusEventKind::kComputerShoots;
    std::int32_t a = 0;
    std::int32_t b = 0;
    bool operator==(const VersusEvent&) const = default;
};

// The header of `header.version` (0: level and mode only).
void AppendHeader(std::vector<std::uint8_t>& out, RecordingHeader header);
void AppendColour(std::vector<std::uint8_t>& out, std::uint16_t value);
void AppendClick(std::vector<std::uint8_t>& out, ClickRecord click);
void AppendTimed(std::vector<std::uint8_t>& out, TimedRecord timed);
void AppendVersusEvent(std::vector<std::uint8_t>& out, VersusEvent event);
// The Versus event at `bytes`, when the `size` bytes there start with one.
bool DecodeVersusEvent(const std::uint8_t* bytes, std::size_t size, VersusEvent& event);

// Reads the header; false when the bytes are too few for it. Bytes after the
// mode that are no tag are records of an unversioned recording.
bool DecodeHeader(const std::uint8_t* bytes, std::size_t size, RecordingHeader& header);

std::int32_t ReadInt32(const std::uint8_t* bytes);
std::uint16_t ReadUint16(const std::uint8_t* bytes);

} // namespace pelloria
