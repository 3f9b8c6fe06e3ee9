/*
 * Reads a recording's records from an owned byte buffer with one cursor. Fixed-size reads go
 * through Take, which ends the reader for good the first time too few bytes remain. The pause and
 * Versus takes peek at the next record and advance only on a match; they never end the reader.
 */
#include "game/ReplayReader.h"

#include "field/FieldGeometry.h"

#include <algorithm>

namespace pelloria {

std::optional<ReplayReader> ReplayReader::FromBytes(std::vector<std::uint8_t> bytes,
                                                    std::size_t offset) {
    ReplayReader reader;
    if (!DecodeHeader(bytes.data(), bytes.size(), reader.header_)) {
        return std::nullopt;
    }
    reader.bytes_ = std::move(bytes);
    const std::size_t first = std::min(reader.header_.Size(), reader.bytes_.size());
    // The cursor never starts inside the header or past the end. With a header of 20 bytes, offset
    // 0 gives 20 and an offset beyond the buffer gives its size. This keeps position_ <= size, so
    // the subtractions below cannot wrap.
    reader.position_ = std::clamp(offset, first, reader.bytes_.size());
    return reader;
}

const std::uint8_t* ReplayReader::Take(std::size_t size) {
    // Once ended, every later Take fails even if bytes remain.
    if (ended_ || bytes_.size() - position_ < size) {
        ended_ = true;
        return nullptr;
    }
    const std::uint8_t* record = bytes_.data() + position_;
    position_ += size;
    return record;
}

bool ReplayReader::ReadColour(std::uint16_t& value) {
    const std::uint8_t* record = Take(kColourRecordSize);
    if (record) {
        value = ReadUint16(record);
    }
    return record != nullptr;
}

bool ReplayReader::ReadClick(ClickRecord& click) {
    const std::uint8_t* record = Take(kClickRecordSize);
    if (record) {
        click = {ReadInt32(record), ReadInt32(record + 4)};
    }
    return record != nullptr;
}

bool ReplayReader::TakePauseEvent(WaitingCheck check) {
    if (ended_ || bytes_.size() - position_ < kTimedRecordSize) {
        return false;
    }
    const std::uint8_t* record = bytes_.data() + position_;
    if (ReadInt32(record) != kPauseEventX ||
        ReadInt32(record + 4) != static_cast<std::int32_t>(check)) {
        return false;
    }
    position_ += kTimedRecordSize;
    return true;
}

bool ReplayReader::TakeVersusEvent(VersusEvent& event) {
    if (ended_ || !DecodeVersusEvent(bytes_.data() + position_, bytes_.size() - position_, event)) {
        return false;
    }
    position_ += kVersusEventSize;
    return true;
}

bool ReplayReader::ReadTimed(TimedRecord& timed) {
    const std::uint8_t* record = Take(kTimedRecordSize);
    if (!record) {
        return false;
    }
    timed = {ReadInt32(record), ReadInt32(record + 4), record[8], record[9]};
    // More rows than the board has push off the same balls; a hostile count
    // must not keep the field pushing for minutes.
    if (timed.IsRowsEvent()) {
        // A count of 40 becomes kRows; a negative one becomes 0.
        timed.y = std::clamp(timed.y, 0, kRows);
    }
    return true;
}

} // namespace pelloria
