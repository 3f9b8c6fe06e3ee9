#pragma once

#include "game/RecordingFormat.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pelloria {

// Plays a recording back: the records one by one, in the order the replayed
// game asks for them. Once a read fails the recording has ended, so a last
// record cut short by a crash ends it before that record.
class ReplayReader {
public:
    // The recording in `bytes`, read from `offset` on (the first record by
    // default); nothing when the bytes hold no header.
    static std::optional<ReplayReader> FromBytes(std::vector<std::uint8_t> bytes,
                                                 std::size_t offset = 0);

    const RecordingHeader& Header() const { return header_; }

    bool ReadColour(std::uint16_t& value);
    bool ReadClick(ClickRecord& click);
    // A rows event's row count is held within the board's 16 rows.
    bool ReadTimed(TimedRecord& timed);
    // Takes the next record when it says that the pause exploded the waiting
    // ball at `check`; anything else stays to be read.
    bool TakePauseEvent(WaitingCheck check);
    // Takes the next record when it is a Versus event; anything else stays.
    bool TakeVersusEvent(VersusEvent& event);

    // The offset of the next record; a later reader can go on from here.
    std::size_t Position() const { return position_; }
    bool Ended() const { return ended_; }
    // Every byte has been read.
    bool AtEnd() const { return position_ >= bytes_.size(); }

private:
    ReplayReader() = default;
    // The next `size` bytes, or null (and the end) when fewer are left.
    const std::uint8_t* Take(std::size_t size);

    std::vector<std::uint8_t> bytes_;
    RecordingHeader header_;
    std::size_t position_ = kRecordingHeaderSize;
    bool ended_ = false;
};

} // namespace pelloria
