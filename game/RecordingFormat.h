#pragma once

#include "persist/GameMode.h"

#include <cstddef>
#include <cstdint>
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
inline constexpr std::int32_t kRecordingVersion = 1;
inline constexpr std::size_t kRecordingHeaderSize = 16;  // what the game writes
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

// The key prefix and file stem of a game mode: Strategy and Marathon share
// "GameOrig".
std::string_view RecordNameForMode(int mode);

// Set in the mode word of a game in which the aim guide was on at a shot.
inline constexpr std::int32_t kGuideUsedBit = 0x100;

struct RecordingHeader {
    std::int32_t level = 0; // skill level 0..3
    std::int32_t mode = 0;  // game mode 0..3
    std::int32_t version = kRecordingVersion;
    bool guideUsed = false;

    // Level and mode in range, and a version this game can read.
    bool Valid() const {
        return level >= 0 && level <= 3 && mode >= 0 && mode <= 3 && version >= 0 &&
               version <= kRecordingVersion;
    }
    // Where the first record starts.
    std::size_t Size() const {
        return version == 0 ? kUnversionedHeaderSize : kRecordingHeaderSize;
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

// The header of `header.version` (0: level and mode only).
void AppendHeader(std::vector<std::uint8_t>& out, RecordingHeader header);
void AppendColour(std::vector<std::uint8_t>& out, std::uint16_t value);
void AppendClick(std::vector<std::uint8_t>& out, ClickRecord click);
void AppendTimed(std::vector<std::uint8_t>& out, TimedRecord timed);

// Reads the header; false when the bytes are too few for it. Bytes after the
// mode that are no tag are records of an unversioned recording.
bool DecodeHeader(const std::uint8_t* bytes, std::size_t size, RecordingHeader& header);

std::int32_t ReadInt32(const std::uint8_t* bytes);
std::uint16_t ReadUint16(const std::uint8_t* bytes);

} // namespace pelloria
