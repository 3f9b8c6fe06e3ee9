#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The game recording: an 8-byte header (skill level, game mode) followed by
// untagged little-endian records in the order they happened. A reader knows
// what comes next because the replayed game asks for the same values in the
// same order as the recorded one did.

namespace pelloria {

inline constexpr std::size_t kRecordingHeaderSize = 8;
inline constexpr std::size_t kColourRecordSize = 2; // uint16 RandomColour result
inline constexpr std::size_t kClickRecordSize = 8;  // int32 x, int32 y
inline constexpr std::size_t kTimedRecordSize = 10; // int32 x, int32 y, uint8 left, uint8 allowed
// A timed record with this x is the row timer adding y rows.
inline constexpr std::int32_t kRowsEventX = 9999;

// Game modes as the options store them.
inline constexpr int kModeStrategy = 0;
inline constexpr int kModeArcade = 1;
inline constexpr int kModeSniper = 2;
inline constexpr int kModeMarathon = 3;

// The key prefix and file stem of a game mode: Strategy and Marathon share
// "GameOrig".
std::string_view RecordNameForMode(int mode);

// Set in the mode word of a game in which the aim guide was on at a shot.
inline constexpr std::int32_t kGuideUsedBit = 0x100;

struct RecordingHeader {
    std::int32_t level = 0; // skill level 0..3
    std::int32_t mode = 0;  // game mode 0..3
    bool guideUsed = false;

    bool Valid() const { return level >= 0 && level <= 3 && mode >= 0 && mode <= 3; }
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
    bool operator==(const TimedRecord&) const = default;
};

void AppendHeader(std::vector<std::uint8_t>& out, RecordingHeader header);
void AppendColour(std::vector<std::uint8_t>& out, std::uint16_t value);
void AppendClick(std::vector<std::uint8_t>& out, ClickRecord click);
void AppendTimed(std::vector<std::uint8_t>& out, TimedRecord timed);

// Reads the header from the first 8 bytes; false when there are fewer.
bool DecodeHeader(const std::uint8_t* bytes, std::size_t size, RecordingHeader& header);

std::int32_t ReadInt32(const std::uint8_t* bytes);
std::uint16_t ReadUint16(const std::uint8_t* bytes);

} // namespace pelloria
