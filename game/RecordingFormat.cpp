/*
 * Writes and reads the recording's little-endian bytes. AppendHeader lays down the level and the
 * mode word. A nonzero version adds the tag and the version, a seeded version adds the seed, and a
 * puzzle tag follows when the header holds one. DecodeHeader reads that layout back, deciding from
 * the byte after the mode word whether a tag follows. Records have fixed sizes and, except Versus
 * events, no tag of their own.
 */
#include "game/RecordingFormat.h"

#include <algorithm>
#include <iterator>

namespace pelloria {

namespace {

// Two's complement, low byte first: -1 is written as FF FF FF FF.
void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

void AppendPuzzleTag(std::vector<std::uint8_t>& out, const PuzzleTag& tag) {
    // The name is cut or zero-padded to exactly kMaxNameBytes so the tag is fixed-width; a
    // full-length name has no terminator.
    std::string name = tag.pack.substr(0, kMaxNameBytes);
    name.resize(kMaxNameBytes, '\0');
    out.insert(out.end(), name.begin(), name.end());
    const BallRule& balls = tag.level.balls;
    AppendInt32(out, tag.index);
    AppendInt32(out, tag.level.shots);
    AppendInt32(out, balls.kind == BallRule::Kind::kList ? 1 : 0);
    AppendInt32(out, static_cast<std::int32_t>(balls.seed));
    // At most kMaxListedBalls colours are recorded; the rest of the slot is zero-filled so the tag
    // keeps kPuzzleTagSize bytes.
    const std::size_t listed = std::min(balls.list.size(), kMaxListedBalls);
    AppendInt32(out, static_cast<std::int32_t>(listed));
    for (std::size_t i = 0; i < kMaxListedBalls; ++i) {
        out.push_back(static_cast<std::uint8_t>(i < listed ? balls.list[i] : 0));
    }
    // Only the kLevelRows playable rows are stored, one byte per cell.
    for (int cell = 0; cell < kLevelRows * kColumns; ++cell) {
        out.push_back(static_cast<std::uint8_t>(tag.level.cells[static_cast<std::size_t>(cell)]));
    }
}

// Reads what AppendPuzzleTag wrote; false when a field is out of its range.
// Whether the board can be played is the reader's to ask (BoardFault).
bool DecodePuzzleTag(const std::uint8_t* bytes, PuzzleTag& tag) {
    // The caller must supply kPuzzleTagSize bytes, which DecodeHeader checks; the name ends at the
    // first zero byte or after kMaxNameBytes.
    const char* name = reinterpret_cast<const char*>(bytes);
    tag.pack.assign(name, std::find(name, name + kMaxNameBytes, '\0'));
    bytes += kMaxNameBytes;
    tag.index = ReadInt32(bytes);
    tag.level.shots = ReadInt32(bytes + 4);
    const std::int32_t kind = ReadInt32(bytes + 8);
    tag.level.balls.seed = static_cast<std::uint32_t>(ReadInt32(bytes + 12));
    const std::int32_t listed = ReadInt32(bytes + 16);
    bytes += 20;
    // Ranges are checked before the list and cells are read; on false the tag is left partly
    // filled.
    if (tag.index < 0 || static_cast<std::size_t>(tag.index) >= kMaxLevels || tag.level.shots < 1 ||
        tag.level.shots > kMaxShotBudget || (kind != 0 && kind != 1) || listed < 0 ||
        static_cast<std::size_t>(listed) > kMaxListedBalls) {
        return false;
    }
    tag.level.balls.kind = kind == 1 ? BallRule::Kind::kList : BallRule::Kind::kRandom;
    tag.level.balls.list.assign(bytes, bytes + listed);
    bytes += kMaxListedBalls;
    // Cells past the recorded rows stay kEmpty, and each byte reads back signed, so a cell stored
    // as 255 returns as -1.
    tag.level.cells.fill(kEmpty);
    for (int cell = 0; cell < kLevelRows * kColumns; ++cell) {
        tag.level.cells[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(bytes[cell]);
    }
    return true;
}

} // namespace

void AppendHeader(std::vector<std::uint8_t>& out, RecordingHeader header) {
    AppendInt32(out, header.level);
    // The guide flag rides in the mode word, and DecodeHeader masks it off.
    AppendInt32(out, header.mode | (header.guideUsed ? kGuideUsedBit : 0));
    // A version-0 header is just the level and mode word, 8 bytes.
    if (header.version != 0) {
        out.insert(out.end(), std::begin(kRecordingTag), std::end(kRecordingTag));
        AppendInt32(out, header.version);
    }
    // The seed goes in from kSeededVersion on, bringing the header to kRecordingHeaderSize bytes.
    if (header.Seeded()) {
        AppendInt32(out, static_cast<std::int32_t>(header.seed.seed));
        AppendInt32(out, static_cast<std::int32_t>(header.seed.origin));
        AppendInt32(out, header.seed.originValue);
    }
    // The puzzle tag goes last, whenever the header holds one.
    if (header.puzzle) {
        AppendPuzzleTag(out, *header.puzzle);
    }
}

void AppendColour(std::vector<std::uint8_t>& out, std::uint16_t value) {
    // Low byte first, two bytes per colour.
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendClick(std::vector<std::uint8_t>& out, ClickRecord click) {
    AppendInt32(out, click.x);
    AppendInt32(out, click.y);
}

void AppendTimed(std::vector<std::uint8_t>& out, TimedRecord timed) {
    AppendInt32(out, timed.x);
    AppendInt32(out, timed.y);
    // The misses counters take one byte each, which makes the 10-byte timed record.
    out.push_back(timed.left);
    out.push_back(timed.allowed);
}

void AppendVersusEvent(std::vector<std::uint8_t>& out, VersusEvent event) {
    AppendInt32(out, static_cast<std::int32_t>(event.kind));
    AppendInt32(out, event.a);
    AppendInt32(out, event.b);
}

bool DecodeVersusEvent(const std::uint8_t* bytes, std::size_t size, VersusEvent& event) {
    if (size < kVersusEventSize) {
        return false;
    }
    const std::int32_t tag = ReadInt32(bytes);
    // Only the three known tags decode; any other leading int32 is no Versus event.
    for (VersusEventKind kind : {VersusEventKind::kComputerTakes, VersusEventKind::kComputerShoots,
                                 VersusEventKind::kPlayerTakes}) {
        if (tag == static_cast<std::int32_t>(kind)) {
            event = {kind, ReadInt32(bytes + 4), ReadInt32(bytes + 8)};
            return true;
        }
    }
    return false;
}

bool DecodeHeader(const std::uint8_t* bytes, std::size_t size, RecordingHeader& header) {
    if (size < kUnversionedHeaderSize) {
        return false;
    }
    header.level = ReadInt32(bytes);
    const std::int32_t mode = ReadInt32(bytes + 4);
    header.mode = mode & ~kGuideUsedBit;
    header.guideUsed = (mode & kGuideUsedBit) != 0;
    header.version = 0;
    // An unversioned recording goes on with a colour record (0..6), never
    // with the tag's first byte.
    if (size > kUnversionedHeaderSize && bytes[kUnversionedHeaderSize] == kRecordingTag[0]) {
        // A first byte that matches where the rest of the tag does not, or too few bytes for the
        // version, refuses the header.
        if (size < kVersionedHeaderSize ||
            !std::equal(std::begin(kRecordingTag), std::end(kRecordingTag),
                        bytes + kUnversionedHeaderSize)) {
            return false;
        }
        header.version = ReadInt32(bytes + 12);
        // A newer version's header is not this game's to read further.
        if (header.Seeded() && header.version <= kRecordingVersion) {
            if (size < kRecordingHeaderSize) {
                return false;
            }
            header.seed.seed = static_cast<std::uint32_t>(ReadInt32(bytes + 16));
            header.seed.origin = static_cast<SeedOrigin>(ReadInt32(bytes + 20));
            header.seed.originValue = ReadInt32(bytes + 24);
        }
        header.puzzle.reset();
        // The tag follows the seeded header at kRecordingHeaderSize; a Puzzle header without a
        // readable tag is refused.
        if (header.mode == kPuzzle && header.version >= kPuzzleVersion &&
            header.version <= kRecordingVersion) {
            PuzzleTag tag;
            if (size < kPuzzleHeaderSize || !DecodePuzzleTag(bytes + kRecordingHeaderSize, tag)) {
                return false;
            }
            header.puzzle = std::move(tag);
        }
        // A tagged header must carry version 1 or more.
        return header.version >= 1;
    }
    // Unversioned: version 0, with seed and puzzle left as the caller passed them.
    return true;
}

std::int32_t ReadInt32(const std::uint8_t* bytes) {
    std::uint32_t bits = 0;
    // Bytes are folded from the highest down: 01 00 00 00 gives 1.
    for (int i = 3; i >= 0; --i) {
        bits = (bits << 8) | bytes[i];
    }
    return static_cast<std::int32_t>(bits);
}

std::uint16_t ReadUint16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

} // namespace pelloria
